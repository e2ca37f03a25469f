// Start-up and shut-down.
#include "app/frame/modMain.h"

#include "app/doses/doses.h"
#include "app/forms.h"
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "app/frame/frmSplash.h"
#include "app/frame/programforms.h"
#include "app/global.h"
#include "app/reports/dayschedule.h"
#include "app/reports/reportwindows.h"
#include "platform/data/backup.h"
#include "platform/data/connection.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textlog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProcedure = QStringLiteral("SubMain Load Procedure");

struct StartupState {
    startup::State state = startup::State::NotStarted;
    QString helpFile;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> ownerForm;
    std::function<bool()> instanceTest;
    std::function<QWidget*()> mainWindowLoader;
    std::function<void()> todaysSchedule;
    std::function<void()> processEnd;
    std::function<void()> programEnd;
};

StartupState& S() {
    static StartupState s;
    return s;
}

// The forms the menus open by name live in this program whenever start-up does.
const bool formsRegistered = [] {
    forms::registerProgramForms();
    return true;
}();

void hourglass() { rt::tryStep(rt::lcFrame, [] { ui::setScreenPointer(ui::vbHourglass); }); }
void defaultPointer() { rt::tryStep(rt::lcFrame, [] { ui::setScreenPointer(ui::vbDefault); }); }

bool isEmptyResult(const data::RecordsetPtr& rs) { return !rs || !rs->isOpen() || (rs->eof() && rs->bof()); }

// A path under the program folder as the file system has it (folder names in any case).
QString existingPath(const QString& relative) { return ui::resolvePath(programPath(relative)); }

void processEvents() { QCoreApplication::processEvents(); }

// The box after Yes to the backup when no copy was made: why, and what is in the folder.
QString backupRefusedText(const data::BackupResult& result) {
    using Outcome = data::BackupResult::Outcome;
    QString why;
    switch (result.outcome) {
    case Outcome::Unreadable: why = QStringLiteral("the database could not be read"); break;
    case Outcome::FailedCheck: why = QStringLiteral("the database failed its check for damage"); break;
    default: why = QStringLiteral("the copy could not be written"); break;
    }
    QString text = QStringLiteral("No copy of your database was made: ") + why + QStringLiteral(". ");
    if (!result.description.isEmpty()) text += kCrLf + kCrLf + QStringLiteral("Reason: ") + result.description;
    bool earlier = false;
    rt::tryStep(rt::lcFrame, [&] { earlier = QFileInfo(existingPath(QStringLiteral("DataBackup\\pills.kvn"))).isFile(); });
    const QString folder = programFolder() + QStringLiteral("/DataBackup folder");
    text += kCrLf + kCrLf +
            (earlier ? QStringLiteral("The earlier copy in the ") + folder + QStringLiteral(" was kept. ")
                     : QStringLiteral("There is no earlier copy in the ") + folder + QStringLiteral(". "));
    return text;
}

// Why the record store's latest read failed, as its connection recorded it (none when it
// recorded nothing).
data::ProviderError storeFailure() {
    data::ProviderError failure;
    rt::tryStep(rt::lcFrame, [&] {
        const pills::ConnectionPtr c = currentPill().conDataBase();
        if (c && !c->errors().empty()) failure = c->errors().front();
    });
    return failure;
}

// The database is there but its owner could not be read: nothing may be written over an
// owner who may exist, so the program ends, as it does without a database.
[[noreturn]] void endWithUnreadableDatabase(const data::ProviderError& failure) {
    // The engine's own numbers for a lock held elsewhere; anything else may be damage too.
    const int primary = failure.number & 0xff;
    const bool locked = failure.number > 0 && (primary == 5 || primary == 6);
    const QString advice =
        locked ? QStringLiteral("Another program may be using it. Close that program, then start Corvane again. ")
               : QStringLiteral("Another program may be using it, or it may be damaged. If closing other programs "
                                "does not help, refer to the help file for instructions on restoring your backup copy. ");
    defaultPointer();
    rt::tryStep(rt::lcFrame, [&] {
        ui::MsgBox(QStringLiteral("The database cannot be read now. ") + kCrLf + kCrLf + QStringLiteral("Reason: ") +
                       (failure.description.isEmpty() ? QStringLiteral("the owner profile could not be read")
                                                      : failure.description) +
                       kCrLf + kCrLf + advice,
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral(" ERROR - DATABASE CANNOT BE READ"));
    });
    EndProgram();
}

// Everything start-up left on the screen or in memory goes: nothing of the program stays.
void discardWindows() {
    rt::tryStep(rt::lcFrame, [] { forms::closeAllForms(); });
    rt::tryStep(rt::lcFrame, [] { delete S().mainWindow.data(); });
    rt::tryStep(rt::lcFrame, [] { delete S().ownerForm.data(); });
    rt::tryStep(rt::lcFrame, [] {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
    });
}

// When the main window has gone the program ends; the hidden first-use form goes with it
// without its close question.
void watchMainWindow(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, qApp, [] {
        if (S().state != startup::State::Running) return;
        S().state = startup::State::Ended;
        rt::tryStep(rt::lcFrame, [] { delete S().ownerForm.data(); });
        if (S().programEnd) S().programEnd();
        else QCoreApplication::exit(0);
    });
}

QWidget* loadMainWindow() {
    if (S().mainWindowLoader) return S().mainWindowLoader();
    auto* window = new frmMain();
    S().mainWindow = window;  // known before its load, so that a failing load leaves nothing
    window->load();
    return window;
}

// The record store object is made right after the registration tool is started. When
// the registry does not yet name this folder's library (a first start, a registry made
// afresh, or another program folder registered last), the tool is given a few seconds
// to finish first; when it does, nothing waits.
void awaitRegistration(int64_t tool) {
    constexpr qint64 kMostMs = 5000;
    QElapsedTimer waited;
    waited.start();
    while (!pillRegisteredHere() && ui::programRunning(tool) && waited.elapsed() < kMostMs) QThread::msleep(10);
}

// The start-up error handler's report of a failure it does not pass over.
void reportFailure(int32_t number, const QString& description) {
    hourglass();
    rt::tryStep(rt::lcFrame, [&] { startup::appendStartupLogEntry(number, description); });
    defaultPointer();
    strProcedure = kProcedure;
    rt::tryStep(rt::lcFrame, [&] {
        ui::MsgBox(QStringLiteral("ERROR #") + QString::number(number) + kCrLf + kCrLf + description + kCrLf +
                       QStringLiteral("In the: ModMain code module") + kCrLf + QStringLiteral("Procedure: ") +
                       strProcedure,
                   ui::vbCritical | ui::vbOKOnly, appTitle());
    });
}

void checkRefills(const rt::Date& date, const std::function<data::RecordsetPtr()>& member, const QString& dayText) {
    rsShared.reset();
    rt::tryStep(rt::lcFrame, [&] { rsShared = member(); });
    bool empty = true;
    rt::tryStep(rt::lcFrame, [&] { empty = isEmptyResult(rsShared); });
    if (empty) {
        defaultPointer();
        CloseSharedRecordset();
        return;
    }
    rt::tryStep(rt::lcFrame, [] {
        ui::sndPlaySound(programPath(QStringLiteral("sounds\\drumroll.wav")), ui::SND_ASYNC | ui::SND_NODEFAULT);
    });
    rt::tryStep(rt::lcFrame, [&] {
        ui::MsgBox(QStringLiteral("You have one or more prescriptions with a Refill Date scheduled ") + dayText +
                       rt::longDateText(date) + QStringLiteral(".  ") +
                       QStringLiteral("Check your daily schedules for this information. "),
                   ui::vbExclamation | ui::vbOKOnly, appTitle() + QStringLiteral("  Refill Alarm "));
    });
    CloseSharedRecordset();
    defaultPointer();
}

}  // namespace

// ---- Main ----

void Main() {
    StartupState& s = S();
    s.state = startup::State::Starting;
    (void)formsRegistered;

    // Until the record store object is made, a failing step is passed over.
    hourglass();
    rt::tryStep(rt::lcFrame, [] { ui::clipboardClear(); });

    bool another = false;
    rt::tryStep(rt::lcFrame, [&] { another = s.instanceTest ? s.instanceTest() : ui::isPrevInstance(); });
    if (another) {
        defaultPointer();
        rt::tryStep(rt::lcFrame, [] {
            ui::MsgBox(appTitle() + QStringLiteral(" is already running on this computer! "),
                       ui::vbExclamation | ui::vbOKOnly, appTitle());
        });
        s.state = startup::State::Ended;
        if (s.processEnd) {
            s.processEnd();
            return;
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }

    int64_t tool = 0;
    rt::tryStep(rt::lcFrame, [&] { tool = ui::shell(QStringLiteral("regsvr32.exe /s pills.dll"), ui::vbHide); });
    rt::tryStep(rt::lcFrame, [&] { s.helpFile = programFolder() + QStringLiteral("\\Help\\corvane help.chm"); });
    rt::tryStep(rt::lcFrame, [&] { awaitRegistration(tool); });

    // From here on a failure goes to the start-up error handler.
    const std::vector<std::function<void()>> sequence = {
        [] { newPill(); },
        [] {
            if (!CheckDatabase()) {
                defaultPointer();
                ui::MsgBox(QStringLiteral("Database Not Found.") + kCrLf + kCrLf +
                               QStringLiteral("The database must reside in the folder where it was originally installed."),
                           ui::vbCritical | ui::vbOKOnly, QStringLiteral(" ERROR - DATABASE NOT FOUND"));
                EndProgram();
            }
        },
        [] { OfferBackup(); },
        [] { doses::install(); },
        [] { LoadOwnerProfile(); },
        [&s] {
            // The reports join the menus and the emergency exit before the main window loads.
            rt::tryStep(rt::lcFrame, [] { reports::install(); });
            s.mainWindow = loadMainWindow();
        },
        [] {
            auto splash = std::make_unique<frmSplash>();
            splash->load();
            hourglass();
            splash.reset();
            defaultPointer();
        },
        [] {
            CheckRefillsToday();
            CheckRefillsTomorrow();
        },
        [&s] {
            if (blnDailyReminder) {
                defaultPointer();
                if (s.todaysSchedule) s.todaysSchedule();
                else ShowTodaysSchedule();
            }
        },
        [&s] {
            QWidget* window = s.mainWindow.data();
            if (!window) throw rt::Error(rt::errObjectNotSet);
            watchMainWindow(window);
            s.state = startup::State::Running;
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
            window->show();
        },
    };

    for (const auto& step : sequence) {
        int32_t number = 0;
        QString description;
        try {
            step();
            continue;
        } catch (const std::exception&) {
            const rt::Error e = rt::currentError();
            number = e.number();
            description = e.description();
        }
        if (number == rt::errFileNotFound || number == rt::errPathFileAccess) {
            defaultPointer();
            continue;
        }
        reportFailure(number, description);
        s.state = startup::State::Ended;
        discardWindows();
        return;
    }
}

// ---- The procedures ----

bool CheckDatabase() {
    bool exists = false;
    hourglass();
    rt::tryStep(rt::lcFrame, [] {
        // The report commands reach the database by a path relative to the current folder.
        if (QDir::currentPath() != programFolder()) QDir::setCurrent(programFolder());
    });
    if (!rt::tryStep(rt::lcFrame, [&] { exists = QFileInfo(existingPath(QStringLiteral("med\\pills.kvn"))).isFile(); }))
        exists = true;
    rt::tryStep(rt::lcFrame, [] { ui::setScreenPointer(ui::vbArrow); });
    return exists;
}

void OfferBackup() {
    ui::MsgBoxResult answer = ui::vbYes;
    rt::tryStep(rt::lcFrame, [&] {
        answer = ui::MsgBox(QStringLiteral("Do you want to make a backup copy of your current ") +
                                QStringLiteral("database before you begin?"),
                            ui::vbQuestion | ui::vbYesNo, appTitle());
    });
    if (answer == ui::vbNo) return;
    hourglass();

    bool haveBackup = false;
    rt::tryStep(rt::lcFrame, [&] {
        const QDir folder(existingPath(QStringLiteral("DataBackup")));
        haveBackup = folder.exists() &&
                     !folder.entryList({QStringLiteral("*.kvn"), QStringLiteral("*.KVN")}, QDir::Files).isEmpty();
    });
    data::BackupResult copied;
    if (haveBackup) {
        copied = CopyDatabaseToBackup();
    } else {
        rt::tryStep(rt::lcFrame, [] {
            if (QFileInfo::exists(existingPath(QStringLiteral("DataBackup")))) throw rt::Error(rt::errPathFileAccess);
            if (!QDir(programFolder()).mkdir(QStringLiteral("DataBackup"))) throw rt::Error(rt::errPathFileAccess);
        });
        // After the folder, the same copy as when a backup exists.
        copied = CopyDatabaseToBackup();
    }
    Pause(0);
    defaultPointer();
    if (!copied.made()) {
        rt::tryStep(rt::lcFrame, [&] { ui::MsgBox(backupRefusedText(copied), ui::vbExclamation | ui::vbOKOnly, appTitle()); });
        return;
    }
    rt::tryStep(rt::lcFrame, [] {
        ui::MsgBox(QStringLiteral("A copy of your database has been placed in the ") + programFolder() +
                       QStringLiteral("/DataBackup folder ") + kCrLf + kCrLf +
                       QStringLiteral("Refer to the help file for instructions on restoring this ") +
                       QStringLiteral("database in case your current database is lost or damaged. "),
                   ui::vbInformation | ui::vbOKOnly, appTitle());
    });
}

data::BackupResult CopyDatabaseToBackup() {
    rt::tryStep(rt::lcFrame, processEvents);
    rt::tryStep(rt::lcFrame, processEvents);
    // Through the engine, not byte for byte: a copy taken beside a crash's journal, or of a
    // damaged file, would replace the good copy with a bad one.
    data::BackupResult result{data::BackupResult::Outcome::NotWritten, rt::errPathFileAccess,
                              rt::errorDescription(rt::errPathFileAccess)};
    rt::tryStep(rt::lcFrame, [&] {
        result = data::backupDatabase(existingPath(QStringLiteral("med\\pills.kvn")),
                                      existingPath(QStringLiteral("DataBackup")) + QStringLiteral("/pills.kvn"));
    });
    rt::tryStep(rt::lcFrame, processEvents);
    return result;
}

void LoadOwnerProfile() {
    rsShared.reset();
    // The connection's errors then hold why the read failed, if it does.
    rt::tryStep(rt::lcFrame, [] {
        if (const pills::ConnectionPtr c = currentPill().conDataBase()) c->clearErrors();
    });
    data::ProviderError failure;
    try {
        rsShared = currentPill().LoadOwner();
    } catch (const rt::Error& e) {
        failure = {e.number(), e.description(), QString()};
    } catch (...) {
    }
    // A read that failed gives no recordset; the owner may well be there (another program
    // holding the database, for one). Only an owner table read and found empty is a first use.
    bool readFailed = true;
    rt::tryStep(rt::lcFrame, [&] { readFailed = !rsShared || !rsShared->isOpen(); });
    if (readFailed) endWithUnreadableDatabase(failure.description.isEmpty() ? storeFailure() : failure);
    bool firstUse = true;
    rt::tryStep(rt::lcFrame, [&] { firstUse = rsShared->eof() && rsShared->bof(); });
    if (firstUse) {
        rt::tryStep(rt::lcFrame, [] {
            auto* form = new frmAddOwner();
            S().ownerForm = form;
            form->runLoad();
            forms::showModally(form);
        });
        defaultPointer();
        CloseSharedRecordset();
        return;
    }
    rt::tryStep(rt::lcFrame, [] {
        rsShared->moveFirst();
        strOwnerName = fieldText(rsShared->field(QStringLiteral("FullName")));
    });
    rt::tryStep(rt::lcFrame, [] { blnDailyReminder = fieldText(rsShared->field(QStringLiteral("Reminder"))) == QStringLiteral("YES"); });
    CloseSharedRecordset();
    defaultPointer();
}

void CheckRefillsToday() {
    rt::Date date;
    rt::tryStep(rt::lcFrame, [&] { date = rt::Date::today(); });
    checkRefills(date, [] { return currentPill().RefreshRefillsToday(); }, QStringLiteral("for today!  "));
}

void CheckRefillsTomorrow() {
    rt::Date date;
    rt::tryStep(rt::lcFrame, [&] { date = rt::Date::today().addDays(1); });
    checkRefills(date, [] { return currentPill().RefreshRefillsTomorrow(); }, QStringLiteral("for tomomorrow!  "));
}

// ---- startup ----

namespace startup {

State state() { return S().state; }
QString helpFile() { return S().helpFile; }
QWidget* mainWindowLoaded() { return S().mainWindow.data(); }
QWidget* ownerFormLoaded() { return S().ownerForm.data(); }

void setInstanceTest(std::function<bool()> test) { S().instanceTest = std::move(test); }
void setMainWindowLoader(std::function<QWidget*()> loader) { S().mainWindowLoader = std::move(loader); }
void setTodaysScheduleShower(std::function<void()> shower) { S().todaysSchedule = std::move(shower); }
void setProcessEnd(std::function<void()> end) { S().processEnd = std::move(end); }
void setProgramEnd(std::function<void()> end) { S().programEnd = std::move(end); }

bool appendStartupLogEntry(int32_t number, const QString& description) {
    const QString frame = QStringLiteral("%") + QString(51, QLatin1Char('-')) + QStringLiteral("%");
    const QString blankFrame = QStringLiteral("%") + QString(51, QLatin1Char(' ')) + QStringLiteral("%");
    const rt::Date now = rt::Date::now();
    // The number keeps its minus sign right after the colon; otherwise one blank goes before it.
    const QString item = QStringLiteral("Error:") + (number < 0 ? QString() : QStringLiteral(" ")) + QString::number(number);
    const QStringList heading = {frame, QString(15, QLatin1Char(' ')) + appTitle() + QStringLiteral(" - Error Log"), frame};
    return rt::appendLogEntry(programPath(QStringLiteral("error.log")), heading, [&](bool) {
        return QStringList{blankFrame,
                           rt::shortDateText(now) + rt::timeText(now) + item,
                           kProcedure,
                           QStringLiteral("---"),
                           description,
                           frame};
    });
}

void resetForTesting() {
    StartupState& s = S();
    s.state = State::NotStarted;
    s.helpFile.clear();
    delete s.ownerForm.data();
    s.mainWindow.clear();
}

}  // namespace startup
