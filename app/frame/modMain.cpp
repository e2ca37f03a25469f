// The start-up sequence and the program's end: Main, the database test, the owner profile,
// the start-up error handler and its log entry.
#include "app/frame/modMain.h"

#include "app/doses/doses.h"
#include "app/forms.h"
#include "app/frame/backupoffer.h"
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "app/frame/frmSplash.h"
#include "app/frame/refillalarms.h"
#include "app/frame/startupsteps.h"
#include "app/global.h"
#include "app/reports/dayschedule.h"
#include "platform/com/com.h"
#include "platform/data/connection.h"
#include "platform/registry/registry.h"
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

using startup::defaultPointer;
using startup::existingPath;
using startup::hourglass;
using startup::kCrLf;

namespace {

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
               : QStringLiteral(
                     "Another program may be using it, or it may be damaged. If closing other programs "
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
    delete S().mainWindow.data();
    delete S().ownerForm.data();
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

// When the main window has gone the program ends; the hidden first-use form goes with it
// without its close question.
void watchMainWindow(QWidget* window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, qApp, [] {
        if (S().state != startup::State::Running) return;
        S().state = startup::State::Ended;
        delete S().ownerForm.data();
        if (S().programEnd) S().programEnd();
        else QCoreApplication::exit(0);
    });
}

// The record store object, made through its registration. When there is none because the
// registry cannot be written, the failure says which file and why.
void createRecordStore() {
    try {
        newPill();
    } catch (const rt::Error& e) {
        if (e.number() != com::errCantCreateObject) throw;
        const QString problem = reg::storeProblem();
        if (problem.isEmpty()) throw;
        throw rt::Error(e.number(),
                        QStringLiteral("The record store cannot be registered: ") + problem + QStringLiteral(". "));
    }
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
    startup::appendStartupLogEntry(number, description);  // a log that cannot be written is passed over
    defaultPointer();
    strProcedure = kProcedure;
    rt::tryStep(rt::lcFrame, [&] {
        ui::MsgBox(QStringLiteral("ERROR #") + QString::number(number) + kCrLf + kCrLf + description + kCrLf +
                       QStringLiteral("In the: ModMain code module") + kCrLf + QStringLiteral("Procedure: ") +
                       strProcedure,
                   ui::vbCritical | ui::vbOKOnly, appTitle());
    });
}

}  // namespace

// ---- Main ----

void Main() {
    StartupState& s = S();
    s.state = startup::State::Starting;

    // Until the record store object is made, a failing step is passed over.
    hourglass();
    ui::clipboardClear();

    bool another = false;
    rt::tryStep(rt::lcFrame, [&] { another = s.instanceTest ? s.instanceTest() : ui::isPrevInstance(); });
    if (another) {
        defaultPointer();
        rt::tryStep(rt::lcFrame, [] {
            ui::MsgBox(appTitle() + QStringLiteral(" is already running on this computer! "),
                       ui::vbExclamation | ui::vbOKOnly, appTitle());
        });
        // The box answered, the instance that runs comes to the front.
        ui::activatePrevInstance();
        s.state = startup::State::Ended;
        if (s.processEnd) {
            s.processEnd();
            return;
        }
        std::fflush(nullptr);
        std::_Exit(0);
    }

    const int64_t tool = ui::shell(QStringLiteral("regsvr32.exe /s pills.dll"), ui::vbHide);
    s.helpFile = programFolder() + QStringLiteral("\\Help\\corvane help.chm");
    awaitRegistration(tool);

    // From here on a failure goes to the start-up error handler.
    const std::vector<std::function<void()>> sequence = {
        [] {
        createRecordStore();
        },
        [] {
        if (!CheckDatabase()) {
            defaultPointer();
            ui::MsgBox(QStringLiteral("Database Not Found.") + kCrLf + kCrLf +
                           QStringLiteral("The database must reside in the folder where it was originally installed."),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral(" ERROR - DATABASE NOT FOUND"));
            EndProgram();
        }
    },
                                             [] { OfferBackup(); }, [] { doses::install(); },
                                             [] { LoadOwnerProfile(); }, [&s] { s.mainWindow = loadMainWindow(); },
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
    hourglass();
    // The report commands reach the database by a path relative to the current folder.
    if (QDir::currentPath() != programFolder()) QDir::setCurrent(programFolder());
    const bool exists = QFileInfo(existingPath(QStringLiteral("med\\pills.kvn"))).isFile();
    ui::setScreenPointer(ui::vbArrow);
    return exists;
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
    } catch (const rt::Error& e) { failure = {e.number(), e.description(), QString()}; } catch (...) {
    }
    // A read that failed gives no recordset; the owner may well be there (another program
    // holding the database, for one). Only an owner table read and found empty is a first use.
    if (!rsShared || !rsShared->isOpen())
        endWithUnreadableDatabase(failure.description.isEmpty() ? storeFailure() : failure);
    if (rsShared->eof() && rsShared->bof()) {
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
    rt::tryStep(rt::lcFrame, [] {
        blnDailyReminder = fieldText(rsShared->field(QStringLiteral("Reminder"))) == QStringLiteral("YES");
    });
    CloseSharedRecordset();
    defaultPointer();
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
    const QString item =
        QStringLiteral("Error:") + (number < 0 ? QString() : QStringLiteral(" ")) + QString::number(number);
    const QStringList heading = {frame, QString(15, QLatin1Char(' ')) + appTitle() + QStringLiteral(" - Error Log"),
                                 frame};
    return rt::appendLogEntry(programPath(QStringLiteral("error.log")), heading, [&](bool) {
        return QStringList{blankFrame,  rt::shortDateText(now) + rt::timeText(now) + item,
                           kProcedure,  QStringLiteral("---"),
                           description, frame};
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
