#pragma once
// A fresh medication database in a temporary folder, made from the project's schema.
#include "platform/data/connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace datatest {

inline QByteArray schemaText() {
    QFile f(QStringLiteral(CORVANE_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Creates a database file from the schema; false when that fails.
inline bool makeDatabase(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const QByteArray schema = "BEGIN;" + schemaText() + "COMMIT;";
    const bool ok = schema.size() > 13 && sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline QString jetConnectionString(const QString& source) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Data Source=%1;Persist Security Info=False;")
        .arg(source);
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("med/pills.kvn"));
        ASSERT_TRUE(makeDatabase(path_));
        // The program's own spelling: a Windows path below the program folder.
        QString windows = dir_.path() + QStringLiteral("\\med\\pills.kvn");
        con_.setConnectionString(jetConnectionString(windows));
    }

    // Opens con_ and fails the test when it cannot.
    void openOrFail() {
        try {
            con_.open();
        } catch (const rt::Error& e) {
            FAIL() << "open failed: " << e.number() << " " << e.description().toStdString();
        }
    }

    QTemporaryDir dir_;
    QString path_;
    data::Connection con_;
};

}  // namespace datatest
