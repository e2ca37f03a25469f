#pragma once
// A fresh medication database made from the project's schema, and plain SQL run on it
// straight through SQLite, so that a test's own set-up does not lean on the code under test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test {

inline QString schemaFile() { return QStringLiteral(CORVANE_SOURCE_DIR "/db/schema.sql"); }

// The schema's statements; empty when the file cannot be read.
inline QByteArray schemaText() {
    QFile f(schemaFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Runs the statements on the database file, which is made when it is missing.
inline ::testing::AssertionResult execSql(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return ::testing::AssertionFailure() << "cannot open " << file.toStdString();
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) return ::testing::AssertionFailure() << message << " in " << sql.toStdString();
    return ::testing::AssertionSuccess();
}

// One row read straight from the database file: each column's text, "<null>" for Null.
using Row = QStringList;

// Runs a query on the database file through SQLite itself, not through the code under test.
inline QList<Row> queryRows(const QString& file, const QString& sql) {
    QList<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file.toStdString();
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
        sqlite3_close(db);
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                row << QStringLiteral("<null>");
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row << QString::fromUtf8(text, sqlite3_column_bytes(st, c));
        }
        rows << row;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Makes the database file, and its folder, from the schema in one transaction: a schema
// that fails part-way leaves no tables behind.
inline ::testing::AssertionResult makeDatabase(const QString& file) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return ::testing::AssertionFailure() << "cannot make the folder of " << file.toStdString();
    const QByteArray schema = schemaText();
    if (schema.isEmpty()) return ::testing::AssertionFailure() << "no schema in " << schemaFile().toStdString();
    return execSql(file, QString::fromUtf8("BEGIN;" + schema + "COMMIT;"));
}

// A temporary program folder, gone with the object; with med/pills.kvn made from the
// schema unless asked for an empty one.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withDatabase = true)
        : made_(!dir_.isValid() ? ::testing::AssertionFailure() << "no temporary folder"
                : withDatabase  ? makeDatabase(databaseFile())
                                : ::testing::AssertionSuccess()) {}

    // Whether the folder, and the database asked for, were made; the reason when not.
    const ::testing::AssertionResult& made() const { return made_; }

    QString path() const { return dir_.path(); }
    QString filePath(const QString& relative) const { return dir_.filePath(relative); }
    QString databaseFile() const { return dir_.path() + QStringLiteral("/med/pills.kvn"); }
    ::testing::AssertionResult exec(const QString& sql) const { return execSql(databaseFile(), sql); }

private:
    QTemporaryDir dir_;
    ::testing::AssertionResult made_;
};

}  // namespace test
