// Appending to a plain text log.
#include "platform/runtime/textlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing log compares as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TextLog : public ::testing::Test {
protected:
    // A fresh temporary folder per test means each test starts with no log file.
    QTemporaryDir dir;
    QString path() const { return dir.filePath("error.log"); }
    const QStringList heading{"%---%", "  Title", "%---%"};
    // The entry callback is told whether this call created the file, so the first line differs: "
    // first" on creation, "again" after.
    static QStringList entry(bool created) { return {created ? " first" : "again", "label"}; }
};

// The heading is written only when appendLogEntry creates the file. A second call appends just the
// entry, and deleting the file brings the heading back on the next call.
TEST_F(TextLog, HeadingOnlyWhenTheFileIsCreated) {
    ASSERT_TRUE(rt::appendLogEntry(path(), heading, entry));
    EXPECT_EQ(readAll(path()), "%---%\r\n  Title\r\n%---%\r\n first\r\nlabel\r\n");
    ASSERT_TRUE(rt::appendLogEntry(path(), heading, entry));
    EXPECT_EQ(readAll(path()), "%---%\r\n  Title\r\n%---%\r\n first\r\nlabel\r\nagain\r\nlabel\r\n");
    // deleting the file brings the heading back
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(rt::appendLogEntry(path(), heading, entry));
    EXPECT_EQ(readAll(path()), "%---%\r\n  Title\r\n%---%\r\n first\r\nlabel\r\n");
}

TEST_F(TextLog, EveryLineEndsInCarriageReturnLineFeed) {
    // An empty heading writes nothing before the entry, and an empty entry line still ends in
    // CRLF.
    ASSERT_TRUE(rt::appendLogEntry(path(), {}, [](bool) { return QStringList{"a", "", "b c"}; }));
    EXPECT_EQ(readAll(path()), "a\r\n\r\nb c\r\n");
}

// A file that already exists counts as not created, so no heading is added and the older text
// stays in front of the new entry.
TEST_F(TextLog, KeepsWhatIsAlreadyThere) {
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older entry\r\n");
    }
    ASSERT_TRUE(rt::appendLogEntry(path(), heading, entry));
    EXPECT_EQ(readAll(path()), "older entry\r\nagain\r\nlabel\r\n");
}

TEST_F(TextLog, AnUnwritablePathReturnsFalse) {
    // Missing folders are not created: the call returns false and leaves no file. A folder
    // standing at the file's path also gives false.
    EXPECT_FALSE(rt::appendLogEntry(dir.filePath("no/such/folder/error.log"), heading, entry));
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/error.log")));
    // a folder in the file's place
    ASSERT_TRUE(QDir(dir.path()).mkdir("error.log"));
    EXPECT_FALSE(rt::appendLogEntry(path(), heading, entry));
}

}  // namespace
