// The backup copy made through the engine: only the committed state, and never from a
// source that is not a sound database.
#include "platform/data/backup.h"
#include "platform/data/connection.h"
#include "platform/runtime/error.h"
#include "tests/common/database.h"
#include "tests/data/lockholder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = data::BackupResult::Outcome;
using test::queryRows;
using test::Row;

// What the engine reads from a file that may be damaged: its integrity check and the rows
// of tblDocs, or why it cannot read them.
QString reading(const QString& file) {
    QStringList parts;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* sql : {"PRAGMA integrity_check;", "SELECT DocID, DocName FROM tblDocs ORDER BY DocID;"}) {
            char* error = nullptr;
            sqlite3_exec(
                db, sql,
                [](void* out, int n, char** cells, char**) {
                for (int i = 0; i < n; ++i) static_cast<QStringList*>(out)->append(QString::fromUtf8(cells[i]));
                return 0;
                },
                &parts, &error);
            if (error) parts << QString::fromUtf8(error);
            sqlite3_free(error);
        }
    }
    parts << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return parts.join(QLatin1Char('|'));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(test::makeDatabase(database));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("DataBackup")));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(test::execSql(
                database, QString("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-%1', 'Dr. %1');").arg(i)));
    }

    // What the backup folder holds besides nothing: the copy alone, no temporary or journal.
    QStringList backupFolder() const { return QDir(dir.filePath("DataBackup")).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    const QString database = dir.filePath("med/pills.kvn");
    const QString backup = dir.filePath("DataBackup/pills.kvn");
};

// A writer in another process is killed in the middle of its commit, after its cache spilled
// uncommitted pages into the database file: a hot rollback journal is left beside it.
void crashInTheMiddleOfACommit(const QString& database) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        sqlite3_stmt* insert = nullptr;
        char state = 'x';
        if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "UPDATE tblDocs SET DocName = 'never committed';", nullptr, nullptr, nullptr) ==
                SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-x', ?1);", -1, &insert, nullptr) ==
                SQLITE_OK) {
            const std::string name(600, 'n');
            state = 'r';
            for (int i = 0; i < 2000 && state == 'r'; ++i) {
                sqlite3_bind_text(insert, 1, name.c_str(), int(name.size()), SQLITE_STATIC);
                if (sqlite3_step(insert) != SQLITE_DONE) state = 'x';
                sqlite3_reset(insert);
            }
        }
        if (write(ready[1], &state, 1) != 1) _exit(2);
        for (;;) pause();  // the transaction stays open until the kill
    }
    close(ready[1]);
    char state = 0;
    const bool told = read(ready[0], &state, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(told && state == 'r') << "the writer could not write";
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(QFileInfo(database + "-journal").size(), 0) << "no journal was left";
}

TEST_F(BackupTest, AfterACrashTheCopyHoldsOnlyWhatWasCommitted) {
    ASSERT_TRUE(writeBytes(backup, "the earlier copy"));
    crashInTheMiddleOfACommit(database);
    // The file alone, as a byte copy takes it.
    const QString raw = dir.filePath("raw.kvn");
    ASSERT_TRUE(writeBytes(raw, bytesOf(database)));

    ASSERT_TRUE(data::backupDatabase(database, backup).made());

    EXPECT_EQ(queryRows(backup, "PRAGMA integrity_check;"), QList<Row>{{"ok"}});
    const QList<Row> committed = {{"DR-1", "Dr. 1"}, {"DR-2", "Dr. 2"}, {"DR-3", "Dr. 3"}};
    EXPECT_EQ(queryRows(backup, "SELECT DocID, DocName FROM tblDocs ORDER BY DocID;"), committed);
    EXPECT_EQ(backupFolder(), QStringList{"pills.kvn"});
    // A byte copy would have held something else: uncommitted changes, or damage.
    EXPECT_NE(reading(raw), reading(backup)) << "the crash left nothing a byte copy would get wrong";
    // The database itself was put back to its committed state on the way.
    EXPECT_FALSE(QFileInfo::exists(database + "-journal"));
    EXPECT_EQ(queryRows(database, "SELECT DocID, DocName FROM tblDocs ORDER BY DocID;"), committed);
}

const char* outcomeName(Outcome o) {
    switch (o) {
    case Outcome::Made: return "made";
    case Outcome::Unreadable: return "unreadable";
    case Outcome::FailedCheck: return "failed its check";
    case Outcome::NotTheShape: return "not the shape";
    case Outcome::NotWritten: return "not written";
    }
    return "?";
}

// A source that is not a sound database never replaces the copy, and the result says why:
// the engine's number and description.
TEST_F(BackupTest, ASourceThatIsNoSoundDatabaseNeverReplacesTheCopyAndTheResultSaysWhy) {
    const QByteArray good = bytesOf(database);
    QByteArray noise(16384, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    // A page of the one table overwritten: the file opens, its check finds the damage.
    QByteArray damagedTable = good;
    const int pageSize = 4096;
    const int docsPage =
        queryRows(database, "SELECT rootpage FROM sqlite_master WHERE name = 'tblDocs';").value(0).value(0).toInt();
    ASSERT_GT(docsPage, 1);
    ASSERT_GE(damagedTable.size(), docsPage * pageSize);
    damagedTable.replace((docsPage - 1) * pageSize + 8, 200, noise.left(200));

    struct Case {
        const char* what;
        QByteArray bytes;  // the source's content
        bool missing;      // no source file at all
        Outcome outcome;
        int32_t number;
        const char* description;  // how the description starts
    };
    const Case cases[] = {
        {"random bytes", noise, false, Outcome::Unreadable, SQLITE_NOTADB, "file is not a database"},
        {"cut to a third", good.left(good.size() / 3), false, Outcome::FailedCheck, SQLITE_CORRUPT,
         "database disk image is malformed"},
        {"a damaged table page", damagedTable, false, Outcome::FailedCheck, SQLITE_CORRUPT,
         "database disk image is malformed: "},
        {"empty", QByteArray(), false, Outcome::FailedCheck, SQLITE_NOTADB, "the database holds no tables"},
        {"missing", QByteArray(), true, Outcome::Unreadable, rt::errFileNotFound, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = dir.filePath("source.kvn");
        QFile::remove(source);
        if (!c.missing) { ASSERT_TRUE(writeBytes(source, c.bytes)); }
        ASSERT_TRUE(writeBytes(backup, "the earlier copy"));
        const data::BackupResult result = data::backupDatabase(source, backup);
        EXPECT_EQ(outcomeName(result.outcome), std::string(outcomeName(c.outcome)));
        EXPECT_EQ(result.number & 0xff, c.number & 0xff) << result.number;
        EXPECT_TRUE(result.description.startsWith(QString::fromUtf8(c.description)))
            << result.description.toStdString();
        EXPECT_FALSE(result.made());
        EXPECT_EQ(bytesOf(backup), QByteArray("the earlier copy"));
        EXPECT_EQ(backupFolder(), QStringList{"pills.kvn"});
        if (!c.missing) {
            EXPECT_EQ(bytesOf(source), c.bytes);  // the source is only read
        }
    }
}

// A database that another program keeps locked cannot be read: no copy, the copy there
// kept, the database untouched; once the other program lets go, the copy is made.
TEST_F(BackupTest, ADatabaseLockedByAnotherProgramIsNotCopiedUntilItIsLetGo) {
    ASSERT_TRUE(writeBytes(backup, "the earlier copy"));
    const QByteArray before = bytesOf(database);
    data::Connection::setBusyTimeout(200);
    test::LockHolder other(database);
    ASSERT_TRUE(other.holding());

    const data::BackupResult result = data::backupDatabase(database, backup);
    EXPECT_EQ(outcomeName(result.outcome), std::string("unreadable"));
    EXPECT_EQ(result.number & 0xff, SQLITE_BUSY);
    EXPECT_EQ(result.description, "database is locked");
    EXPECT_EQ(bytesOf(backup), QByteArray("the earlier copy"));
    EXPECT_EQ(backupFolder(), QStringList{"pills.kvn"});

    other.letGo();
    data::Connection::setBusyTimeout(3000);
    EXPECT_EQ(bytesOf(database), before);
    EXPECT_TRUE(data::backupDatabase(database, backup).made());
    EXPECT_EQ(queryRows(backup, "SELECT count(*) FROM tblDocs;"), QList<Row>{{"3"}});
}

TEST_F(BackupTest, ASoundSourceReplacesTheCopyAndACopyThatCannotBeWrittenLeavesItAlone) {
    ASSERT_TRUE(writeBytes(backup, "the earlier copy"));
    ASSERT_TRUE(
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const data::BackupResult made = data::backupDatabase(database, backup);
    EXPECT_TRUE(made.made());
    EXPECT_EQ(made.number, 0);
    EXPECT_TRUE(made.description.isEmpty());
    EXPECT_EQ(queryRows(backup, "SELECT count(*) FROM tblDocs;"), QList<Row>{{"3"}});
    EXPECT_EQ(backupFolder(), QStringList{"pills.kvn"});
    EXPECT_EQ(QFileInfo(backup).permissions(), QFileInfo(database).permissions());

    // A target whose folder is missing: nothing is written anywhere, and the result says so.
    const data::BackupResult notWritten = data::backupDatabase(database, dir.filePath("gone/pills.kvn"));
    EXPECT_EQ(outcomeName(notWritten.outcome), std::string("not written"));
    EXPECT_EQ(notWritten.number, rt::errPathFileAccess);
    EXPECT_TRUE(notWritten.description.startsWith("the folder " + dir.filePath("gone") + " cannot be written: "))
        << notWritten.description.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
}

// The shape a schema makes is the engine's own reading of it: every table the script makes
// with its columns in order, none of the engine's own.
TEST(DatabaseShape, IsWhatTheSchemaMakes) {
    const data::DatabaseShape shape = data::shapeOfSchema(QString::fromUtf8(test::schemaText()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath("made.kvn");
    ASSERT_TRUE(test::makeDatabase(made));
    data::DatabaseShape read;
    for (const Row& row : queryRows(made,
                                    "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                    "WHERE m.type = 'table' AND m.name LIKE 'tbl%' ORDER BY m.name, p.cid;"))
        read[row.value(0)] << row.value(1);
    EXPECT_EQ(shape, read);
    ASSERT_TRUE(shape.count("tblOwner"));
    EXPECT_EQ(shape.at("tblOwner").first(), "OwnerID");
    EXPECT_EQ(shape.at("tblOwner").last(), "ModDate");
    EXPECT_FALSE(shape.count("sqlite_sequence"));

    EXPECT_EQ(data::shapeOfSchema("CREATE TABLE a (x, y); CREATE VIEW v AS SELECT x FROM a;"),
              (data::DatabaseShape{{"a", {"x", "y"}}}));
    try {
        data::shapeOfSchema("CREATE TABLE a (x); CREATE TABLE a (y);");
        FAIL() << "a script that fails gives a shape";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_ERROR);
        EXPECT_EQ(e.description(), "table a already exists");
    }
}

// A source of another shape is refused before anything is written, naming what it lacks.
TEST_F(BackupTest, ASourceWithoutTheTablesAndColumnsRequiredIsRefused) {
    const data::BackupPolicy policy{{{"tblDocs", {"DocID", "DocName"}}, {"tblOwner", {"FullName", "Reminder"}}}, 0};
    struct Case {
        const char* what;
        const char* sql;
        const char* description;  // "" when the copy is made
    };
    const Case cases[] = {
        {"as made", "", ""},
        {"with more tables and columns", "CREATE TABLE extra (x); ALTER TABLE tblDocs ADD COLUMN More TEXT;", ""},
        {"names in other case",
         "ALTER TABLE tblDocs RENAME TO t; ALTER TABLE t RENAME TO TBLDOCS; ALTER TABLE tblOwner RENAME COLUMN "
         "FullName TO fullname;",
         ""},
        {"a table gone", "DROP TABLE tblOwner;", "it has no table tblOwner"},
        {"two columns gone", "ALTER TABLE tblOwner DROP COLUMN Reminder; ALTER TABLE tblOwner DROP COLUMN FullName;",
         "its table tblOwner lacks the columns FullName, Reminder"},
        {"a view in place of a table",
         "DROP TABLE tblOwner; CREATE VIEW tblOwner AS SELECT FullName, Reminder FROM tblUsers;",
         "it has no table tblOwner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = dir.filePath("source.kvn");
        QFile::remove(source);
        ASSERT_TRUE(test::makeDatabase(source));
        ASSERT_TRUE(test::execSql(source, QString::fromUtf8(c.sql)));
        ASSERT_TRUE(writeBytes(backup, "the earlier copy"));
        const data::BackupResult result = data::backupDatabase(source, backup, policy);
        if (*c.description == '\0') {
            EXPECT_TRUE(result.made()) << result.description.toStdString();
            continue;
        }
        EXPECT_EQ(outcomeName(result.outcome), std::string("not the shape"));
        EXPECT_EQ(result.description.toStdString(), c.description);
        EXPECT_EQ(bytesOf(backup), QByteArray("the earlier copy"));
        EXPECT_EQ(backupFolder(), QStringList{"pills.kvn"});
    }
}

// Each copy keeps the one it replaces under the time that one was made (a number after it
// when two were made in one second), as many as the policy says, the newest; a file of
// another name is left alone.
TEST_F(BackupTest, TheCopiesReplacedAreKeptNewestFirstAsManyAsThePolicySays) {
    const data::BackupPolicy policy{{}, 3};
    ASSERT_TRUE(writeBytes(dir.filePath("DataBackup/pills-notes.kvn"), "the user's own file"));
    const QDateTime first(QDate(2024, 3, 1), QTime(8, 0, 0));
    const QList<QDateTime> made = {first, first.addDays(1), first.addDays(1), first.addDays(2), first.addDays(3)};
    for (int i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(
            test::execSql(database, QString("UPDATE tblDocs SET DocName = 'copy %1' WHERE DocID = 'DR-1';").arg(i)));
        ASSERT_TRUE(data::backupDatabase(database, backup, policy).made());
        QFile copy(backup);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(made[i], QFileDevice::FileModificationTime));
    }
    QStringList names;
    for (const QString& copy : data::earlierCopies(backup)) names << QFileInfo(copy).fileName();
    EXPECT_EQ(names, (QStringList{"pills-2024-03-03-080000.kvn", "pills-2024-03-02-080000-2.kvn",
                                  "pills-2024-03-02-080000.kvn"}));
    const QString docName = "SELECT DocName FROM tblDocs WHERE DocID = 'DR-1';";
    EXPECT_EQ(queryRows(backup, docName), QList<Row>{{"copy 4"}});
    const QStringList held = {"copy 3", "copy 2", "copy 1"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(queryRows(dir.filePath("DataBackup/" + names[i]), docName), QList<Row>{{held[i]}})
            << names[i].toStdString();
    EXPECT_EQ(bytesOf(dir.filePath("DataBackup/pills-notes.kvn")), QByteArray("the user's own file"));
    EXPECT_EQ(backupFolder().size(), 5);  // the copy, three before it and the user's file
    // Each kept copy is a file of its own: the next copy keeps the one it replaces and
    // leaves the others as they were, the oldest gone.
    const QByteArray replaced = bytesOf(backup);
    const QByteArray kept = bytesOf(dir.filePath("DataBackup/" + names[0]));
    ASSERT_TRUE(data::backupDatabase(database, backup, policy).made());
    const QStringList now = data::earlierCopies(backup);
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(bytesOf(now[0]), replaced);
    EXPECT_EQ(now[1], dir.filePath("DataBackup/" + names[0]));
    EXPECT_EQ(bytesOf(now[1]), kept);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("DataBackup/" + names[2])));
}

}  // namespace
