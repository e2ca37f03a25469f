#pragma once
// A fresh medication database in a temporary folder, made from the project's schema.
#include "platform/data/connection.h"
#include "tests/common/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace datatest {

using test::makeDatabase;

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
