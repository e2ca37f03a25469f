// Start-up over the real record store with a database it cannot use whole: cut short,
// damaged, or held locked by another program. What the user is told is what happened, and
// nothing is written over what is there.
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "platform/data/connection.h"
#include "platform/ui/pointer.h"
#include "scenario.h"
#include "store/pillfactory.h"
#include "tests/common/database.h"
#include "tests/data/lockholder.h"

using namespace scenario;

namespace {

const QString kBackupQuestion =
    QStringLiteral("Do you want to make a backup copy of your current database before you begin?");
const QString kCannotBeRead = QStringLiteral(
    "The database cannot be read now. \r\n\r\nReason: database is locked\r\n\r\nAnother program may be using it. "
    "Close that program, then start Corvane again. ");

QString refused(const QString& folder, const QString& why, const QString& reason, bool earlier) {
    return QStringLiteral("No copy of your database was made: ") + why + QStringLiteral(". \r\n\r\nReason: ") + reason +
           QStringLiteral("\r\n\r\n") +
           (earlier
                ? QStringLiteral("The earlier copy in the ") + folder + QStringLiteral("/DataBackup folder was kept. ")
                : QStringLiteral("There is no earlier copy in the ") + folder + QStringLiteral("/DataBackup folder. "));
}

// Boxes shown, one a line, as a failure prints them.
std::string shown(const QStringList& prompts) { return prompts.join(QStringLiteral("\n----\n")).toStdString(); }

class Unreadable : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        setPillFactory([this] { return pills::createPillIn(folder); });
        ASSERT_TRUE(test::execSql(
            database(),
            QStringLiteral("INSERT INTO tblOwner (OwnerID, FullName, Reminder) VALUES ('Cvn-0', 'Ann Lee', 'NO');"
                           "INSERT INTO tblUsers (UserID, FullName) VALUES ('Cvn-0', 'Ann Lee');")));
        data::Connection::setBusyTimeout(200);
    }
    void TearDown() override {
        data::Connection::setBusyTimeout(3000);
        StartupTest::TearDown();
    }

    QString database() const { return path(QStringLiteral("med/pills.kvn")); }
    QString backup() const { return path(QStringLiteral("DataBackup/pills.kvn")); }

    // The page of the database on which a table's rows begin.
    int rootPage(const QString& table) const {
        return test::queryRows(database(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '") + table +
                                               QStringLiteral("';"))
            .value(0)
            .value(0)
            .toInt();
    }

    // Everything start-up may have left in the program folder besides what was there.
    QStringList folderContents() const {
        QStringList names;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            names << info.fileName();
        names.sort();
        return names;
    }

    // Whatever start-up showed, no owner form was among it.
    void expectNoOwnerForm() const {
        EXPECT_EQ(startup::ownerFormLoaded(), nullptr);
        EXPECT_EQ(findWindow(QStringLiteral("frmAddOwner")), nullptr);
        EXPECT_FALSE(prompts().contains(QStringLiteral("Owner Information Saved! ")));
    }
};

}  // namespace

// Another program holds the database locked past the busy timeout: the owner read fails,
// and that is not a first use. Start-up tells why and ends, writing nothing; with Yes to
// the backup, the box after it says that no copy was made.
TEST_F(Unreadable, LockedByAnotherProgramEndsTheStartWritingNothing) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes to the backup" : "No to the backup");
        ASSERT_TRUE(writeFile(backup(), "the earlier copy"));
        QFile::remove(path(QStringLiteral("error.log")));
        const QByteArray before = readFile(database());
        const QStringList contents = folderContents();
        responder.clear();
        responder.answer(yes ? ui::vbYes : ui::vbNo);
        endProgramCalls = 0;
        startup::resetForTesting();

        test::LockHolder other(database());
        ASSERT_TRUE(other.holding());
        EXPECT_TRUE(runMain());
        other.letGo();

        EXPECT_EQ(endProgramCalls, 1);
        QStringList expected{kBackupQuestion};
        if (yes)
            expected << refused(folder, QStringLiteral("the database could not be read"),
                                QStringLiteral("database is locked"), true);
        expected << kCannotBeRead;
        EXPECT_EQ(shown(prompts()), shown(expected));
        const ui::ShownBox& box = responder.boxes().back();
        EXPECT_EQ(box.icon(), ui::vbCritical);
        EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(box.title, QStringLiteral(" ERROR - DATABASE CANNOT BE READ"));
        if (yes) {
            EXPECT_EQ(responder.boxes()[1].icon(), ui::vbExclamation);
            EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
        }
        expectNoOwnerForm();
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_FALSE(objPill);  // released by the emergency exit
        EXPECT_EQ(QDir::currentPath(), folder);
        EXPECT_EQ(ui::screenPointer(), ui::vbDefault);

        // Nothing written: the database as it was, its one owner, the earlier copy, no log.
        EXPECT_EQ(readFile(database()), before);
        EXPECT_EQ(test::queryRows(database(), QStringLiteral("SELECT OwnerID, FullName FROM tblOwner")),
                  (QList<test::Row>{{QStringLiteral("Cvn-0"), QStringLiteral("Ann Lee")}}));
        EXPECT_EQ(test::queryRows(database(), QStringLiteral("SELECT count(*) FROM tblUsers")),
                  QList<test::Row>{{QStringLiteral("1")}});
        EXPECT_EQ(readFile(backup()), QByteArray("the earlier copy"));
        EXPECT_EQ(QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("pills.kvn")});
        EXPECT_EQ(folderContents(), contents);
    }
}

// Once the other program has let go, the same folder starts as usual.
TEST_F(Unreadable, AfterTheOtherProgramLetsGoTheOwnerIsFound) {
    {
        test::LockHolder other(database());
        ASSERT_TRUE(other.holding());
        responder.answer(ui::vbNo);
        EXPECT_TRUE(runMain());
    }
    startup::resetForTesting();
    responder.clear();
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());
    EXPECT_EQ(startup::state(), startup::State::Running);
    EXPECT_EQ(strOwnerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(shown(prompts()), shown({kBackupQuestion}));
    expectNoOwnerForm();
}

// The database cut to a third of its size: the engine finds it malformed from its table
// list on. The copy is refused and the earlier one kept; the owner read fails as well, so
// the start ends there.
TEST_F(Unreadable, TruncatedDatabaseIsNotCopiedAndEndsTheStart) {
    const QByteArray cut = readFile(database()).left(QFileInfo(database()).size() / 3);
    ASSERT_TRUE(writeFile(database(), cut));
    ASSERT_TRUE(writeFile(backup(), "the earlier copy"));
    responder.answer(ui::vbYes);

    EXPECT_TRUE(runMain());

    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(shown(prompts()),
              shown({kBackupQuestion,
                     refused(folder, QStringLiteral("the database failed its check for damage"),
                             QStringLiteral("database disk image is malformed"), true),
                     QStringLiteral("The database cannot be read now. \r\n\r\nReason: database disk image is "
                                    "malformed\r\n\r\nAnother program may be using it, or it may be damaged. If "
                                    "closing other programs does not help, refer to the help file for instructions on "
                                    "restoring your backup copy. ")}));
    expectNoOwnerForm();
    EXPECT_EQ(readFile(database()), cut);
    EXPECT_EQ(readFile(backup()), QByteArray("the earlier copy"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("error.log"))));
}

// A page of another table damaged: the file opens and the owner reads, but the quick check
// finds the damage. No copy is made, the box says why, and the start goes on.
TEST_F(Unreadable, DatabaseFailingItsCheckIsNotCopiedAndTheStartGoesOn) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "with an earlier copy" : "first backup");
        QDir(path(QStringLiteral("DataBackup"))).removeRecursively();
        if (earlier) { ASSERT_TRUE(writeFile(backup(), "the earlier copy")); }
        ASSERT_TRUE(test::makeDatabase(database() + QStringLiteral(".new")));
        QFile::remove(database());
        ASSERT_TRUE(QFile::rename(database() + QStringLiteral(".new"), database()));
        ASSERT_TRUE(test::execSql(
            database(),
            QStringLiteral("INSERT INTO tblOwner (OwnerID, FullName, Reminder) VALUES ('Cvn-0', 'Ann Lee', 'NO');"
                           "INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr. One');")));
        QByteArray damaged = readFile(database());
        const int page = rootPage(QStringLiteral("tblDocs"));
        ASSERT_GT(page, 1);
        // The page's cell pointers point past its end.
        for (int i = 0; i < 16; ++i) damaged[(page - 1) * 4096 + 8 + i] = char(0xff);
        ASSERT_TRUE(writeFile(database(), damaged));
        responder.clear();
        responder.answer(ui::vbYes);
        startup::resetForTesting();

        EXPECT_FALSE(runMain());

        EXPECT_EQ(startup::state(), startup::State::Running);
        EXPECT_EQ(strOwnerName, QStringLiteral("Ann Lee"));
        ASSERT_GE(responder.boxes().size(), 2u);
        const ui::ShownBox& box = responder.boxes()[1];
        const QString head = QStringLiteral(
            "No copy of your database was made: the database failed its check for damage. \r\n\r\n"
            "Reason: database disk image is malformed");
        EXPECT_TRUE(box.prompt.startsWith(head)) << box.prompt.toStdString();
        const QString tail = earlier ? QStringLiteral("\r\n\r\nThe earlier copy in the ") + folder +
                                           QStringLiteral("/DataBackup folder was kept. ")
                                     : QStringLiteral("\r\n\r\nThere is no earlier copy in the ") + folder +
                                           QStringLiteral("/DataBackup folder. ");
        EXPECT_TRUE(box.prompt.endsWith(tail)) << box.prompt.toStdString();
        // The engine's words, with where it found the damage when it says so, on one line.
        const QString detail = box.prompt.mid(head.size(), box.prompt.size() - head.size() - tail.size());
        EXPECT_FALSE(detail.contains(QLatin1Char('\n')) || detail.contains(QLatin1Char('\r'))) << detail.toStdString();
        EXPECT_EQ(box.icon(), ui::vbExclamation);
        EXPECT_EQ(readFile(backup()), earlier ? QByteArray("the earlier copy") : QByteArray("<missing>"));
        EXPECT_EQ(QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden),
                  earlier ? QStringList{QStringLiteral("pills.kvn")} : QStringList{});
        EXPECT_EQ(readFile(database()), damaged);
        expectNoOwnerForm();
        ASSERT_NE(mainWindow(), nullptr);
        delete mainWindow();
    }
}
