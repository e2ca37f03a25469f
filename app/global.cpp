// Program-wide state and the small shared procedures.
#include "app/global.h"

#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textcut.h"
#include "platform/ui/mdi.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/system.h"
#include "platform/ui/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

pills::PillPtr objPill;
data::RecordsetPtr rsShared;
// Not owned here: the list view holds the row. This can still point at a row that is gone until
// ListFiller::forgetCurrentRowOf clears it.
ui::ListItem* itmCurrent = nullptr;
QString strOwnerName;
bool blnDailyReminder = false;
QString strProcedure;

namespace {

// Each hook and holder is a function-local static, built on first use. So it does not depend on
// the order in which other files' globals are initialised.
PillFactory& pillFactory() {
    static PillFactory factory;
    return factory;
}

// Empty until set. EndProgram then passes over that step.
std::function<void()>& openFilesCloser() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& reportReleaser() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& endProgramExit() {
    static std::function<void()> f;
    return f;
}

// A QPointer reads as null once the area is destroyed instead of dangling.
QPointer<QMdiArea>& mdiArea() {
    static QPointer<QMdiArea> area;
    return area;
}

}  // namespace

QString appTitle() { return QStringLiteral("Corvane"); }

// From the build's one version (the top-level CMakeLists.txt).
int appMajor() { return CORVANE_VERSION_MAJOR; }

int appMinor() { return CORVANE_VERSION_MINOR; }

QString versionText() { return QStringLiteral("%1.%2.2").arg(appMajor()).arg(appMinor()); }

QString formCaption() { return appTitle() + QStringLiteral("  -  ") + versionText(); }

// The window platform holds the folder, so that what it starts (the registration tool)
// is found in the same folder the program reads its files from.
QString programFolder() {
    // Trailing slashes are stripped but one character is always kept, so "/" stays the root. For
    // example, "/opt/app//" becomes "/opt/app".
    QString folder = ui::programFolder();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

void setProgramFolderForTesting(const QString& folder) { ui::setProgramFolder(folder); }

QString programPath(const QString& relative) {
    // Backslashes become slashes and leading slashes are dropped, so exactly one separator joins
    // the two parts. "\sounds\drumroll.wav" under "/opt/app" gives "/opt/app/sounds/drumroll.wav".
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    return programFolder() + QLatin1Char('/') + rel;
}

void setPillFactory(PillFactory factory) { pillFactory() = std::move(factory); }

pills::_Pill& currentPill() {
    // Callers get a reference, never a null to test, so a missing object is reported only by this
    // throw.
    if (!objPill) throw rt::Error(rt::errObjectNotSet);
    return *objPill;
}

QString pillLibrary() { return programPath(QStringLiteral("pills.so")); }

// The library works on the database of the folder it is loaded from, so the registry must
// name it in this folder: program folders that link one installed library share its file,
// and another folder's link would serve that folder's database.
bool pillRegisteredHere() {
    // The registry must name this folder's pills.so. The registered server's folder and this
    // folder are then compared after canonicalising, which resolves links. A folder with no
    // canonical path (one that does not exist) gives an empty text and fails.
    if (!com::isRegisteredTo(pills::CLSID_Pill, pillLibrary())) return false;
    const QString named = QFileInfo(com::registeredServer(pills::CLSID_Pill)).absolutePath();
    const QString here = QFileInfo(programFolder()).canonicalFilePath();
    return !here.isEmpty() && QFileInfo(named).canonicalFilePath() == here;
}

void newPill() {
    pills::PillPtr created;
    // A test factory set through setPillFactory takes precedence over the registry, and a null
    // Pill from it fails like a failed creation.
    if (pillFactory()) {
        created = pillFactory()();
        if (!created) throw rt::Error(rt::errObjectNotSet);
    } else {
        // When the registration is not this folder's, creation is not tried. The error is then the
        // one for an unregistered class.
        const com::HRESULT hr = pillRegisteredHere() ? com::coCreateInstanceFrom(pills::CLSID_Pill, pillLibrary(),
                                                                                 pills::IID__Pill, created.receive())
                                                     : com::REGDB_E_CLASSNOTREG;
        if (!com::succeeded(hr) || !created)
            // A failed creation assigns nothing: the object held before stays.
            throw rt::Error(com::creationErrorNumber(hr), com::creationErrorDescription(hr));
    }
    objPill = std::move(created);
}

QString fieldText(const rt::Variant& value) {
    // Null and Empty are both answered with an empty string before toString is reached.
    if (value.isNull() || value.isEmpty()) return QString();
    return value.toString();
}

// Works with rsShared null or already closed. It always ends with rsShared reset, so the next
// reader starts from none.
void CloseSharedRecordset() {
    if (rsShared && rsShared->isOpen()) rsShared->close();
    rsShared.reset();
}

// Walks every descendant widget, not only direct children. Text is written back only when trimming
// changed it.
void TrimTextControls(QWidget* form) {
    if (!form) return;
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (auto* rich = qobject_cast<ui::RichTextBox*>(control)) {
            const QString text = rich->text();
            const QString trimmed = rt::trimBlanks(text);
            if (trimmed != text) rich->setText(trimmed);
        } else if (auto* box = qobject_cast<ui::TextBox*>(control)) {
            const QString text = box->text();
            const QString trimmed = rt::trimBlanks(text);
            if (trimmed != text) box->setText(trimmed);
        }
    }
}

bool Pause(int16_t seconds) {
    // The clock may be one of the tests' own.
    rt::tryStep(rt::lcApp, [seconds] {
        auto wholeSecond = [] {
            QDateTime t = rt::currentDateTime();
            const QTime time = t.time();
            t.setTime(QTime(time.hour(), time.minute(), time.second()));
            return t;
        };
        const QDateTime start = wholeSecond();
        // A busy loop on purpose: window events keep running while it waits.
        while (start.secsTo(wholeSecond()) <= seconds) QCoreApplication::processEvents();
    });
    return true;
}

void setOpenFilesCloser(std::function<void()> closer) { openFilesCloser() = std::move(closer); }
void setReportEnvironmentReleaser(std::function<void()> releaser) { reportReleaser() = std::move(releaser); }
void setEndProgramExit(std::function<void()> exitHook) { endProgramExit() = std::move(exitHook); }

void EndProgram() {
    // Each hook runs under its own tryStep, so one that fails does not stop the other or the steps
    // after them.
    rt::tryStep(rt::lcApp, [] {
        if (openFilesCloser()) openFilesCloser()();
    });
    rt::tryStep(rt::lcApp, [] {
        if (reportReleaser()) reportReleaser()();
    });
    objPill.reset();
    QDir::setCurrent(programFolder());
    ui::setScreenPointer(ui::vbDefault);
    // std::_Exit flushes no C stream, so buffered output is written here or lost.
    std::fflush(nullptr);
    if (endProgramExit()) endProgramExit()();
    // No event of any window may run any more: leave without unwinding Qt.
    std::_Exit(0);
}

uint32_t SelectRegistryHive(int16_t classesRoot, int16_t currentConfig, int16_t currentUser, int16_t dynData,
                            int16_t localMachine, int16_t performanceData, int16_t users) {
    // The first nonzero flag in this fixed order wins. With currentUser -1 and localMachine -1 the
    // result is HKEY_CURRENT_USER. All zero gives 0, no hive.
    if (classesRoot != 0) return reg::HKEY_CLASSES_ROOT;
    if (currentConfig != 0) return reg::HKEY_CURRENT_CONFIG;
    if (currentUser != 0) return reg::HKEY_CURRENT_USER;
    if (dynData != 0) return reg::HKEY_DYN_DATA;
    if (localMachine != 0) return reg::HKEY_LOCAL_MACHINE;
    if (performanceData != 0) return reg::HKEY_PERFORMANCE_DATA;
    if (users != 0) return reg::HKEY_USERS;
    return 0;
}

QString ReadRegistryString(const QString& keyPath, const QString& valueName, int16_t classesRoot, int16_t currentConfig,
                           int16_t currentUser, int16_t dynData, int16_t localMachine, int16_t performanceData,
                           int16_t users, int16_t trailingBackslash) {
    // Every failure is only the empty result: the registry's calls answer with a status.
    QString result;
    // size goes in as the buffer's byte count and comes back as the bytes read. The value is taken
    // to end in one terminator byte, so size - 1 bytes are decoded. A size below 2 or above the
    // buffer leaves the result empty.
    char buffer[255] = {};
    uint32_t size = sizeof buffer;
    const reg::HKEY hive =
        SelectRegistryHive(classesRoot, currentConfig, currentUser, dynData, localMachine, performanceData, users);
    reg::HKEY key = 0;
    if (reg::regOpenKeyEx(hive, keyPath, 0, reg::KEY_ALL_ACCESS, &key) == reg::ERROR_SUCCESS) {
        if (reg::regQueryValueEx(key, valueName, nullptr, buffer, &size) == reg::ERROR_SUCCESS && size >= 2 &&
            size <= sizeof buffer) {
            QString text = rt::trimBlanks(QString::fromUtf8(buffer, int(size) - 1));
            // A nonzero trailingBackslash adds one backslash unless the text already ends in one:
            // "C:\Data" becomes "C:\Data\".
            if (trailingBackslash != 0 && !text.endsWith(QLatin1Char('\\'))) text += QLatin1Char('\\');
            result = text;
        }
    }
    // Runs even when the open failed, with key still 0.
    reg::regCloseKey(key);
    return result;
}

QString makerWebAddress() {
    const QString address = ReadRegistryString(QStringLiteral("Software\\Quenmark\\Corvane"), QStringLiteral("WebSite"),
                                               0, 0, -1, 0, 0, 0, 0, 0);
    return address.isEmpty() ? QString::fromLatin1(kDefaultMakerWebAddress) : address;
}

namespace {

// The box for a page the desktop could not open: where the page is, and why.
void tellPageNotOpened(const QString& what, const QString& where, const QString& reason) {
    const QString crLf = QStringLiteral("\r\n");
    // The pointer is reset first, so the box is not shown under an hourglass.
    ui::setScreenPointer(ui::vbDefault);
    ui::MsgBox(what + QStringLiteral(" could not be opened. ") + crLf + crLf + where + crLf +
                   QStringLiteral("Open it with your web browser. ") + crLf + crLf + QStringLiteral("Reason: ") +
                   reason,
               ui::vbExclamation | ui::vbOKOnly, appTitle());
}

}  // namespace

void openHelpFile(const QString& helpFile) {
    // The box names the file the help viewer was given by helpViewerFile, not the raw argument. It
    // is captured by value, so the failure callback does not depend on this call's locals.
    const QString file = ui::helpViewerFile(helpFile);
    ui::shellExecute(QStringLiteral("open"), QStringLiteral("hh.exe"), helpFile, QString(), ui::SW_SHOWNORMAL,
                     [file](const QString& reason) {
        tellPageNotOpened(QStringLiteral("The help page"), QStringLiteral("It is the file ") + file, reason);
    });
}

void openWebPage(const QString& browserCommand, const QString& address) {
    // The command line is the browser command, one space, then the address. The address is
    // captured by value for the failure box.
    ui::shell(browserCommand + QLatin1Char(' ') + address, ui::vbNormalFocus, [address](const QString& reason) {
        tellPageNotOpened(QStringLiteral("The web page"), QStringLiteral("Its address is ") + address, reason);
    });
}

// Null before setMainMdiArea and again once the area is destroyed.
QMdiArea* mainMdiArea() { return mdiArea().data(); }
void setMainMdiArea(QMdiArea* area) { mdiArea() = area; }

void cascadeChildWindows() {
    // Does nothing until a main window has set its area.
    if (QMdiArea* area = mainMdiArea()) ui::cascade(area);
}
