#pragma once
// A copy of a database file made through the engine rather than byte for byte.
#include <QString>

namespace data {

// Copies the database file source to target. The copy is read through the engine, so it
// holds exactly the committed state: a rollback journal left by a crash is rolled back
// first, and nothing a writer has not committed reaches the copy. A source that does not
// open as a database, or fails the engine's quick check, is not copied. The copy is
// written to a temporary file beside the target and renamed over it, so that whatever
// fails, the target stays as it was.
// Throws rt::Error: 53 when the source is missing, the engine's number when it does not
// open or is damaged, 75 when the copy cannot be written or put in place.
void backupDatabase(const QString& source, const QString& target);

}  // namespace data
