#pragma once
// A fresh medication database for a benchmark: med/pills.kvn under the folder, made from
// the project's schema and left open inside a transaction for the rows to add.
#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace bench {

inline sqlite3* newDatabase(const QString& folder) {
    QDir(folder).mkpath(QStringLiteral("med"));
    QFile schema(QStringLiteral(CORVANE_SOURCE_DIR "/db/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(folder + QStringLiteral("/med/pills.kvn")).constData(), &db);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    return db;
}

// Commits the rows added and closes the database.
inline void closeDatabase(sqlite3* db) {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace bench
