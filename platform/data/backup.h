#pragma once
// A copy of a database file made through the engine rather than byte for byte, kept with
// the copies it replaces.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

namespace data {

// The tables a database must hold, by name, each with the columns it must have; more
// tables and columns may be there. Names compare as the engine compares them (case ignored).
using DatabaseShape = std::map<QString, QStringList>;

// The tables and their columns that a schema script makes, as the engine makes them (the
// script is run in a database of its own, in memory). Throws rt::Error with the engine's
// number and description when the script fails.
DatabaseShape shapeOfSchema(const QString& script);

// What a copy must be, and what becomes of the copies it replaces.
struct BackupPolicy {
    // The source is copied only when it has this shape.
    DatabaseShape required;
    // Each copy that a new one replaces is kept beside it, named by when it was made
    // ("pills-2024-03-14-100000.kvn" beside "pills.kvn"): this many at most, the newest.
    int earlierCopies = 0;
};

// What became of one backup copy, and why when none was made.
struct BackupResult {
    enum class Outcome {
        Made,         // the target now holds the copy
        Unreadable,   // the source is missing, does not open as a database, or stays locked
        FailedCheck,  // the source opens but is damaged or holds no tables
        NotTheShape,  // the source is a sound database, but not of the shape required
        NotWritten,   // the copy could not be written or put in place
    };
    Outcome outcome = Outcome::Made;
    int32_t number = 0;   // the engine's number (53 for a missing source, 75 for a file that cannot be written)
    QString description;  // the engine's (or the system's) description, naming the file or folder at fault

    bool made() const noexcept { return outcome == Outcome::Made; }
};

// Copies the database file source to target. The copy is read through the engine, so it
// holds exactly the committed state: a rollback journal left by a crash is rolled back
// first, and nothing a writer has not committed reaches the copy. A source that does not
// open as a database, fails the engine's quick check or lacks a table or column the policy
// requires is not copied. The copy is written to a temporary file beside the target and
// renamed over it, so that whatever fails, the target stays as it was; the target it
// replaces is kept first, as the policy says (a copy is refused when the earlier one
// cannot be kept). Never throws: the result tells.
BackupResult backupDatabase(const QString& source, const QString& target, const BackupPolicy& policy = {}) noexcept;

// The earlier copies kept beside the target, newest first.
QStringList earlierCopies(const QString& target);

}  // namespace data
