// Whole start-ups, in this process, from the first step to the main window or the end.
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "app/frame/frmSplash.h"
#include "platform/data/backup.h"
#include "platform/runtime/error.h"
#include "platform/ui/pointer.h"
#include "scenario.h"
#include "tests/common/controls.h"
#include "tests/common/permissions.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace test::controls;

using namespace scenario;

namespace {

// The first box of every start that gets as far as the backup offer.
const QString kBackupQuestion =
    QStringLiteral("Do you want to make a backup copy of your current database before you begin?");
const QString kNotFound = QStringLiteral(
    "Database Not Found.\r\n\r\nThe database must reside in the folder where it was originally installed.");
// The test clock starts on Thursday, March 14, 2024 (clockStart), so a start dates the alarm on
// that day.
const QString kTodayAlarm = QStringLiteral(
    "You have one or more prescriptions with a Refill Date scheduled for today!  Thursday, March 14, 2024.  "
    "Check your daily schedules for this information. ");
// One day after the clock's start.
const QString kTomorrowAlarm = QStringLiteral(
    "You have one or more prescriptions with a Refill Date scheduled for tomomorrow!  Friday, March 15, 2024.  "
    "Check your daily schedules for this information. ");

// The box after a copy is made, with the program folder spliced into the path.
QString backupDone(const QString& folder) {
    return QStringLiteral("A copy of your database has been placed in the ") + folder +
           QStringLiteral(
               "/DataBackup folder \r\n\r\nRefer to the help file for instructions on restoring this "
               "database in case your current database is lost or damaged. ");
}

}  // namespace

TEST_F(StartupTest, RunsThroughToTheMainWindowWithSplashAndRegistration) {
    responder.answer(ui::vbNo);  // no backup
    // Filled first so that the empty clipboard at the end shows that start-up cleared it.
    QGuiApplication::clipboard()->setText(QStringLiteral("left over"));
    std::vector<int> barValues;
    QString splashOwner, splashVersion;
    bool mainHiddenDuringSplash = false;
    QPointer<frmSplash> seen;
    // onClock runs at each reading of the test clock, which start-up reads while it pauses, so the
    // splash is sampled while it is on screen. The seen guard connects valueChanged only once per
    // splash and records the bar's starting value first.
    onClock = [&] {
        auto* splash = qobject_cast<frmSplash*>(findWindow(QStringLiteral("frmSplash")));
        if (!splash || !splash->isVisible()) return;
        if (seen != splash) {
            seen = splash;
            barValues.push_back(splash->proBar->value());
            QObject::connect(splash->proBar, &QProgressBar::valueChanged,
                             [&](int value) { barValues.push_back(value); });
        }
        splashOwner = splash->lblOwnerName->caption();
        splashVersion = splash->lblVersion->caption();
        // True when the main window already exists but is still hidden.
        mainHiddenDuringSplash = mainWindow() && !mainWindow()->isVisible();
    };

    // false means the emergency exit was not reached.
    EXPECT_FALSE(runMain());

    EXPECT_EQ(startup::state(), startup::State::Running);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(mainWindow()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Corvane  -  7.0.2    Ann Lee"));
    EXPECT_EQ(strOwnerName, QStringLiteral("Ann Lee"));
    EXPECT_FALSE(blnDailyReminder);
    EXPECT_EQ(schedulesShown, 0);

    // The bar filled in eight pauses while the main window waited hidden; the splash has gone.
    EXPECT_EQ(barValues, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ(splashOwner, QStringLiteral("Ann Lee"));
    EXPECT_EQ(splashVersion, QStringLiteral("7.0.2"));
    EXPECT_TRUE(mainHiddenDuringSplash);
    EXPECT_EQ(findWindow(QStringLiteral("frmSplash")), nullptr);
    EXPECT_GE(ticks, 8 * 10);

    // One launch: the registration tool with /s and pills.dll, started silently.
    ASSERT_EQ(launches.launches().size(), 1u);
    EXPECT_TRUE(launches.launches()[0].program.endsWith(QStringLiteral("regsvr32")));
    EXPECT_EQ(launches.launches()[0].arguments, (QStringList{QStringLiteral("/s"), QStringLiteral("pills.dll")}));
    EXPECT_EQ(startup::helpFile(), folder + QStringLiteral("\\Help\\corvane help.chm"));
    EXPECT_EQ(QDir::currentPath(), folder);
    // The screen pointer is back to the default once start-up is done.
    EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
    EXPECT_EQ(prompts(), QStringList{kBackupQuestion});
    EXPECT_TRUE(sounds.sounds().empty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    // Closing the main window ends the program.
    EXPECT_EQ(programEnds, 0);
    // Flushing deferred deletes lets the close run through to the program-end hook, which counts
    // 1.
    mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(startup::state(), startup::State::Ended);
}

TEST_F(StartupTest, SecondInstanceIsRefusedBeforeAnythingElse) {
    // The instance hook reports that another copy is running.
    anotherInstance = true;
    EXPECT_FALSE(runMain());

    ASSERT_EQ(responder.boxes().size(), 1u);
    const ui::ShownBox& box = responder.boxes()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("Corvane is already running on this computer! "));
    EXPECT_EQ(box.icon(), ui::vbExclamation);
    EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral("Corvane"));
    // Counted by the process-end hook instead of ending this test process.
    EXPECT_EQ(processEnds, 1);
    EXPECT_EQ(startup::state(), startup::State::Ended);
    // Nothing registered, created, tested or shown.
    EXPECT_TRUE(launches.launches().empty());
    EXPECT_EQ(store->pillsCreated, 0);
    EXPECT_TRUE(store->calls.isEmpty());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(startup::helpFile().isEmpty());
}

// With the real lock: a second start of this account shows the box, and once it is
// answered the instance that runs comes to the front.
TEST_F(StartupTest, ASecondStartOfTheAccountCallsTheRunningInstanceForward) {
    // Clearing the hook makes start-up use the real single-instance lock.
    startup::setInstanceTest({});
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Owner-only permissions. XDG_RUNTIME_DIR points at this folder for the test and is restored
    // at the end.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const std::optional<QByteArray> oldRuntime =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The process id in the key keeps runs of this test apart.
    const QString key = QStringLiteral("corvane-startup-test-%1").arg(QCoreApplication::applicationPid());
    ui::setInstanceKey(key);
    QProcess instance;
    // The helper holds the instance under key and prints "first" once it does.
    instance.start(QStringLiteral(CORVANE_INSTANCEHOLDER), {key, folder, QStringLiteral("30")});
    ASSERT_TRUE(instance.waitForReadyRead(10000));
    ASSERT_EQ(instance.readLine().trimmed(), QByteArray("first"));
    QByteArray saidAtTheBox;
    // Runs while the box is showing. It waits up to 300 ms for output from the helper, which must
    // still be empty then.
    responder.onShow([&](const ui::ShownBox&) {
        instance.waitForReadyRead(300);
        saidAtTheBox = instance.readAll();
    });

    EXPECT_FALSE(runMain());

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Corvane is already running on this computer! ")});
    EXPECT_EQ(processEnds, 1);
    EXPECT_TRUE(launches.launches().empty());
    EXPECT_EQ(store->pillsCreated, 0);
    EXPECT_EQ(saidAtTheBox, QByteArray());  // not before the box was answered
    ASSERT_TRUE(instance.waitForFinished(10000));
    // The helper printed "front" only after the box had been answered.
    EXPECT_EQ(instance.readAll().trimmed(), QByteArray("front"));
    // Released before the key and environment are restored, so the next test finds no lock held.
    ui::releaseInstanceLock();
    ui::setInstanceKey(QString());
    if (oldRuntime) qputenv("XDG_RUNTIME_DIR", *oldRuntime);
    else qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(StartupTest, MissingDatabaseEndsTheProgramWithoutTheBackupQuestion) {
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("med/pills.kvn"))));
    // true: the emergency exit was reached and threw ProgramEnded.
    EXPECT_TRUE(runMain());

    ASSERT_EQ(responder.boxes().size(), 1u);
    const ui::ShownBox& box = responder.boxes()[0];
    EXPECT_EQ(box.prompt, kNotFound);
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral(" ERROR - DATABASE NOT FOUND"));
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(store->pillsCreated, 1);    // the record store object came first
    EXPECT_TRUE(store->calls.isEmpty());  // no owner read
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("DataBackup"))));
    EXPECT_EQ(mainWindow(), nullptr);
    // The current folder was set to the program folder before the database check.
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(StartupTest, DatabaseFolderIsFoundWhateverItsCase) {
    // "Med" in place of "med": the database folder is found regardless of letter case.
    ASSERT_TRUE(QDir(folder).rename(QStringLiteral("med"), QStringLiteral("Med")));
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());
    EXPECT_EQ(startup::state(), startup::State::Running);
    EXPECT_FALSE(prompts().contains(kNotFound));
}

// ---- Backup ----

struct BackupCase {
    const char* name;
    bool answerYes;
    bool folderBefore;         // DataBackup exists before the start
    const char* backupBefore;  // its pills.kvn before the start, or nullptr
    bool copyExpected;         // and then the copy it replaced is kept beside it, dated
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class BackupTest : public StartupTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupTest, OffersAndMakesTheCopy) {
    const BackupCase& c = GetParam();
    const QString backup = path(QStringLiteral("DataBackup/pills.kvn"));
    if (c.folderBefore) { ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("DataBackup"))); }
    if (c.backupBefore) { ASSERT_TRUE(writeFile(backup, c.backupBefore)); }
    responder.answer(c.answerYes ? ui::vbYes : ui::vbNo);

    EXPECT_FALSE(runMain());
    EXPECT_EQ(startup::state(), startup::State::Running);

    ASSERT_GE(responder.boxes().size(), 1u);
    const ui::ShownBox& question = responder.boxes()[0];
    EXPECT_EQ(question.prompt, kBackupQuestion);
    EXPECT_EQ(question.icon(), ui::vbQuestion);
    EXPECT_EQ(question.buttonSet(), ui::vbYesNo);
    EXPECT_EQ(question.defaultButton(), ui::vbDefaultButton1);
    EXPECT_EQ(question.title, QStringLiteral("Corvane"));

    if (c.copyExpected) {
        EXPECT_EQ(test::queryRows(backup, QStringLiteral("SELECT DocName FROM tblDocs")), markerRows);
        ASSERT_EQ(responder.boxes().size(), 2u);
        EXPECT_EQ(responder.boxes()[1].prompt, backupDone(folder));
        EXPECT_EQ(responder.boxes()[1].icon(), ui::vbInformation);
        EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
        // Nothing but the copy is left in the folder, and the copy it replaced, kept under the
        // date and time it was made.
        QStringList files = QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(files.removeOne(QStringLiteral("pills.kvn")));
        if (c.backupBefore) {
            ASSERT_EQ(files.size(), 1);
            // pills-, a four-digit year, two-digit month and day, six digits of time, then .kvn.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^pills-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.kvn$"))
                            .match(files[0])
                            .hasMatch())
                << files[0].toStdString();
            EXPECT_EQ(readFile(path(QStringLiteral("DataBackup/")) + files[0]), QByteArray(c.backupBefore));
        } else {
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
        }
    } else {
        // No only shows the question. The folder and its file stay as they were, and "<missing>"
        // is what readFile returns for an absent file.
        EXPECT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("DataBackup"))), c.folderBefore);
        EXPECT_EQ(readFile(backup), c.backupBefore ? QByteArray(c.backupBefore) : QByteArray("<missing>"));
    }
}

// Every combination of Yes and No with no folder, an empty folder and a folder that already holds
// a copy.
INSTANTIATE_TEST_SUITE_P(Cases, BackupTest,
                         ::testing::Values(BackupCase{"NoMakesNothing", false, false, nullptr, false},
                                           BackupCase{"NoKeepsTheOldCopy", false, true, "old copy", false},
                                           BackupCase{"FirstBackupMakesTheFolder", true, false, nullptr, true},
                                           BackupCase{"LaterBackupReplacesTheCopy", true, true, "old copy", true},
                                           BackupCase{"EmptyFolderGetsTheCopy", true, true, nullptr, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The box when a copy is refused. why and reason are spliced in, and it states that the earlier
// copy was kept.
QString backupRefused(const QString& folder, const QString& why, const QString& reason) {
    return QStringLiteral("No copy of your database was made: ") + why + QStringLiteral(". \r\n\r\nReason: ") + reason +
           QStringLiteral("\r\n\r\nThe earlier copy in the ") + folder +
           QStringLiteral("/DataBackup folder was kept. ");
}

// A database that cannot be copied whole and sound never replaces the backup that is there,
// and the box after Yes says so, and why.
TEST_F(StartupTest, BackupOfADatabaseThatIsNotSoundKeepsTheOldCopyAndSaysSo) {
    const QString database = path(QStringLiteral("med/pills.kvn"));
    const QByteArray good = readFile(database);
    // Fixed bytes, the same on every run.
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    const QString unreadable = QStringLiteral("the database could not be read");
    const QString damaged = QStringLiteral("the database failed its check for damage");
    // Each case damages the database in its own way and names the summary and the database
    // library's reason that the box must show.
    const struct {
        const char* what;
        std::function<void()> damage;
        QString why;
        QString reason;
    } cases[] =
        {
            {"random bytes", [&] { ASSERT_TRUE(writeFile(database, noise)); }, unreadable,
             QStringLiteral("file is not a database")},
            {"truncated", [&] { ASSERT_TRUE(writeFile(database, good.left(good.size() / 2))); }, damaged,
             QStringLiteral("database disk image is malformed")},
            {"random bytes after a sound header", [&] { ASSERT_TRUE(writeFile(database, good.left(100) + noise)); },
             damaged, QStringLiteral("database disk image is malformed")},
            {"a folder in its place",
             [&] {
        ASSERT_TRUE(QFile::remove(database));
        ASSERT_TRUE(QDir().mkpath(database));
             },
             unreadable, QStringLiteral("File not found")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a folder left in the database's place by an earlier case. A plain file there is
        // overwritten by damage.
        QDir(database).removeRecursively();
        c.damage();
        // A known backup before each offer, so any change to it would show.
        ASSERT_TRUE(writeFile(path(QStringLiteral("DataBackup/pills.kvn")), "the backup that was there"));
        responder.clear();
        responder.answer(ui::vbYes);

        // The backup offer alone, without the rest of the start-up.
        OfferBackup();

        // The old copy is unchanged and nothing else is in the folder: no partial or dated copy.
        EXPECT_EQ(readFile(path(QStringLiteral("DataBackup/pills.kvn"))), QByteArray("the backup that was there"));
        EXPECT_EQ(QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("pills.kvn")});
        ASSERT_EQ(responder.boxes().size(), 2u);
        EXPECT_EQ(responder.boxes()[1].prompt, backupRefused(folder, c.why, c.reason));
        EXPECT_EQ(responder.boxes()[1].icon(), ui::vbExclamation);
        EXPECT_EQ(responder.boxes()[1].buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
        // The pointer is back to the default even when the copy was refused.
        EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
    }
}

// A sound database of another program, or one whose tables lack columns, is no Corvane
// database: it never replaces the backup, and the box says why. Tables and columns beyond
// Corvane's, and a database from before a table was added, are copied.
TEST_F(StartupTest, BackupOfAFileThatIsNotACorvaneDatabaseKeepsTheOldCopyAndSaysSo) {
    // Structure errors and harmless extras: the first four cases are refused with the reason
    // listed, and the last three are copied.
    const QString database = path(QStringLiteral("med/pills.kvn"));
    const QString backup = path(QStringLiteral("DataBackup/pills.kvn"));
    const QString notCorvane = QStringLiteral("the file med/pills.kvn is not a Corvane database");
    const struct {
        const char* what;
        QString sql;     // run on a database made by the schema; "" for a database of another program
        QString reason;  // "": the copy is made
    } cases[] = {
        {"another program's database", QString(),
         QStringLiteral("it has no tables tblAppts, tblDaily, tblDocs, tblOwner, tblPills, tblUsers")},
        {"an owner table without its last columns",
         QStringLiteral(
             "DROP TABLE tblOwner; CREATE TABLE tblOwner (OwnerID TEXT, LName TEXT, FName TEXT, Address TEXT, "
             "City TEXT, State TEXT, Zip TEXT, Email TEXT, FullName TEXT, Reminder TEXT);"),
         QStringLiteral("its table tblOwner lacks the columns AddDate, ModDate")},
        {"two tables gone, a column of a third",
         QStringLiteral("DROP TABLE tblAppts; DROP TABLE tblUsers; ALTER TABLE tblDaily DROP COLUMN PM11;"),
         QStringLiteral("it has no tables tblAppts, tblUsers; its table tblDaily lacks the column PM11")},
        {"a view in place of a table",
         QStringLiteral("DROP TABLE tblOwner; CREATE VIEW tblOwner AS SELECT * FROM tblUsers;"),
         QStringLiteral("it has no table tblOwner")},
        {"tables and columns beyond Corvane's",
         QStringLiteral("CREATE TABLE notes (body TEXT); ALTER TABLE tblPills ADD COLUMN Colour TEXT;"), QString()},
        {"names in other case", QStringLiteral("ALTER TABLE tblOwner RENAME COLUMN Reminder TO REMINDER;"), QString()},
        {"a database from before the dose table", QStringLiteral("DROP TABLE IF EXISTS tblDoses;"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::remove(database));
        // A null sql marks the foreign database. The other cases build on the schema and the
        // marker row.
        if (c.sql.isNull()) {
            ASSERT_TRUE(test::execSql(
                database, QStringLiteral("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');")));
        } else {
            ASSERT_TRUE(test::makeDatabase(database));
            ASSERT_TRUE(
                test::execSql(database, QStringLiteral("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', ") +
                                            markerSql + QStringLiteral(");") + c.sql));
        }
        // Cleared each time, so that a copy made by an earlier case does not become a dated copy
        // here.
        QDir(path(QStringLiteral("DataBackup"))).removeRecursively();
        ASSERT_TRUE(writeFile(backup, "the backup that was there"));
        responder.clear();
        responder.answer(ui::vbYes);

        OfferBackup();

        ASSERT_EQ(responder.boxes().size(), 2u);
        // An empty reason means the copy was made and holds the marker row.
        if (c.reason.isEmpty()) {
            EXPECT_EQ(responder.boxes()[1].prompt, backupDone(folder));
            EXPECT_EQ(test::queryRows(backup, QStringLiteral("SELECT DocName FROM tblDocs")), markerRows);
            continue;
        }
        EXPECT_EQ(responder.boxes()[1].prompt.toStdString(), backupRefused(folder, notCorvane, c.reason).toStdString());
        EXPECT_EQ(responder.boxes()[1].icon(), ui::vbExclamation);
        EXPECT_EQ(readFile(backup), QByteArray("the backup that was there"));
        EXPECT_EQ(QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("pills.kvn")});
    }
}

// One start never wipes the history: each copy keeps the one it replaces, named by when
// that was made, and the five newest of those stay; DataBackup/pills.kvn is the newest. A
// copy refused changes none of them.
TEST_F(StartupTest, BackupsKeepTheFiveCopiesBeforeTheNewest) {
    const QString database = path(QStringLiteral("med/pills.kvn"));
    const QString backup = path(QStringLiteral("DataBackup/pills.kvn"));
    // Seven backups a day apart, each of the database as it was that day.
    for (int day = 1; day <= 7; ++day) {
        ASSERT_TRUE(test::execSql(database, QStringLiteral("DELETE FROM tblDocs; INSERT INTO tblDocs (DocID, DocName) "
                                                           "VALUES ('DR-1', 'day %1');")
                                                .arg(day)));
        responder.clear();
        responder.answer(ui::vbYes);
        OfferBackup();
        ASSERT_EQ(prompts().value(1), backupDone(folder)) << day;
        // The new copy is stamped with that day at 09:30:05. The next backup names the copy it
        // replaces by this time, so day 1's file becomes pills-2024-03-01-093005.kvn when day 2
        // replaces it.
        QFile made(backup);
        ASSERT_TRUE(made.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            made.setFileTime(QDateTime(QDate(2024, 3, day), QTime(9, 30, 5)), QFileDevice::FileModificationTime));
    }
    // After seven backups, the replaced copies are days 1 to 6. Only the five newest stay, listed
    // newest first, so day 1's is gone.
    const QStringList expected = {"pills-2024-03-06-093005.kvn", "pills-2024-03-05-093005.kvn",
                                  "pills-2024-03-04-093005.kvn", "pills-2024-03-03-093005.kvn",
                                  "pills-2024-03-02-093005.kvn"};
    EXPECT_EQ(data::earlierCopies(backup).size(), 5);
    QStringList kept;
    for (const QString& copy : data::earlierCopies(backup)) kept << QFileInfo(copy).fileName();
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(test::queryRows(backup, QStringLiteral("SELECT DocName FROM tblDocs")), (QList<test::Row>{{"day 7"}}));
    for (int i = 0; i < expected.size(); ++i) {
        // expected[i] holds day 6 - i: day 6 first, day 2 last.
        EXPECT_EQ(test::queryRows(path(QStringLiteral("DataBackup/")) + expected[i],
                                  QStringLiteral("SELECT DocName FROM tblDocs")),
                  (QList<test::Row>{{QStringLiteral("day %1").arg(6 - i)}}))
            << expected[i].toStdString();
    }
    // The current copy plus the five earlier ones.
    EXPECT_EQ(QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden).size(), 6);

    // A file of another program in the database's place: refused, and every copy stays.
    QMap<QString, QByteArray> before;
    // Listed without hidden files, while the later listing includes them, so equal maps also show
    // that no hidden file was left.
    for (const QString& name : QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files))
        before[name] = readFile(path(QStringLiteral("DataBackup/")) + name);
    ASSERT_TRUE(QFile::remove(database));
    // A sound database with no Corvane tables, so the offer refuses it.
    ASSERT_TRUE(test::execSql(database, QStringLiteral("CREATE TABLE notes (body TEXT);")));
    responder.clear();
    responder.answer(ui::vbYes);
    OfferBackup();
    EXPECT_TRUE(prompts().value(1).startsWith(QStringLiteral("No copy of your database was made: ")));
    QMap<QString, QByteArray> after;
    for (const QString& name : QDir(path(QStringLiteral("DataBackup"))).entryList(QDir::Files | QDir::Hidden))
        after[name] = readFile(path(QStringLiteral("DataBackup/")) + name);
    EXPECT_EQ(after, before);
}

// Where the folder cannot be made or written, the box gives the real reason.
TEST_F(StartupTest, BackupThatCannotBeWrittenSaysWhy) {
    const QString backupFolder = folder + QStringLiteral("/DataBackup");
    const QString written = QStringLiteral("the copy could not be written");
    // Owner read and search, no write.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    // The backup answered Yes while the folder is read-only; the box after it.
    const auto backupWithReadOnly = [&](const QString& readOnlyFolder) {
        responder.clear();
        responder.answer(ui::vbYes);
        EXPECT_TRUE(QFile::setPermissions(readOnlyFolder, readOnly));
        {
            test::HeldToPermissions held;
            OfferBackup();
        }
        EXPECT_TRUE(QFile::setPermissions(readOnlyFolder, readOnly | QFile::WriteOwner));
        return prompts().value(1).toStdString();
    };

    // A program folder that is read-only: no folder can be made in it.
    EXPECT_EQ(backupWithReadOnly(folder),
              (QStringLiteral("No copy of your database was made: ") + written +
               QStringLiteral(". \r\n\r\nReason: the folder ") + backupFolder +
               QStringLiteral(" could not be made: Permission denied\r\n\r\nThere is no earlier copy in the ") +
               folder + QStringLiteral("/DataBackup folder. "))
                  .toStdString());
    // A refused copy leaves no DataBackup folder behind.
    EXPECT_FALSE(QFileInfo::exists(backupFolder));

    // A backup folder that is read-only: the copy in it is kept.
    ASSERT_TRUE(writeFile(backupFolder + QStringLiteral("/pills.kvn"), "the backup that was there"));
    EXPECT_EQ(backupWithReadOnly(backupFolder),
              backupRefused(folder, written,
                            QStringLiteral("the folder ") + backupFolder +
                                QStringLiteral(" cannot be written: Permission denied"))
                  .toStdString());
    EXPECT_EQ(readFile(backupFolder + QStringLiteral("/pills.kvn")), QByteArray("the backup that was there"));
}

// The Help names the earlier copies as the backup names them, and every link in it leads to
// a section of it.
TEST(Help, NamesTheBackupCopiesAsTheyAreMadeAndEveryLinkLeadsSomewhere) {
    const QString help =
        QString::fromUtf8(readFile(QStringLiteral(CORVANE_SOURCE_DIR "/resources/Help/corvane help.html")));
    // The first backup copy name given in the Help as an example. A file under that name beside
    // pills.kvn must be found as its earlier copy.
    const QRegularExpressionMatch example =
        QRegularExpression(QStringLiteral("<code>(pills-[0-9-]+\\.kvn)</code>")).match(help);
    ASSERT_TRUE(example.hasMatch());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid() && writeFile(dir.filePath(example.captured(1)), "a copy"));
    EXPECT_EQ(data::earlierCopies(dir.filePath(QStringLiteral("pills.kvn"))),
              QStringList{dir.filePath(example.captured(1))});

    QStringList broken;
    // Each in-page link href="#x" needs a matching id="x" somewhere in the Help.
    for (const QRegularExpressionMatch& link :
         QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(help))
        if (!help.contains(QStringLiteral("id=\"") + link.captured(1) + QLatin1Char('"'))) broken << link.captured(1);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char(' ')).toStdString();
}

// ---- Owner profile ----

struct ReminderCase {
    // The owner's Reminder value and whether today's schedule is expected.
    const char* name;
    rt::Variant reminder;
    bool shown;
};

void PrintTo(const ReminderCase& c, std::ostream* os) { *os << c.name; }

class ReminderTest : public StartupTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderTest, OpensTodaysScheduleOnlyForExactlyYes) {
    store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), GetParam().reminder);
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());
    EXPECT_EQ(blnDailyReminder, GetParam().shown);
    EXPECT_EQ(schedulesShown, GetParam().shown ? 1 : 0);
    EXPECT_EQ(strOwnerName, QStringLiteral("Ann Lee"));
    EXPECT_EQ(startup::state(), startup::State::Running);
}

// Only "YES" opens the schedule: lower case, a trailing blank or a null value do not.
INSTANTIATE_TEST_SUITE_P(Cases, ReminderTest,
                         ::testing::Values(ReminderCase{"Yes", rt::Variant(QStringLiteral("YES")), true},
                                           ReminderCase{"SmallLetters", rt::Variant(QStringLiteral("yes")), false},
                                           ReminderCase{"No", rt::Variant(QStringLiteral("NO")), false},
                                           ReminderCase{"WithBlank", rt::Variant(QStringLiteral("YES ")), false},
                                           ReminderCase{"NoValue", rt::Variant(rt::NullValue{}), false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StartupTest, OwnerWithoutNameLeavesTheNameEmpty) {
    store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("YES"));
    (*store->owner)[QStringLiteral("FullName")] = rt::Variant(rt::NullValue{});
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());
    EXPECT_TRUE(strOwnerName.isEmpty());
    EXPECT_TRUE(blnDailyReminder);
}

// Fills the first-use form like a person once it is on the screen, then runs `after`.
class FirstUse : public QObject {
public:
    explicit FirstUse(std::function<void(frmAddOwner*)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        // With this as the context, the connection goes away with the object.
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* form = qobject_cast<frmAddOwner*>(findWindow(QStringLiteral("frmAddOwner")));
            if (!form || !form->isVisible() || busy_) return;
            busy_ = true;
            ++visits;
            act_(form);
            busy_ = false;
        });
        timer_.start();
    }
    int visits = 0;

private:
    QTimer timer_;
    std::function<void(frmAddOwner*)> act_;
    bool busy_ = false;
};

// The seven boxes in order are last name, first name, address, city, state, postal code and email.
// They are typed in mixed case, and the saved row shows them normalised.
void typeOwner(frmAddOwner* form) {
    const char* values[] = {"O'Hara", "Mary", "4 Bay Road", "Halifax", "ns", "b3h 1a1", "Mary@Example.COM"};
    for (int i = 0; i < 7; ++i) QTest::keyClicks(txtBox(form, i), QString::fromLatin1(values[i]));
}

TEST_F(StartupTest, FirstUseAsksForTheOwnerBeforeTheSplash) {
    // With no owner row in the store, this start is a first use.
    store->owner.reset();
    responder.answer(ui::vbNo);  // no backup
    QStringList order;
    // Starts true so the check fails if the form never appears.
    bool mainLoadedAtOwnerForm = true;
    QString splashOwner;
    onClock = [&] {
        auto* splash = qobject_cast<frmSplash*>(findWindow(QStringLiteral("frmSplash")));
        if (splash && splash->isVisible()) {
            if (!order.contains(QStringLiteral("splash"))) order << QStringLiteral("splash");
            splashOwner = splash->lblOwnerName->caption();
        }
    };
    FirstUse user([&](frmAddOwner* form) {
        order << QStringLiteral("owner form");
        mainLoadedAtOwnerForm = mainWindow() != nullptr;
        EXPECT_TRUE(form->isModal());
        EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(form->windowTitle().isEmpty());
        typeOwner(form);
        // Option 0 set, so the saved row has "YES" for the reminder and today's schedule opens.
        optBox(form, 0)->setValue(true);
        QTest::mouseClick(form->cmdSave, Qt::LeftButton);
    });

    EXPECT_FALSE(runMain());

    EXPECT_EQ(order, (QStringList{QStringLiteral("owner form"), QStringLiteral("splash")}));
    EXPECT_FALSE(mainLoadedAtOwnerForm);
    EXPECT_EQ(splashOwner, QStringLiteral("Mary O'Hara"));
    EXPECT_EQ(strOwnerName, QStringLiteral("Mary O'Hara"));
    EXPECT_TRUE(blnDailyReminder);
    EXPECT_EQ(schedulesShown, 1);
    ASSERT_EQ(store->addOwnerCalls.size(), 1u);
    // Saved with the state and postal code in capitals and the email in lower case, the full name
    // as first then last name, then user Cvn-0, "YES" and an empty last field.
    EXPECT_EQ(store->addOwnerCalls[0], (QStringList{"O'Hara", "Mary", "4 Bay Road", "Halifax", "NS", "B3H 1A1",
                                                    "mary@example.com", "Mary O'Hara", "Cvn-0", "YES", ""}));
    EXPECT_EQ(prompts(), (QStringList{kBackupQuestion, QStringLiteral("Owner Information Saved! ")}));
    EXPECT_EQ(startup::state(), startup::State::Running);

    // The saved form stays hidden and goes with the main window, asking nothing.
    QPointer<QWidget> owner = startup::ownerFormLoaded();
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->isVisible());
    mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(owner);
    EXPECT_EQ(responder.boxes().size(), 2u);
}

// A failed owner read is no first use: the owner may be there. The program ends, writing
// nothing, and no owner form is shown.
TEST_F(StartupTest, OwnerReadThatFailsEndsTheProgramWithoutTheOwnerForm) {
    store->ownerReadFails = true;
    responder.answer(ui::vbNo);
    // The form would be hidden if it ever appeared. visits of 0 proves it never did.
    FirstUse user([&](frmAddOwner* form) { form->hide(); });

    EXPECT_TRUE(runMain());

    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(user.visits, 0);
    EXPECT_EQ(startup::ownerFormLoaded(), nullptr);
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(store->addOwnerCalls.empty());
    // LoadOwner is the only call made: nothing is added or written after the failure.
    EXPECT_EQ(store->calls, QStringList{QStringLiteral("LoadOwner")});
    ASSERT_EQ(responder.boxes().size(), 2u);
    const ui::ShownBox& box = responder.boxes()[1];
    // This store object records no reason of its own.
    EXPECT_EQ(box.prompt,
              QStringLiteral("The database cannot be read now. \r\n\r\nReason: the owner profile could not "
                             "be read\r\n\r\nAnother program may be using it, or it may be damaged. If "
                             "closing other programs does not help, refer to the help file for instructions "
                             "on restoring your backup copy. "));
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral(" ERROR - DATABASE CANNOT BE READ"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("error.log"))));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
}

TEST_F(StartupTest, ExitAnsweredNoKeepsTheFormAndItsValues) {
    store->owner.reset();
    responder.answer(ui::vbNo);  // no backup
    // This queued No answers the exit question asked by the Exit button.
    responder.answer(ui::vbNo);  // do not close the program
    QStringList valuesAfterNo;
    bool visibleAfterNo = false;
    FirstUse user([&](frmAddOwner* form) {
        typeOwner(form);
        QTest::mouseClick(form->cmdExit, Qt::LeftButton);
        visibleAfterNo = form->isVisible();
        // The values as typed, not yet normalised, because the form was not saved.
        for (int i = 0; i < 7; ++i) valuesAfterNo << txtBox(form, i)->text();
        // A close sent by the system asks the same question.
        responder.answer(ui::vbNo);
        form->close();
        // Saving at last lets the start-up go on.
        QTest::mouseClick(form->cmdSave, Qt::LeftButton);
    });

    EXPECT_FALSE(runMain());

    EXPECT_TRUE(visibleAfterNo);
    EXPECT_EQ(valuesAfterNo,
              (QStringList{"O'Hara", "Mary", "4 Bay Road", "Halifax", "ns", "b3h 1a1", "Mary@Example.COM"}));
    // The backup question, two exit questions and the saved notice.
    ASSERT_EQ(responder.boxes().size(), 4u);
    const QString question = QStringLiteral(
        "This form must be completed before Corvane can continue! \r\n\r\nDo you want to close the Corvane program "
        "now? ");
    for (int i : {1, 2}) {
        EXPECT_EQ(responder.boxes()[i].prompt, question);
        EXPECT_EQ(responder.boxes()[i].title, QStringLiteral("Continue or Exit"));
        EXPECT_EQ(responder.boxes()[i].icon(), ui::vbQuestion);
        EXPECT_EQ(responder.boxes()[i].buttonSet(), ui::vbYesNo);
        EXPECT_EQ(responder.boxes()[i].defaultButton(), ui::vbDefaultButton2);
    }
    EXPECT_EQ(responder.boxes()[3].prompt, QStringLiteral("Owner Information Saved! "));
    EXPECT_EQ(endProgramCalls, 0);
    EXPECT_EQ(startup::state(), startup::State::Running);
}

TEST_F(StartupTest, ExitAnsweredYesEndsTheProgramWritingNothing) {
    // Death tests in the threadsafe style run the statement in a freshly started copy of this test
    // binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            store->owner.reset();
            setEndProgramExit([this] {
                // The end hook only prints, so the expected stderr shows that no owner row was
                // written and no main window had been loaded when the program ended.
                std::fprintf(stderr, "ended: owner rows written %d, main window %s\n", int(store->addOwnerCalls.size()),
                             mainWindow() ? "loaded" : "absent");
            });
            responder.answer(ui::vbNo);   // no backup
            responder.answer(ui::vbYes);  // close the program
            responder.onShow([](const ui::ShownBox& box) { std::fprintf(stderr, "box: %s\n", qPrintable(box.title)); });
            FirstUse user([&](frmAddOwner* form) {
                typeOwner(form);
                QTest::mouseClick(form->cmdExit, Qt::LeftButton);
            });
            Main();
            std::fprintf(stderr, "start-up went on\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "box: Continue or Exit\nended: owner rows written 0, main window absent");
}

// ---- Refill alarms ----

struct RefillCase {
    // Which refill queries report a match, and the alarm boxes expected in order.
    const char* name;
    bool today, tomorrow;
    QStringList alarms;
};

void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class RefillTest : public StartupTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, SoundsAndTellsOncePerDay) {
    store->refillsToday = GetParam().today;
    store->refillsTomorrow = GetParam().tomorrow;
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());

    QStringList shown = prompts();
    // The first prompt is always the backup question.
    shown.removeFirst();  // the backup question
    EXPECT_EQ(shown, GetParam().alarms);
    // Index 0 is the backup question, so the checks start at 1.
    for (size_t i = 1; i < responder.boxes().size(); ++i) {
        EXPECT_EQ(responder.boxes()[i].title, QStringLiteral("Corvane  Refill Alarm "));
        EXPECT_EQ(responder.boxes()[i].icon(), ui::vbExclamation);
    }
    ASSERT_EQ(sounds.sounds().size(), size_t(GetParam().alarms.size()));
    for (const auto& sound : sounds.sounds()) {
        EXPECT_EQ(sound.path, folder + QStringLiteral("/sounds/drumroll.wav"));
        EXPECT_EQ(sound.flags, uint32_t(ui::SND_ASYNC | ui::SND_NODEFAULT));
    }
    // Both refill queries are made in this order whatever they find.
    EXPECT_EQ(store->calls.filter(QStringLiteral("Refills")),
              (QStringList{QStringLiteral("RefreshRefillsToday"), QStringLiteral("RefreshRefillsTomorrow")}));
    // The shared record set is released once the alarms are done.
    EXPECT_EQ(rsShared, nullptr);
    EXPECT_EQ(startup::state(), startup::State::Running);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefillTest,
                         ::testing::Values(RefillCase{"None", false, false, {}},
                                           RefillCase{"TodayOnly", true, false, {kTodayAlarm}},
                                           RefillCase{"TomorrowOnly", false, true, {kTomorrowAlarm}},
                                           RefillCase{"BothTodayFirst", true, true, {kTodayAlarm, kTomorrowAlarm}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Whether a library whose file name holds the text is in this process.
bool libraryLoaded(const char* name) {
    // Every library mapped into this process appears here with its path, so a plain substring
    // search is enough.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The alarm plays through the real sound system, which the alarm brings in: a start that
// plays nothing never loads it (each test is a process of its own).
TEST_F(StartupTest, AStartWithoutAlarmLeavesTheSoundSystemUnloaded) {
    // An empty player puts the real one back in place of the recorder.
    ui::setSoundPlayer({});  // the real player in place of the recorder
    responder.answer(ui::vbNo);
    EXPECT_FALSE(runMain());
    ASSERT_EQ(startup::state(), startup::State::Running);
    EXPECT_FALSE(libraryLoaded("corvane_sound.so"));
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
}

TEST_F(StartupTest, RefillAlarmPlaysThroughTheSoundSystemItLoads) {
    ui::setSoundPlayer({});
    store->refillsToday = true;
    responder.answer(ui::vbNo);
    // Not loaded before the start, so its loading afterwards comes from the alarm.
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
    EXPECT_FALSE(runMain());
    EXPECT_EQ(prompts().mid(1), QStringList{kTodayAlarm});
    EXPECT_TRUE(libraryLoaded("corvane_sound.so"));
    EXPECT_TRUE(libraryLoaded("libQt6Multimedia"));
    // Ends once the file is read: a process that ends in the middle of that leaves the sound
    // system's memory behind.
    EXPECT_TRUE(QTest::qWaitFor([] { return !ui::soundLoading(); }, 5000));
}

// ---- The start-up error handler ----

struct FailureCase {
    const char* name;
    int32_t number;
    const char* item;  // the error item of the time-stamp line
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, LogsShowsItsBoxAndLeavesNoWindow) {
    const FailureCase& c = GetParam();
    store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("YES"));
    responder.answer(ui::vbNo);
    bool mainLoaded = false;
    // Runs when today's schedule is shown (Reminder is YES), after the main window has loaded, and
    // throws there.
    scheduleStep = [&] {
        mainLoaded = mainWindow() != nullptr;
        throw rt::Error(c.number, QStringLiteral("Method 'Show' of object failed"));
    };

    EXPECT_FALSE(runMain());

    EXPECT_TRUE(mainLoaded);
    EXPECT_EQ(startup::state(), startup::State::Ended);
    ASSERT_EQ(responder.boxes().size(), 2u);
    const ui::ShownBox& box = responder.boxes()[1];
    // Error number, message, module and procedure, separated by CRLF.
    EXPECT_EQ(box.prompt, QStringLiteral("ERROR #") + QString::number(c.number) +
                              QStringLiteral("\r\n\r\nMethod 'Show' of object failed\r\nIn the: ModMain code module\r\n"
                                             "Procedure: SubMain Load Procedure"));
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_EQ(box.title, QStringLiteral("Corvane"));
    EXPECT_EQ(strProcedure, QStringLiteral("SubMain Load Procedure"));

    // Splitting on CRLF gives 10 lines, the last one empty because the entry ends with CRLF.
    const QString frame = QStringLiteral("%---------------------------------------------------%");
    const QString blank = QStringLiteral("%                                                   %");
    const QStringList lines =
        QString::fromLocal8Bit(readFile(path(QStringLiteral("error.log")))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], frame);
    EXPECT_EQ(lines[1], QStringLiteral("               Corvane - Error Log"));
    EXPECT_EQ(lines[2], frame);
    EXPECT_EQ(lines[3], blank);
    // The date, the time with no separator before it, then the error item. The cases show a space
    // after the colon for 5 but not for the negative number.
    const QRegularExpression stamp(QStringLiteral("^3/14/2024\\d{1,2}:\\d\\d:\\d\\d (AM|PM)") +
                                   QRegularExpression::escape(QString::fromLatin1(c.item)) + QStringLiteral("$"));
    EXPECT_TRUE(stamp.match(lines[4]).hasMatch()) << lines[4].toStdString();
    EXPECT_EQ(lines.mid(5),
              (QStringList{"SubMain Load Procedure", "---", "Method 'Show' of object failed", frame, ""}));

    // No window of the program is left, loaded or shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The main window that had loaded is gone too, along with every other program window.
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(programWindows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTest,
                         ::testing::Values(FailureCase{"Positive", 5, "Error: 5"},
                                           FailureCase{"Negative", -2147217900, "Error:-2147217900"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StartupTest, SecondFailureAppendsWithoutHeading) {
    ASSERT_TRUE(startup::appendStartupLogEntry(7, QStringLiteral("Out of memory")));
    ASSERT_TRUE(startup::appendStartupLogEntry(-5, QStringLiteral("Automation error")));
    const QStringList lines =
        QString::fromLocal8Bit(readFile(path(QStringLiteral("error.log")))).split(QStringLiteral("\r\n"));
    // The first entry gives the heading and 9 lines. The second adds a blank line, its stamp,
    // procedure, separator, message and frame, plus the final empty string: 16 in all.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.filter(QStringLiteral("Error Log")).size(), 1);
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("Error: 7")));
    EXPECT_TRUE(lines[10].endsWith(QStringLiteral("Error:-5")));
    EXPECT_EQ(lines[9], QStringLiteral("%                                                   %"));
    EXPECT_EQ(lines.mid(11, 3), (QStringList{"SubMain Load Procedure", "---", "Automation error"}));
}

TEST_F(StartupTest, FileErrorsArePassedOverAndStartUpGoesOn) {
    // Each number in turn is thrown from the schedule step, and start-up goes on as if nothing had
    // happened.
    for (int32_t number : {rt::errFileNotFound, rt::errPathFileAccess}) {
        SCOPED_TRACE(number);
        store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("YES"));
        responder.clear();
        responder.answer(ui::vbNo);
        scheduleStep = [number] { throw rt::Error(number); };
        EXPECT_FALSE(runMain());
        EXPECT_EQ(startup::state(), startup::State::Running);
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_EQ(prompts(), QStringList{kBackupQuestion});
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("error.log"))));
        // The main window is deleted and the state reset, so the second number gets a fresh start.
        delete mainWindow();
        startup::resetForTesting();
    }
}

TEST_F(StartupTest, MainWindowThatCannotLoadEndsTheProgram) {
    responder.answer(ui::vbNo);
    // Creates a window and then throws, so the test checks that the half-made window does not
    // survive the error.
    startup::setMainWindowLoader([]() -> QWidget* {
        auto* window = new QMainWindow();
        window->setObjectName(QStringLiteral("halfLoaded"));
        throw rt::Error(429, QStringLiteral("ActiveX component can't create object"));
    });
    EXPECT_FALSE(runMain());
    // The normal loader is put back right after the start, before any check can stop the test.
    startup::setMainWindowLoader({});
    EXPECT_EQ(startup::state(), startup::State::Ended);
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("ERROR #429\r\n\r\nActiveX component")));
    EXPECT_EQ(findWindow(QStringLiteral("frmSplash")), nullptr);
    EXPECT_EQ(findWindow(QStringLiteral("halfLoaded")), nullptr);
    EXPECT_TRUE(sounds.sounds().empty());
}
