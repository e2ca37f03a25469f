// Whole start-ups with the real registration tool and the real record store library, each
// program folder a copy of the built one, on a registry file of the test's own.
#include "app/frame/frmAddOwner.h"
#include "platform/registry/registry.h"
#include "scenario.h"
#include "tests/common/controls.h"
#include "tests/common/database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <unistd.h>

using namespace test::controls;

using namespace scenario;

namespace {

// The built program folder; layOut links or copies every library and the registration tool from
// here into each program folder.
const QString kBuilt = QStringLiteral(CORVANE_PROGRAM_DIR);

// What one startIn reports, captured before its main window is closed: the start-up state after
// Main, the owner name read, how many first-use forms were filled in, and the prompt of every box
// shown, in order.
struct Start {
    startup::State state;
    QString owner;   // strOwnerName when start-up had ended
    // Counted by startIn's timer, once for each visible form not yet saved.
    int ownerForms;  // first-use forms shown
    QStringList prompts;
};

class OwnRegistration : public StartupTest {
protected:
    // The base SetUp runs first and installs the fake store factory. Clearing the launcher and the
    // factory afterwards puts the real registration tool and the real record store back for these
    // tests. The store path then points at this test's own registry file before any start can read
    // or write it.
    void SetUp() override {
        StartupTest::SetUp();
        ui::setLauncher({});  // the registration tool really runs
        setPillFactory({});   // and the record store is created through the registry
        // A fatal failure here makes gtest skip the test body, so no test runs on a half-built
        // stage.
        ASSERT_TRUE(registryDir.isValid() && secondDir.isValid());
        registry = registryDir.filePath(QStringLiteral("registry.json"));
        reg::setStorePath(registry);
        // Canonical like the base's folder, so the paths compared with registeredLibrary match
        // even where the temporary folder is reached through a link.
        second = QDir(secondDir.path()).canonicalPath();
        // folder already has the resources and the marked database from the base SetUp, and layOut
        // keeps those. second gets a fresh database and fresh resources.
        layOut(folder);
        layOut(second);
    }

    void TearDown() override {
        StartupTest::TearDown();
        // Cleared after the base TearDown so the next test starts on the default registry
        // location.
        reg::setStorePath(QString());
    }

    // A program folder like the built one: the registration tool, the libraries and a fresh
    // database. The record store library is a copy, a file of the folder's own, as an
    // installation has; the rest may share the built files.
    static void layOut(const QString& dir) {
        // Every shared library and the registration tool of the built folder.
        for (const QString& name :
             QDir(kBuilt).entryList({QStringLiteral("*.so"), QStringLiteral("regsvr32")}, QDir::Files)) {
            const QString from = kBuilt + QLatin1Char('/') + name;
            const QString to = dir + QLatin1Char('/') + name;
            // pills.so is never hard-linked, so each folder has a file of its own with its own
            // path to register. The && skips the link attempt for it. For any other name, a failed
            // link (for example across file systems) falls back to a copy.
            const bool shared = name != QStringLiteral("pills.so") &&
                                ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
            if (!shared) { ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString(); }
        }
        // Made only when absent, so folder keeps the database with its marker row and second gets
        // an empty one, which means first use there.
        if (!QFileInfo::exists(dir + QStringLiteral("/med/pills.kvn"))) {
            ASSERT_TRUE(test::makeDatabase(dir + QStringLiteral("/med/pills.kvn")));
        }
        for (const char* file : {"images/RX.png", "images/quenmark.ico", "sounds/drumroll.wav"}) {
            const QString to = dir + QLatin1Char('/') + QString::fromLatin1(file);
            if (!QFileInfo::exists(to)) {
                ASSERT_TRUE(writeFile(
                    to, readFile(QStringLiteral(CORVANE_SOURCE_DIR "/resources/") + QString::fromLatin1(file))));
            }
        }
    }

    // One start of the program in programFolder as a person makes it: no backup; at first use the
    // owner form filled in with the last name given and saved. The main window is closed again.
    Start startIn(const QString& programFolder, const QString& lastName) {
        // Both folder settings point at programFolder, and the start-up state is reset so that a
        // second start in one test begins as a new program would.
        setProgramFolderForTesting(programFolder);
        ui::setProgramFolder(programFolder);
        startup::resetForTesting();
        // Cleared so the result shows only what this start read.
        strOwnerName.clear();
        responder.clear();
        // The first box, the backup question, is answered No.
        responder.answer(ui::vbNo);
        int forms = 0;
        // Polls every 5 ms. It can fire only while Main spins an event loop, which includes the
        // first-use form's loop.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* form = qobject_cast<frmAddOwner*>(findWindow(QStringLiteral("frmAddOwner")));
            // Skips when there is no form, it is hidden, or it has been saved, so each form is
            // filled in only once. forms counts these fills.
            if (!form || !form->isVisible() || form->saved()) return;
            ++forms;
            // Boxes 0 to 3 get the last name, the first name, the address and the city. The tests
            // read the owner back as first name then last name, so "Ash" gives "Kim Ash".
            const QString values[] = {lastName, QStringLiteral("Kim"), QStringLiteral("1 Elm St"),
                                      QStringLiteral("Truro")};
            for (int i = 0; i < 4; ++i) QTest::keyClicks(txtBox(form, i), values[i]);
            QTest::keyClicks(txtBox(form, 4), QStringLiteral("NS"));
            QTest::mouseClick(form->cmdSave, Qt::LeftButton);
        });
        timer.start();
        runMain();
        timer.stop();
        // Captured before the close below, because closing the main window ends the program and
        // changes the state.
        Start result{startup::state(), strOwnerName, forms, prompts()};
        if (QWidget* window = startup::mainWindowLoaded()) window->close();
        // Deleting the closed windows now keeps them from being found by the next start. Dropping
        // objPill makes the next start create its record store again through the registry, for its
        // own folder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        objPill.reset();
        return result;
    }

    // The owner rows of the folder's database, then its owner's user rows.
    static QStringList owners(const QString& dir) {
        const QString database = dir + QStringLiteral("/med/pills.kvn");
        QStringList names;
        for (const test::Row& row :
             test::queryRows(database, QStringLiteral("SELECT FullName FROM tblOwner ORDER BY rowid")))
            names << row.value(0);
        for (const test::Row& row : test::queryRows(
                 database, QStringLiteral("SELECT FullName FROM tblUsers WHERE UserID = 'Cvn-0' ORDER BY ID")))
            names << QStringLiteral("user ") + row.value(0);
        return names;
    }

    // The library path registered for the record store's class, or an empty string when nothing is
    // registered there.
    static QString registeredLibrary() {
        return reg::readValue(reg::HKEY_CLASSES_ROOT,
                              QStringLiteral("CLSID\\{4CE4C3EE-433A-434D-8154-FC47681EDB93}\\InprocServer32"),
                              QString())
            .value_or(QString());
    }

    // Holds registry.json. Both temporary folders go away with the fixture.
    QTemporaryDir registryDir;
    QTemporaryDir secondDir;
    QString registry;
    QString second;
};

}  // namespace

TEST_F(OwnRegistration, FirstStartOnAFreshRegistryReachesTheMainWindow) {
    // There is no registry file at all before the first start.
    ASSERT_FALSE(QFileInfo::exists(registry));
    const Start start = startIn(folder, QStringLiteral("Ash"));
    EXPECT_EQ(start.state, startup::State::Running) << start.prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(start.ownerForms, 1);
    EXPECT_EQ(start.owner, QStringLiteral("Kim Ash"));
    EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
    EXPECT_EQ(owners(folder), (QStringList{"Kim Ash", "user Kim Ash"}));
    // No error.log means the start-up logged no error.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("error.log"))));
}

TEST_F(OwnRegistration, TwoProgramFoldersStartedInTurnEachUseOnlyTheirOwnDatabase) {
    const Start firstA = startIn(folder, QStringLiteral("Ash"));
    const Start firstB = startIn(second, QStringLiteral("Birch"));
    // Each start registers its own folder's library over the one before, so the registry now names
    // second's copy.
    EXPECT_EQ(registeredLibrary(), second + QStringLiteral("/pills.so"));
    // "Never" would show in the owner if a form were filled in again. The owners expected below
    // prove that each folder kept reading its own database.
    const Start againA = startIn(folder, QStringLiteral("Never"));
    const Start againB = startIn(second, QStringLiteral("Never"));

    for (const Start* s : {&firstA, &firstB, &againA, &againB})
        EXPECT_EQ(s->state, startup::State::Running) << s->prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(firstA.ownerForms, 1);
    EXPECT_EQ(firstB.ownerForms, 1);  // its own empty database: first use there too
    EXPECT_EQ(againA.ownerForms, 0);
    EXPECT_EQ(againB.ownerForms, 0);
    EXPECT_EQ(againA.owner, QStringLiteral("Kim Ash"));
    EXPECT_EQ(againB.owner, QStringLiteral("Kim Birch"));
    EXPECT_EQ(owners(folder), (QStringList{"Kim Ash", "user Kim Ash"}));
    EXPECT_EQ(owners(second), (QStringList{"Kim Birch", "user Kim Birch"}));
}

TEST_F(OwnRegistration, WithoutItsOwnRegistrationAStartNeverUsesAnotherFoldersLibrary) {
    ASSERT_EQ(startIn(second, QStringLiteral("Birch")).state, startup::State::Running);
    // regsvr32 in folder is a hard link, so removing it drops only this name and leaves the built
    // and second copies working.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("regsvr32"))));  // this folder cannot register itself

    const Start start = startIn(folder, QStringLiteral("Ash"));

    // With the registry still naming second's library, the start ends with error 429 rather than
    // loading that library.
    EXPECT_EQ(start.state, startup::State::Ended);
    EXPECT_EQ(start.ownerForms, 0);
    ASSERT_FALSE(start.prompts.isEmpty());
    EXPECT_TRUE(
        start.prompts.last().startsWith(QStringLiteral("ERROR #429\r\n\r\nActiveX component can't create object")))
        << start.prompts.last().toStdString();
    // folder's database stays empty and second's is untouched.
    EXPECT_TRUE(owners(folder).isEmpty());
    EXPECT_EQ(owners(second), (QStringList{"Kim Birch", "user Kim Birch"}));
    EXPECT_EQ(registeredLibrary(), second + QStringLiteral("/pills.so"));
}

TEST_F(OwnRegistration, ARegistryOfRandomBytesIsKeptAsideAndTheStartGoesThrough) {
    QByteArray noise(4096, '\0');
    // Fixed bytes, the same on every run, so the file kept aside can be compared byte for byte.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    ASSERT_TRUE(writeFile(registry, noise));

    const Start start = startIn(folder, QStringLiteral("Ash"));

    EXPECT_EQ(start.state, startup::State::Running) << start.prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
    // The damaged file is renamed with a suffix. There is exactly one such file and it holds the
    // very bytes written.
    const QStringList aside =
        QDir(registryDir.path()).entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(registryDir.filePath(aside[0])), noise);
}

TEST_F(OwnRegistration, TheSilentRegistrationOfEveryStartLoadsNoWindowSystem) {
    ASSERT_EQ(startIn(folder, QStringLiteral("Ash")).state, startup::State::Running);
    // Started as start-up starts it, once registered and once more over a registration
    // that is already right; the loader names every library it loads.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LD_DEBUG=files makes the dynamic loader write each library it loads to standard error as
        // "file=<path>".
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        tool.setProcessEnvironment(env);
        tool.setWorkingDirectory(folder);
        // The same program and arguments that start-up launches, run from the program folder.
        tool.start(path(QStringLiteral("regsvr32")), {QStringLiteral("/s"), QStringLiteral("pills.dll")});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0);
        const QString loaded = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_TRUE(loaded.contains(QStringLiteral("file=") + path(QStringLiteral("pills.so"))))
            << loaded.toStdString();
        // The pattern matches any loaded path that contains the name, so versioned file names are
        // caught too.
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "corvane_boxes", "libcorvane_msgbox"})
            EXPECT_FALSE(
                loaded.contains(QRegularExpression(QStringLiteral("file=\\S*") + QString::fromLatin1(library))))
                << library;
        EXPECT_EQ(registeredLibrary(), folder + QStringLiteral("/pills.so"));
    }
}

// A registry that cannot be written leaves the record store unregistered: the start ends
// with the start-up's error box and log entry, which say which file and why.
TEST_F(OwnRegistration, ARegistryThatCannotBeWrittenEndsTheStartSayingWhichFileAndWhy) {
    // In the second case, a plain file sits where the registry's folder should be.
    const QString file = registryDir.filePath(QStringLiteral("file"));
    const struct {
        const char* what;
        QString store;
        std::function<bool()> arrange;
        QString problem;
    } cases[] = {
        {"a folder in the registry file's place", registry, [&] { return QDir().mkpath(registry); },
         QStringLiteral("the registry file ") + registry + QStringLiteral(" is a folder")},
        {"a file in its folder's place", file + QStringLiteral("/registry.json"), [&] { return writeFile(file, "x"); },
         QStringLiteral("the folder ") + file +
             QStringLiteral(" of the registry file cannot be made: Not a directory")},
    };
    // The cases share registryDir: the first turns registry.json into a folder, and the second
    // writes "file" beside it, so neither case disturbs the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.arrange());
        // The store path is switched before the start, so registration tries the path arranged for
        // this case.
        reg::setStorePath(c.store);
        // Removed so that the check below sees only this start's log entry.
        QFile::remove(path(QStringLiteral("error.log")));

        const Start start = startIn(folder, QStringLiteral("Ash"));

        EXPECT_EQ(start.state, startup::State::Ended);
        EXPECT_EQ(start.ownerForms, 0);
        // The expected text appears both in the error box, framed with the error number and
        // procedure, and in error.log.
        const QString description =
            QStringLiteral("The record store cannot be registered: ") + c.problem + QStringLiteral(". ");
        ASSERT_FALSE(start.prompts.isEmpty());
        EXPECT_EQ(start.prompts.last().toStdString(),
                  (QStringLiteral("ERROR #429\r\n\r\n") + description +
                   QStringLiteral("\r\nIn the: ModMain code module\r\nProcedure: SubMain Load Procedure"))
                      .toStdString());
        EXPECT_TRUE(QString::fromLocal8Bit(readFile(path(QStringLiteral("error.log")))).contains(description));
        EXPECT_TRUE(owners(folder).isEmpty());
    }
}
