#pragma once
// Program-wide state and the small shared procedures every window of the program uses.
#include "platform/data/recordset.h"
#include "platform/runtime/variant.h"
#include "store/ipill.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
class QMdiArea;
namespace ui {
class ListItem;
}

// The program-wide record store object; every assignment is a fresh instance.
extern pills::PillPtr objPill;
// The result being read by the one caller at a time.
extern data::RecordsetPtr rsShared;
// The list-view row just added or clicked.
extern ui::ListItem* itmCurrent;
extern QString strOwnerName;
extern bool blnDailyReminder;
extern QString strProcedure;

// The program title and version texts.
QString appTitle();  // "Corvane"
int appMajor();
int appMinor();
QString versionText();  // "7.0.2": major "." minor ".2"
QString formCaption();  // "Corvane  -  7.0.2"
// The folder of the executable (the program folder), without a trailing separator.
QString programFolder();
void setProgramFolderForTesting(const QString& folder);  // empty: back to the executable's
// A path under the program folder from a text written with "\" ("images\quenmark.ico").
QString programPath(const QString& relative);

// The maker's web page address: the setting WebSite under HKEY_CURRENT_USER
// "Software\Quenmark\Corvane", else the maker's own address. The report footers print it
// and the About window opens it.
QString makerWebAddress();
// The maker's own address, where no setting names another.
inline constexpr const char* kDefaultMakerWebAddress = "www.quenmark.com";

// Opens the help file (a path written with "\", "...\Help\corvane help.chm") with the help
// viewer. When the desktop cannot open it (its opener does not start, or fails), a box says
// so and where the file is. A help file that is not there opens nothing and says nothing.
void openHelpFile(const QString& helpFile);
// Opens a web page with a browser command line. When the page cannot be opened, a box says
// so and gives its address.
void openWebPage(const QString& browserCommand, const QString& address);

// The record store object, or error 91 when there is none.
pills::_Pill& currentPill();

// The record store library of this program folder: pills.so beside the program.
QString pillLibrary();
// True when the registry names this folder's library as the Pill class's server, by this
// folder (a link to the same file in another folder does not count).
bool pillRegisteredHere();

// Creates a new Pill through its class factory into objPill (the old one is released),
// from this folder's library only: a registration naming another folder's library (whose
// Pill would work on that folder's database) is refused like a missing one.
// Throws rt::Error with the automation error number when creation fails.
void newPill();
// How newPill creates the object: tests put a Pill of their own in; empty: the class factory.
using PillFactory = std::function<pills::PillPtr()>;
void setPillFactory(PillFactory factory);

// The text of a recordset value: "" for Null or Empty.
QString fieldText(const rt::Variant& value);

void CloseSharedRecordset();
void TrimTextControls(QWidget* form);
bool Pause(int16_t seconds);
[[noreturn]] void EndProgram();
// The steps of EndProgram that belong to the parts standing on this module, which it may
// not call itself: closing the program's open files and releasing the report data
// environment (the reports set theirs in their install). Each is passed over when it fails.
void setOpenFilesCloser(std::function<void()> closer);
void setReportEnvironmentReleaser(std::function<void()> releaser);
// Replaces the final exit of EndProgram (tests: throw to get control back). The hook must
// not return; if it does, the process ends as usual.
void setEndProgramExit(std::function<void()> exitHook);
QString ReadRegistryString(const QString& keyPath, const QString& valueName, int16_t classesRoot, int16_t currentConfig,
                           int16_t currentUser, int16_t dynData, int16_t localMachine, int16_t performanceData,
                           int16_t users, int16_t trailingBackslash);
uint32_t SelectRegistryHive(int16_t classesRoot, int16_t currentConfig, int16_t currentUser, int16_t dynData,
                            int16_t localMachine, int16_t performanceData, int16_t users);

// The main window's child-window area (null before the main window exists) and its cascade.
QMdiArea* mainMdiArea();
void setMainMdiArea(QMdiArea* area);  // by the main window
void cascadeChildWindows();
