// Start-up to the main window: the program's own start-up sequence (Main), from the
// single-instance test to the main window shown and painted, over a program folder of its
// own (a copy of the built one, its record store registered and created through the
// registry as the program does it, the registration tool started at every start).
// Taken out: the splash's wait (a clock that moves on a tenth of a second at every
// reading, as the start-up tests have it) and the boxes (answered at once: no backup).
// The owner has no daily pop-up, and no refill is due.
//
//   startup_bench                          BM_Startup/0 (only the owner) and BM_Startup/10000
//                                          (10,000 rows in each table), in this process
//   startup_bench --prepare=DIR --rows=N   lays out a program folder for the next two
//   startup_bench --once=DIR               one start-up in a process of its own, then ends:
//                                          time it from outside (/usr/bin/time) for the whole
//                                          process from exec to the main window
//   startup_bench --exit-at-main           ends as soon as main() is reached: what loading the
//                                          program's libraries costs
//
// Run it headless: QT_QPA_PLATFORM=offscreen.
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "app/forms.h"
#include "app/global.h"
#include "app/frame/install.h"
#include "app/frame/modMain.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const QString kBuilt = QStringLiteral(CORVANE_PROGRAM_DIR);

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench database: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
}

// The owner (no daily pop-up) and rows in every other table; no refill is due on the
// bench's day (14 March 2024) or the next.
void buildDatabase(const QString& folder, int rows) {
    sqlite3* db = bench::newDatabase(folder);
    exec(db, "INSERT INTO tblOwner (OwnerID, LName, FName, FullName, Reminder) "
             "VALUES ('Cvn-0', 'Lee', 'Ann', 'Ann Lee', 'NO');"
             "INSERT INTO tblUsers (UserID, LName, FName, FullName) VALUES ('Cvn-0', 'Lee', 'Ann', 'Ann Lee');");
    if (rows > 0) {
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(rows) + ") ";
        const std::string due = "julianday('2027-01-01') + i % 300";
        exec(db, n + "INSERT INTO tblUsers (UserID, LName, FName, FullName) "
                     "SELECT 'User-' || i, 'Name' || i, 'Given', 'Given Name' || i FROM n;");
        exec(db, n + "INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                     "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) SELECT 'M-' || i, "
                     "'Medication ' || (i * 7919 % 10007), 'RX-' || i, 'Tablet', 1, 'Daily', 'DR-' || i, "
                     "'Pharmacy ' || (i % 30), 'Dr. ' || i, 2, 12.5, " + due + ", 'Given Name' || i, 'User-' || i, "
                     "'Take with water' FROM n;");
        exec(db, n + "INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty, Sun, Mon, AM8, PM8, "
                     "DocName, Pharmacy, RefillDate, DocID, UserID, PillID, PillName) SELECT 'D-' || i, "
                     "'Given Name' || i, 'Medication ' || i, 'Tablet', 'Daily', 1, 'YES', 'NO', 'YES', 'NO', "
                     "'Dr. ' || i, 'Pharmacy ' || (i % 30), " + due + ", 'DR-' || i, 'User-' || i, 'M-' || i, "
                     "'Medication ' || i FROM n;");
        exec(db, n + "INSERT INTO tblDocs (DocID, DocName, ClinicName, City, Phone1) "
                     "SELECT 'DR-' || i, 'Dr. ' || i, 'Clinic ' || (i % 40), 'Halifax', '902-555-0100' FROM n;");
        exec(db, n + "INSERT INTO tblAppts (ApptID, DocName, DocID, ApptDate, ApptTime, UserName, UserID) "
                     "SELECT 'A-' || i, 'Dr. ' || i, 'DR-' || i, " + due + ", '10:30 AM', 'Given Name' || i, "
                     "'User-' || i FROM n;");
    }
    bench::closeDatabase(db);
}

QString registryOf(const QString& dir) { return dir + QStringLiteral("/registry.json"); }

// A program folder like the built one: the libraries (linked), a record store library and
// registration tool of its own, the files the program shows, a database, and the record
// store registered to it in a registry file of the folder's own.
bool layOut(const QString& dir, int rows) {
    QDir().mkpath(dir);
    for (const QString& name : QDir(kBuilt).entryList(QDir::Files)) {
        const QString from = kBuilt + QLatin1Char('/') + name, to = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(to) || name == QStringLiteral("error.log")) continue;
        const bool own = name == QStringLiteral("pills.so") || name == QStringLiteral("regsvr32");
        if (own || ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            if (!QFile::copy(from, to)) return false;
    }
    for (const char* folder : {"images", "sounds", "Help", "text"}) {
        const QString from = kBuilt + QLatin1Char('/') + QString::fromLatin1(folder);
        const QString to = dir + QLatin1Char('/') + QString::fromLatin1(folder);
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
    QFile::remove(dir + QStringLiteral("/med/pills.kvn"));
    buildDatabase(dir, rows);
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_REGISTRY"), registryOf(dir));
    tool.setProcessEnvironment(env);
    tool.start(dir + QStringLiteral("/regsvr32"), {QStringLiteral("/s"), QStringLiteral("pills.dll")});
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

// What start-up needs of the process: the folder, its registry, the clock, the answers.
class Stage {
public:
    explicit Stage(const QString& dir) : dir_(dir) {
        setProgramFolderForTesting(dir);
        ui::setProgramFolder(dir);
        reg::setStorePath(registryOf(dir));
        ui::setInstanceKey(QStringLiteral("corvane-startup-bench-%1").arg(QCoreApplication::applicationPid()));
        rt::setClock([this] {
            return QDateTime(QDate(2024, 3, 14), QTime(10, 0, 0, 0)).addMSecs(100 * ticks_++);
        });
        startup::setProgramEnd([] {});
        program::install();
    }
    ~Stage() {
        startup::setProgramEnd({});
        rt::setClock({});
        reg::setStorePath(QString());
    }

    // One start-up, to the main window painted; false when it did not get there.
    bool start() {
        startup::resetForTesting();
        strOwnerName.clear();
        responder_.clear();
        responder_.answer(ui::vbNo);  // no backup
        Main();
        QWidget* window = startup::mainWindowLoaded();
        if (startup::state() != startup::State::Running || !window) return false;
        Painted painted;
        window->installEventFilter(&painted);
        QElapsedTimer waited;
        waited.start();
        while (!painted.seen && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window->removeEventFilter(&painted);
        return painted.seen && responder_.boxes().size() == 1;
    }

    // Closes the main window; the program would end here.
    void stop() {
        forms::closeAllForms();
        if (QWidget* window = startup::mainWindowLoaded()) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QString report() const {
        QStringList prompts;
        for (const ui::ShownBox& box : responder_.boxes()) prompts << box.prompt;
        return QStringLiteral("state %1, boxes: %2").arg(int(startup::state())).arg(prompts.join(QStringLiteral(" | ")));
    }

private:
    struct Painted : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) seen = true;
            return false;
        }
    };
    QString dir_;
    int ticks_ = 0;
    ui::ScriptedResponder responder_;
};

// The program folders, by rows: the registration names the folder as the file system has
// it, so the folder is known by that name.
std::map<int, std::unique_ptr<QTemporaryDir>> g_folders;
QString folderOf(int rows) { return QDir(g_folders.at(rows)->path()).canonicalPath(); }

void Startup(benchmark::State& state) {
    Stage stage(folderOf(int(state.range(0))));
    for (auto _ : state) {
        if (!stage.start()) {
            state.SkipWithError(stage.report().toStdString().c_str());
            break;
        }
        state.PauseTiming();
        stage.stop();
        state.ResumeTiming();
    }
}

QString option(int argc, char** argv, const char* name) {
    const std::string prefix = std::string(name) + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return QString::fromLocal8Bit(argv[i] + prefix.size());
    return QString();
}

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (flag(argc, argv, "--exit-at-main")) return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::setAppTitle(appTitle());

    const QString prepare = option(argc, argv, "--prepare");
    if (!prepare.isEmpty()) {
        const int rows = option(argc, argv, "--rows").toInt();
        QDir().mkpath(prepare);
        if (!layOut(QDir(prepare).canonicalPath(), rows)) {
            std::fprintf(stderr, "could not lay out %s\n", qPrintable(prepare));
            return 1;
        }
        return 0;
    }
    const QString once = option(argc, argv, "--once");
    if (!once.isEmpty()) {
        Stage stage(QDir(once).canonicalPath());
        const bool ok = stage.start();
        if (!ok) std::fprintf(stderr, "start-up did not reach the main window: %s\n", qPrintable(stage.report()));
        // The program would run on from here; the process ends at once, uncounted teardown left out.
        std::fflush(nullptr);
        std::_Exit(ok ? 0 : 1);
    }

    benchmark::Initialize(&argc, argv);
    for (int rows : {0, 10000}) {
        g_folders[rows] = std::make_unique<QTemporaryDir>();
        if (!g_folders[rows]->isValid() || !layOut(folderOf(rows), rows)) {
            std::fprintf(stderr, "could not lay out a program folder\n");
            return 1;
        }
    }
    benchmark::RegisterBenchmark("BM_Startup", Startup)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto empty = reporter.times.find("BM_Startup/0");
    const auto full = reporter.times.find("BM_Startup/10000");
    if (empty != reporter.times.end() && full != reporter.times.end())
        std::printf("\n10,000 rows in each table / only the owner: %.2fx\n", full->second / empty->second);
    benchmark::Shutdown();
    g_folders.clear();
    return 0;
}
