#pragma once
// The error log the library's failed writes and its failed set-up append to.
#include <QString>
#include <cstdint>

namespace pills {

enum class LogEntryKind {
    Member,    // a failed write member
    Creation,  // the connection object could not be made
};

enum class LogTitle {
    Normal,
    Short,  // UpdateUser and UpdateOwner write the title one blank further left
};

// The log file in a folder: <folder>/error.log.
QString errorLogPath(const QString& folder);

// Appends one entry to the log in folder; a heading comes first when the file is new.
// A log that cannot be written is passed over.
void appendErrorLog(const QString& folder, const QString& label, int32_t number, const QString& description,
                    LogEntryKind kind, LogTitle title = LogTitle::Normal);

}  // namespace pills
