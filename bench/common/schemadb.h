#pragma once
// A fresh medication database for a benchmark: med/pills.kvn under the folder, made from
// the project's schema and left open inside a transaction for the rows to add.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <sqlite3.h>
#include <string>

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

// Runs statements on the benchmark's database; a failure is told on the error output.
inline void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench database: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
}

// The numbers 1 to n, for INSERT ... SELECT.
inline std::string numbers(int n) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") ";
}

}  // namespace bench
