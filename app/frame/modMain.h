#pragma once
// Start-up and shut-down of the program: Main and its procedures. The backup it offers and
// the refill alarms it sounds have files of their own (backupoffer.h, refillalarms.h).
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The program's entry point: the start-up sequence. When it returns the main window is
// shown (startup::state() is Running) or the program has ended (Ended) and must not go
// on to its event loop.
void Main();

// Makes the program folder current; true when med/pills.kvn exists under it.
bool CheckDatabase();
// The owner's name and pop-up choice, or the first-use owner form when the owner table is
// empty. An owner read that fails ends the program (EndProgram) after telling why.
void LoadOwnerProfile();

namespace startup {

enum class State { NotStarted, Starting, Running, Ended };
State state();

// The program's help file, set at start-up.
QString helpFile();

// The window start-up loaded as the main window (null before it and once it has gone).
QWidget* mainWindowLoaded();
// The first-use owner form, kept hidden after its save until the program ends.
QWidget* ownerFormLoaded();

// Where start-up reaches the system and the process, for the tests to stand in: no layer
// is wired through these (start-up calls the rest of the program directly). Each setter
// with an empty function puts the program's own behaviour back.
// The single-instance test (the system's, by default).
void setInstanceTest(std::function<bool()> test);
// Loads the main window without showing it and returns it; a failure it cannot mend
// is thrown (rt::Error). By default the program's frmMain.
void setMainWindowLoader(std::function<QWidget*()> loader);
// Today's day schedule, for an owner who asked for it.
void setTodaysScheduleShower(std::function<void()> shower);
// Ends the process at once (a second instance). If it returns, Main returns with
// state() Ended.
void setProcessEnd(std::function<void()> end);
// Runs when the main window has closed: the program ends (leaves its event loop).
void setProgramEnd(std::function<void()> end);

// Writes the start-up entry for a failure to error.log in the program folder.
// Returns false when the file could not be written.
bool appendStartupLogEntry(int32_t number, const QString& description);

// Forgets the state of an earlier start-up (tests run it more than once in a process).
void resetForTesting();

}  // namespace startup
