#pragma once
// The stage for whole start-ups in this process: a program folder of its own, a clock
// that moves on by itself, a scripted responder, the record store in memory, recorded
// sounds and program starts, and hooks in place of the process's own ends.
#include "app/frame/backupoffer.h"
#include "app/frame/install.h"
#include "app/frame/modMain.h"
#include "app/frame/refillalarms.h"
#include "app/global.h"
#include "platform/runtime/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"
#include "tests/common/database.h"
#include "tests/common/fakepill.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace scenario {

// Thrown by the emergency exit's final step so that the test gets control back.
struct ProgramEnded {};

inline QDateTime clockStart() { return QDateTime(QDate(2024, 3, 14), QTime(10, 0, 0, 0)); }

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every window of the program that is still there, visible or not.
inline QList<QWidget*> programWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    return windows;
}

inline QWidget* findWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// The desktop's opener while it lives: a program "xdg-open" that ends with the given code,
// or none at all; the system's own out of reach. Programs are started for real meanwhile.
class DesktopOpener {
public:
    explicit DesktopOpener(std::optional<int> exitCode) : path_(qgetenv("PATH")) {
        ui::setLauncher({});
        if (exitCode) {
            const QString opener = bin_.filePath(QStringLiteral("xdg-open"));
            writeFile(opener, QStringLiteral("#!/bin/sh\n: > \"$0.ran\"\nexit %1\n").arg(*exitCode).toUtf8());
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin_.path()));
    }
    ~DesktopOpener() { qputenv("PATH", path_); }
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // Whether the opener was started, and then waits a little for what it may say.
    bool ran() const {
        const bool started =
            QTest::qWaitFor([this] { return QFileInfo::exists(bin_.filePath(QStringLiteral("xdg-open.ran"))); }, 5000);
        QTest::qWait(200);
        return started;
    }

private:
    QTemporaryDir bin_;
    QByteArray path_;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = QDir(dir.path()).canonicalPath();
        setProgramFolderForTesting(folder);
        ui::setProgramFolder(folder);
        const QString resources = QStringLiteral(CORVANE_SOURCE_DIR "/resources");
        for (const char* file : {"images/RX.png", "images/quenmark.ico", "sounds/drumroll.wav", "text/About.rtf"})
            ASSERT_TRUE(writeFile(path(QString::fromLatin1(file)),
                                  readFile(resources + QLatin1Char('/') + QString::fromLatin1(file))));
        ASSERT_TRUE(test::makeDatabase(path(QStringLiteral("med/pills.kvn"))));
        ASSERT_TRUE(test::execSql(path(QStringLiteral("med/pills.kvn")),
                                  QStringLiteral("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', ") + markerSql +
                                      QStringLiteral(");")));

        store = std::make_shared<test::FakeStore>();
        store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("NO"));
        setPillFactory(test::factoryFor(store));

        // Each reading of the clock moves it on a tenth of a second.
        ticks = 0;
        rt::setClock([this] {
            const QDateTime now = clockStart().addMSecs(100 * ticks++);
            if (onClock) onClock();
            return now;
        });
        setEndProgramExit([this] {
            ++endProgramCalls;
            throw ProgramEnded{};
        });
        startup::setInstanceTest([this] { return anotherInstance; });
        startup::setProcessEnd([this] { ++processEnds; });
        startup::setProgramEnd([this] { ++programEnds; });
        startup::setTodaysScheduleShower([this] {
            ++schedulesShown;
            if (scheduleStep) scheduleStep();
        });
        strOwnerName.clear();
        blnDailyReminder = false;
        strProcedure.clear();
        // As main does before the start-up.
        program::install();
    }

    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : programWindows()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup::resetForTesting();
        startup::setInstanceTest({});
        startup::setProcessEnd({});
        startup::setProgramEnd({});
        startup::setTodaysScheduleShower({});
        setEndProgramExit({});
        rsShared.reset();
        objPill.reset();
        setPillFactory({});
        rt::setClock({});
        QDir::setCurrent(QDir::tempPath());
        setProgramFolderForTesting(QString());
        ui::setProgramFolder(QString());
    }

    QString path(const QString& relative) const { return folder + QLatin1Char('/') + relative; }

    // Runs the start-up; true when it came to the emergency exit.
    bool runMain() {
        try {
            Main();
        } catch (const ProgramEnded&) { return true; }
        return false;
    }

    QStringList prompts() const {
        QStringList list;
        for (const ui::ShownBox& box : responder.boxes()) list << box.prompt;
        return list;
    }

    // The one row the database starts with, written as SQL and as it reads back.
    const QString markerSql = QStringLiteral("'the household''s records'");
    const QList<test::Row> markerRows = {{QStringLiteral("the household's records")}};
    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<test::FakeStore> store;
    ui::ScriptedResponder responder;
    ui::SoundRecorder sounds;
    ui::LaunchRecorder launches;
    int ticks = 0;
    std::function<void()> onClock;
    bool anotherInstance = false;
    int processEnds = 0;
    int programEnds = 0;
    int endProgramCalls = 0;
    int schedulesShown = 0;
    std::function<void()> scheduleStep;
};

}  // namespace scenario
