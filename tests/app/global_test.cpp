// The shared module: recordset release, trimming, pausing, the emergency exit and
// reading a text from the registry stand-in.
#include "app/global.h"
#include "platform/data/recordset.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/ui/combobox.h"
#include "platform/ui/frame.h"
#include "platform/ui/pointer.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/textbox.h"
#include "tests/common/fakepill.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Paths written with backslashes come out with slashes under the program folder: "/opt/corvane"
// with "images\quenmark.ico" gives "/opt/corvane/images/quenmark.ico". An empty test folder puts
// the real folder back, and that folder has no trailing slash.
TEST(SharedModule, CaptionAndPaths) {
    EXPECT_EQ(formCaption(), QStringLiteral("Corvane  -  7.0.2"));
    EXPECT_EQ(versionText(), QStringLiteral("7.0.2"));
    setProgramFolderForTesting(QStringLiteral("/opt/corvane"));
    EXPECT_EQ(programPath(QStringLiteral("images\\quenmark.ico")), QStringLiteral("/opt/corvane/images/quenmark.ico"));
    EXPECT_EQ(programPath(QStringLiteral("Help\\corvane help.chm")),
              QStringLiteral("/opt/corvane/Help/corvane help.chm"));
    setProgramFolderForTesting(QString());
    EXPECT_FALSE(programFolder().endsWith(QLatin1Char('/')));
}

// Three starting states are tried, and each ends with rsShared null and no throw: nothing held, an
// open recordset, and one already closed.
TEST(SharedModule, CloseSharedRecordsetReleasesAndNeverFails) {
    rsShared.reset();
    EXPECT_NO_THROW(CloseSharedRecordset());
    EXPECT_EQ(rsShared, nullptr);

    auto open = data::Recordset::create({QStringLiteral("ID")}, {{rt::Variant(QStringLiteral("M-1"))}});
    rsShared = open;
    CloseSharedRecordset();
    EXPECT_EQ(rsShared, nullptr);
    // The test keeps its own reference, so this shows the recordset was closed and not merely let
    // go.
    EXPECT_FALSE(open->isOpen());

    auto closed = data::Recordset::create({QStringLiteral("ID")}, {});
    closed->close();
    rsShared = closed;
    EXPECT_NO_THROW(CloseSharedRecordset());
    EXPECT_EQ(rsShared, nullptr);
}

// Each newPill asks the factory for a fresh object (two calls give two creations), and a failed
// creation reaches the caller as an rt::Error carrying the factory's number.
TEST(SharedModule, NewPillReplacesTheObjectAndReportsCreationFailure) {
    test::FakePillFactory factory;
    newPill();
    pills::_Pill* first = objPill.get();
    ASSERT_NE(first, nullptr);
    newPill();
    EXPECT_NE(objPill.get(), nullptr);
    EXPECT_EQ(factory.created, 2);

    factory.failNext = 1;
    factory.failNumber = rt::errNoInterface;
    try {
        newPill();
        FAIL() << "creation failure not raised";
    } catch (const rt::Error& e) { EXPECT_EQ(e.number(), rt::errNoInterface); }
}

// Only spaces count as blanks, so a leading tab stays. Hidden, locked and framed text boxes are
// trimmed as well, but combo boxes never are; in rich text boxes a newline at either end also
// stays.
TEST(SharedModule, TrimTextControlsTrimsBlanksOfTextAndNotesBoxesOnly) {
    struct Case {
        QString text;
        QString expected;
    };
    // Each case runs on a new form; "   " becomes empty text, and double spaces inside the text
    // are kept.
    const std::vector<Case> lineCases = {
        {QStringLiteral("  word "), QStringLiteral("word")},
        {QStringLiteral("\tword "), QStringLiteral("\tword")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("two  words"), QStringLiteral("two  words")},
        {QString(), QString()},
    };
    // " note\n" gives "note\n": the space goes but the newline does not.
    const std::vector<Case> noteCases = {
        {QStringLiteral("  note  "), QStringLiteral("note")},
        {QStringLiteral(" note\n"), QStringLiteral("note\n")},
        {QStringLiteral("\n note "), QStringLiteral("\n note")},
    };
    for (const Case& c : lineCases) {
        QWidget form;
        auto* box = new ui::TextBox(&form);
        auto* hidden = new ui::TextBox(&form);
        auto* locked = new ui::TextBox(&form);
        hidden->hide();
        locked->setLocked(true);
        auto* frame = new ui::Frame(QString(), &form);
        auto* inner = new ui::TextBox(frame);  // boxes inside a frame belong to the form too
        auto* combo = new ui::ComboBox(ui::ComboBox::vbComboDropdown, &form);
        for (ui::TextBox* b : {box, hidden, locked, inner}) b->setText(c.text);
        combo->setText(QStringLiteral("  kept  "));
        TrimTextControls(&form);
        for (ui::TextBox* b : {box, hidden, locked, inner}) EXPECT_EQ(b->text(), c.expected) << c.text.toStdString();
        EXPECT_EQ(combo->text(), QStringLiteral("  kept  "));
    }
    for (const Case& c : noteCases) {
        QWidget form;
        auto* notes = new ui::RichTextBox(&form);
        notes->setText(c.text);
        TrimTextControls(&form);
        EXPECT_EQ(notes->text(), c.expected) << c.text.toStdString();
    }
    // A null form does nothing.
    EXPECT_NO_THROW(TrimTextControls(nullptr));
}

// A clock that moves on by a step each time it is read.
struct SteppingClock {
    // The reading returned next. Each read moves it on by stepMs milliseconds, so a loop that
    // polls the clock ends without any real waiting.
    QDateTime now;
    int stepMs = 1;
    QDateTime read() {
        const QDateTime t = now;
        now = now.addMSecs(stepMs);
        return t;
    }
};

// The wait ends at the first reading whose whole second is more than seconds past the starting
// one. From 10:00:00.500 with 2 it ends at 10:00:03.000, and from 23:59:59.999 with 0 it ends at
// midnight, across the change of day.
TEST(SharedModule, PauseWaitsUntilTheSecondChangesPastTheArgument) {
    struct Case {
        QTime start;
        int16_t seconds;
        QTime endsAt;  // the first reading that ended the wait
    };
    const std::vector<Case> cases = {
        {QTime(10, 0, 0, 900), 0, QTime(10, 0, 1, 0)},  {QTime(10, 0, 1, 0), 0, QTime(10, 0, 2, 0)},
        {QTime(10, 0, 0, 0), 0, QTime(10, 0, 1, 0)},    {QTime(10, 0, 0, 500), 2, QTime(10, 0, 3, 0)},
        {QTime(23, 59, 59, 999), 0, QTime(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SteppingClock clock{QDateTime(QDate(2024, 3, 4), c.start)};
        QDateTime lastRead;
        // Pause reads the time through this function, and lastRead keeps the reading that ended
        // the wait; an empty function is set back afterwards.
        rt::setClock([&] {
            lastRead = clock.read();
            return lastRead;
        });
        EXPECT_TRUE(Pause(c.seconds));
        rt::setClock({});
        EXPECT_EQ(lastRead.time(), c.endsAt) << c.start.toString("hh:mm:ss.zzz").toStdString();
    }
}

// Pause starts 10 ms before the second changes and reads in 1 ms steps, and the queued call must
// still run during that wait.
TEST(SharedModule, PauseKeepsWindowEventsRunning) {
    SteppingClock clock{QDateTime(QDate(2024, 3, 4), QTime(10, 0, 0, 990))};
    rt::setClock([&] { return clock.read(); });
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    Pause(0);
    rt::setClock({});
    EXPECT_TRUE(ran);
}

// Thrown by the exit step so that EndProgram hands control back to the test instead of ending the
// process.
struct ProgramEnded {};

// The steps run in the order files, reports, exit, and error 75 from the files step does not stop
// the rest. Before exiting, the data object is released, the pointer is set back to default and
// the current folder becomes the program folder.
TEST(SharedModule, EndProgramRunsItsStepsInOrderAndEndsEvenWithNothingCreated) {
    QTemporaryDir folder;
    setProgramFolderForTesting(folder.path());
    const QString before = QDir::currentPath();
    QStringList order;
    auto endWith = [&order] {
        setOpenFilesCloser([&order] {
            order << "files";
            throw rt::Error(75);
        });
        setReportEnvironmentReleaser([&order] { order << "reports"; });
        setEndProgramExit([&order] {
            order << "exit";
            throw ProgramEnded{};
        });
    };

    {
        test::FakePillFactory factory;
        newPill();
        ASSERT_TRUE(objPill);
        ui::setScreenPointer(ui::vbHourglass);
        endWith();
        EXPECT_THROW(EndProgram(), ProgramEnded);
        EXPECT_EQ(order, QStringList({"files", "reports", "exit"}));
        EXPECT_FALSE(objPill);
        EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
        // Compared in canonical form because the temporary path and the current path can name the
        // same folder in different forms.
        EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(folder.path()).canonicalPath());
    }

    // Neither the data object nor the report environment exists.
    order.clear();
    // With no data object and no closer or releaser set, only the exit step runs.
    objPill.reset();
    setOpenFilesCloser({});
    setReportEnvironmentReleaser({});
    setEndProgramExit([&order] {
        order << "exit";
        throw ProgramEnded{};
    });
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_EQ(order, QStringList({"exit"}));

    // The hooks and the folder are put back so that later tests start from the defaults.
    setEndProgramExit({});
    setProgramFolderForTesting(QString());
    QDir::setCurrent(before);
}

// A window that tells when it is closed or destroyed.
class Noisy : public QWidget {
protected:
    // Output containing "window" would show that the program closed or destroyed windows before
    // ending.
    void closeEvent(QCloseEvent*) override { std::fputs("window closed\n", stderr); }
};

// With the real exit step, EndProgram ends the process with code 0 before any close event,
// destroyed signal or queued call runs.
TEST(SharedModuleDeathTest, EndProgramEndsTheProcessWithoutFurtherWindowEvents) {
    EXPECT_EXIT(
        {
            auto* w = new Noisy;
            w->show();
            QObject::connect(w, &QObject::destroyed, [] { std::fputs("window destroyed\n", stderr); });
            QMetaObject::invokeMethod(
                qApp, [] { std::fputs("event ran\n", stderr); }, Qt::QueuedConnection);
            objPill.reset();
            std::fputs("ending\n", stderr);
            EndProgram();
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("ending"), ::testing::Not(::testing::HasSubstr("window")),
                         ::testing::Not(::testing::HasSubstr("event ran"))));
}

// Each test reads and writes a registry file in its own temporary folder, and the path is cleared
// again in TearDown.
class RegistryRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        reg::setStorePath(dir_.filePath(QStringLiteral("registry.json")));
    }
    void TearDown() override { reg::setStorePath(QString()); }
    // Reads from HKEY_CLASSES_ROOT as the About window does (also the current user flag).
    static QString readRoot(const QString& key, const QString& name, int16_t backslash = 0) {
        return ReadRegistryString(key, name, -1, 0, -1, 0, 0, 0, 0, backslash);
    }
    QTemporaryDir dir_;
};

// Flags are tried in the order classes root, current config, current user, dyn data, local
// machine, performance data, users. Any nonzero value counts, 1 and 5 as well as -1: {0, 0, 5, 0,
// -1, 0, 0} gives the current user, and all zeros give 0.
TEST_F(RegistryRead, SelectRegistryHiveTakesTheFirstFlagSet) {
    struct Case {
        std::array<int16_t, 7> flags;
        uint32_t hive;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0, 0, 0}, 0u},
        {{-1, 0, -1, 0, 0, 0, 0}, reg::HKEY_CLASSES_ROOT},
        {{0, 1, -1, 0, 0, 0, 0}, reg::HKEY_CURRENT_CONFIG},
        {{0, 0, 5, 0, -1, 0, 0}, reg::HKEY_CURRENT_USER},
        {{0, 0, 0, -1, -1, 0, 0}, reg::HKEY_DYN_DATA},
        {{0, 0, 0, 0, -1, -1, -1}, reg::HKEY_LOCAL_MACHINE},
        {{0, 0, 0, 0, 0, -1, -1}, reg::HKEY_PERFORMANCE_DATA},
        {{0, 0, 0, 0, 0, 0, -1}, reg::HKEY_USERS},
    };
    for (const Case& c : cases) {
        const auto& f = c.flags;
        EXPECT_EQ(SelectRegistryHive(f[0], f[1], f[2], f[3], f[4], f[5], f[6]), c.hive);
    }
}

TEST_F(RegistryRead, ValuesAreReadWholeTrimmedAndWithinTheBuffer) {
    const QString key = QStringLiteral("htmlfile\\shell\\open\\command");
    struct Case {
        QString stored;
        int16_t backslash;
        QString expected;
    };
    // Values up to 254 characters are read whole and trimmed, while 255 or more give empty text. A
    // nonzero backslash argument adds one trailing backslash where none is present, and never adds
    // one to empty text.
    const std::vector<Case> cases = {
        {QStringLiteral("firefox %1"), 0, QStringLiteral("firefox %1")},
        {QStringLiteral("  firefox  "), 0, QStringLiteral("firefox")},
        {QString(254, QLatin1Char('x')), 0, QString(254, QLatin1Char('x'))},
        {QString(255, QLatin1Char('x')), 0, QString()},
        {QString(300, QLatin1Char('x')), 0, QString()},
        {QString(), 0, QString()},
        {QString(), -1, QString()},
        {QStringLiteral("C:\\Program Files"), -1, QStringLiteral("C:\\Program Files\\")},
        {QStringLiteral("C:\\Program Files\\"), -1, QStringLiteral("C:\\Program Files\\")},
        {QStringLiteral("C:\\Program Files\\ "), 1, QStringLiteral("C:\\Program Files\\")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, key, QString(), c.stored));
        EXPECT_EQ(readRoot(key, QString(), c.backslash), c.expected)
            << c.stored.left(20).toStdString() << " (" << c.stored.size() << ")";
    }
}

// Each way a read can fail gives empty text rather than an error.
TEST_F(RegistryRead, EveryFailureGivesEmptyText) {
    const QString key = QStringLiteral("htmlfile\\shell\\open\\command");
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, key, QString(), QStringLiteral("browser")));
    ASSERT_TRUE(reg::writeValue(reg::HKEY_CURRENT_USER, key, QString(), QStringLiteral("other")));
    // No hive flag at all.
    EXPECT_EQ(ReadRegistryString(key, QString(), 0, 0, 0, 0, 0, 0, 0, -1), QString());
    // A key or a value that is not there.
    EXPECT_EQ(readRoot(QStringLiteral("nofile\\shell"), QString()), QString());
    EXPECT_EQ(readRoot(key, QStringLiteral("Missing"), -1), QString());
    // The first flag wins: the classes root, not the current user.
    EXPECT_EQ(readRoot(key, QString()), QStringLiteral("browser"));
    // With only the current user flag set, the other hive is read.
    EXPECT_EQ(ReadRegistryString(key, QString(), 0, 0, -1, 0, 0, 0, 0, 0), QStringLiteral("other"));
}

}  // namespace
