#pragma once
// A copy of a database file made through the engine rather than byte for byte.
#include <QString>
#include <cstdint>

namespace data {

// What became of one backup copy, and why when none was made.
struct BackupResult {
    enum class Outcome {
        Made,         // the target now holds the copy
        Unreadable,   // the source is missing, does not open as a database, or stays locked
        FailedCheck,  // the source opens but is damaged or holds no tables
        NotWritten,   // the copy could not be written or put in place
    };
    Outcome outcome = Outcome::Made;
    int32_t number = 0;   // the engine's number (53 for a missing source, 75 for a file that cannot be written)
    QString description;  // the engine's (or the system's) description

    bool made() const noexcept { return outcome == Outcome::Made; }
};

// Copies the database file source to target. The copy is read through the engine, so it
// holds exactly the committed state: a rollback journal left by a crash is rolled back
// first, and nothing a writer has not committed reaches the copy. A source that does not
// open as a database, or fails the engine's quick check, is not copied. The copy is
// written to a temporary file beside the target and renamed over it, so that whatever
// fails, the target stays as it was. Never throws: the result tells.
BackupResult backupDatabase(const QString& source, const QString& target) noexcept;

}  // namespace data
