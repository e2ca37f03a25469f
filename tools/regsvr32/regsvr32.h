#pragma once
// The registration tool: loads a server library by its file name and calls its
// registration (or unregistration) entry point.
#include <QString>
#include <QStringList>

namespace regsvr {

enum Exit : int {
    ExitOk = 0,
    ExitUsage = 1,
    ExitNotFound = 2,
    ExitLoadFailed = 3,
    ExitNoEntry = 4,
    ExitEntryFailed = 5
};

// The file a library name given on the command line stands for: "x.dll" is read as
// "x.so". A bare name is looked for in toolDir, then in the current folder; a name with
// a folder as given, then by its file name in the current folder, then in toolDir.
// Empty when none exists.
QString findLibrary(const QString& name, const QString& toolDir);

// The folder the tool counts as its own: the folder of the path it was started by when that
// path leads to this very executable (links kept: a program folder may reach a shared tool
// through a link, and a bare library name then means that folder's library); otherwise the
// folder the executable itself lies in.
QString startedFolder(const QString& startedAs, const QString& executable);

// Runs the tool with its arguments ("[/s] [/u] <library>"). Without /s the outcome is
// shown in a message box; with /s nothing is shown. Returns the exit code.
int run(const QStringList& args, const QString& toolDir);

}  // namespace regsvr
