// Start-up to the main window: the program's own start-up sequence (Main), from the
// single-instance test to the main window shown and painted, over a program folder of its
// own (a copy of the built one, its record store registered and created through the
// registry as the program does it, the registration tool started at every start).
// Taken out: the splash's wait (a clock that moves on a tenth of a second at every
// reading, as the start-up tests have it) and the boxes (answered at once: no backup).
// The owner has no daily pop-up, and no refill is due.
//
//   startup_bench                          BM_Startup/0 (only the owner) and BM_Startup/10000
//                                          (10,000 rows in each table), in this process; then
//                                          whole processes, each from its spawn to its end,
//                                          with their CPU time and peak memory:
//                                          BM_Process/program/0 and /10000 (startup_once:
//                                          one start-up as --once makes it, in a program
//                                          linked as the program is, without this library),
//                                          BM_Process/anchor (startup_anchor: a bare Qt
//                                          Widgets main window with a menu bar, shown and
//                                          painted) and BM_Process/regsvr32 (the registration
//                                          tool as start-up starts it)
//   startup_bench --prepare=DIR --rows=N   lays out a program folder for the next two
//   startup_bench --once=DIR               one start-up in a process of its own, then ends
//                                          (startup_once DIR does the same)
//   startup_bench --exit-at-main           ends as soon as main() is reached: what loading the
//                                          program's libraries costs
//
// Run it headless: QT_QPA_PLATFORM=offscreen. Pinned to one core (taskset -c N), the
// processes it starts (the registration tool among them) share that core.
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "bench/startup/stage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kBuilt = QStringLiteral(CORVANE_PROGRAM_DIR);

using bench::exec;

// The owner (no daily pop-up) and rows in every other table; no refill is due on the
// bench's day (14 March 2024) or the next.
void buildDatabase(const QString& folder, int rows) {
    sqlite3* db = bench::newDatabase(folder);
    exec(db,
         "INSERT INTO tblOwner (OwnerID, LName, FName, FullName, Reminder) "
         "VALUES ('Cvn-0', 'Lee', 'Ann', 'Ann Lee', 'NO');"
         "INSERT INTO tblUsers (UserID, LName, FName, FullName) VALUES ('Cvn-0', 'Lee', 'Ann', 'Ann Lee');");
    if (rows > 0) {
        const std::string n =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ") ";
        const std::string due = "julianday('2027-01-01') + i % 300";
        exec(db, n + "INSERT INTO tblUsers (UserID, LName, FName, FullName) "
                     "SELECT 'User-' || i, 'Name' || i, 'Given', 'Given Name' || i FROM n;");
        exec(db, n +
                     "INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                     "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) SELECT 'M-' || i, "
                     "'Medication ' || (i * 7919 % 10007), 'RX-' || i, 'Tablet', 1, 'Daily', 'DR-' || i, "
                     "'Pharmacy ' || (i % 30), 'Dr. ' || i, 2, 12.5, " +
                     due +
                     ", 'Given Name' || i, 'User-' || i, "
                     "'Take with water' FROM n;");
        exec(db, n +
                     "INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty, Sun, Mon, AM8, PM8, "
                     "DocName, Pharmacy, RefillDate, DocID, UserID, PillID, PillName) SELECT 'D-' || i, "
                     "'Given Name' || i, 'Medication ' || i, 'Tablet', 'Daily', 1, 'YES', 'NO', 'YES', 'NO', "
                     "'Dr. ' || i, 'Pharmacy ' || (i % 30), " +
                     due +
                     ", 'DR-' || i, 'User-' || i, 'M-' || i, "
                     "'Medication ' || i FROM n;");
        exec(db, n + "INSERT INTO tblDocs (DocID, DocName, ClinicName, City, Phone1) "
                     "SELECT 'DR-' || i, 'Dr. ' || i, 'Clinic ' || (i % 40), 'Halifax', '902-555-0100' FROM n;");
        exec(db, n +
                     "INSERT INTO tblAppts (ApptID, DocName, DocID, ApptDate, ApptTime, UserName, UserID) "
                     "SELECT 'A-' || i, 'Dr. ' || i, 'DR-' || i, " +
                     due +
                     ", '10:30 AM', 'Given Name' || i, "
                     "'User-' || i FROM n;");
    }
    bench::closeDatabase(db);
}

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
    env.insert(QStringLiteral("CORVANE_REGISTRY"), startupbench::registryOf(dir));
    tool.setProcessEnvironment(env);
    tool.start(dir + QStringLiteral("/regsvr32"), {QStringLiteral("/s"), QStringLiteral("pills.dll")});
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

// The program folders, by rows: the registration names the folder as the file system has
// it, so the folder is known by that name.
std::map<int, std::unique_ptr<QTemporaryDir>> g_folders;
QString folderOf(int rows) { return QDir(g_folders.at(rows)->path()).canonicalPath(); }

void Startup(benchmark::State& state) {
    startupbench::Stage stage(folderOf(int(state.range(0))));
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

// ---- whole processes ----

struct Process {
    QString program;
    QStringList arguments;
    QString folder = {};    // its current folder; empty: this process's
    QString registry = {};  // the registry it uses; empty: this process's
};

double seconds(const timespec& t) { return double(t.tv_sec) + double(t.tv_nsec) * 1e-9; }
double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// Spawns the process and waits for its end: false when it could not start or failed.
// wall: from the spawn to the end; cpu: what the kernel counted for it (with the programs it
// started and waited for), in ms; peak: what it reported of its memory, in MB (-1: nothing).
bool runProcess(const Process& p, double* wall, double* cpu, double* peak) {
    std::vector<QByteArray> words{QFile::encodeName(p.program)};
    for (const QString& a : p.arguments) words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "CORVANE_REGISTRY=", 17) != 0 || p.registry.isEmpty()) environment.emplace_back(*e);
    if (!p.registry.isEmpty()) environment.push_back("CORVANE_REGISTRY=" + QFile::encodeName(p.registry));
    std::vector<char*> envp;
    for (QByteArray& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    // Its standard output to the pipe; its notes (Qt's on a headless platform) would only
    // clutter the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray folder = QFile::encodeName(p.folder);
    if (!p.folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return false;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    clock_gettime(CLOCK_MONOTONIC, &end);
    QByteArray said;
    char chunk[512];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, n);
    close(out[0]);
    *wall = seconds(end) - seconds(start);
    *cpu = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3;
    const qsizetype at = said.lastIndexOf("peak_kB=");
    *peak = at < 0 ? -1.0 : said.mid(at + 8).trimmed().toDouble() / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One whole process an iteration: the time is its wall time; counters give its CPU time and
// its peak resident memory (where it reports it).
void WholeProcess(benchmark::State& state, const Process& p) {
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        double wall = 0, used = 0, most = 0;
        if (!runProcess(p, &wall, &used, &most)) {
            state.SkipWithError(("failed: " + p.program + " " + p.arguments.join(u' ')).toStdString().c_str());
            break;
        }
        state.SetIterationTime(wall);
        cpu += used;
        peak += most;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    if (peak > 0) state.counters["peak_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

QString option(int argc, char** argv, const char* name) {
    const std::string prefix = std::string(name) + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return QString::fromLocal8Bit(argv[i] + prefix.size());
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
    startupbench::setUpApplication();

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
    if (!once.isEmpty()) startupbench::runOnce(once);

    benchmark::Initialize(&argc, argv);
    for (int rows : {0, 10000}) {
        g_folders[rows] = std::make_unique<QTemporaryDir>();
        if (!g_folders[rows]->isValid() || !layOut(folderOf(rows), rows)) {
            std::fprintf(stderr, "could not lay out a program folder\n");
            return 1;
        }
    }
    benchmark::RegisterBenchmark("BM_Startup", Startup)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
    const QString here = QCoreApplication::applicationDirPath();
    std::vector<std::pair<std::string, Process>> processes;
    for (int rows : {0, 10000})
        processes.push_back(
            {"program/" + std::to_string(rows), {here + QStringLiteral("/startup_once"), {folderOf(rows)}}});
    processes.push_back({"anchor", {here + QStringLiteral("/startup_anchor"), {}}});
    processes.push_back({"regsvr32",
                         {folderOf(0) + QStringLiteral("/regsvr32"),
                          {QStringLiteral("/s"), QStringLiteral("pills.dll")},
                          folderOf(0),
                          startupbench::registryOf(folderOf(0))}});
    for (const auto& [name, process] : processes)
        benchmark::RegisterBenchmark(("BM_Process/" + name).c_str(), WholeProcess, process)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? -1.0 : found->second;
    };
    auto counter = [&](const std::string& name, const char* which) {
        const auto found = reporter.counters.find(name);
        return found == reporter.counters.end() || !found->second.count(which) ? -1.0 : found->second.at(which);
    };
    const std::string manual = "/manual_time";
    if (time("BM_Startup/0") > 0 && time("BM_Startup/10000") > 0) {
        std::printf("\nin the process: 10,000 rows in each table / only the owner: %.2fx (CPU %.2fx)\n",
                    time("BM_Startup/10000") / time("BM_Startup/0"),
                    reporter.cpuTimes["BM_Startup/10000"] / reporter.cpuTimes["BM_Startup/0"]);
    }
    const std::string anchor = "BM_Process/anchor" + manual;
    if (time(anchor) > 0) {
        std::printf("\n%-22s %9s %9s %9s %9s %9s %9s\n", "whole process", "wall ms", "x anchor", "CPU ms", "x anchor",
                    "peak MB", "x anchor");
        for (const char* name : {"program/0", "program/10000", "anchor", "regsvr32"}) {
            const std::string run = "BM_Process/" + std::string(name) + manual;
            if (time(run) < 0) continue;
            std::printf("%-22s %9.1f %8.2fx %9.1f %8.2fx", name, time(run), time(run) / time(anchor),
                        counter(run, "cpu_ms"), counter(run, "cpu_ms") / counter(anchor, "cpu_ms"));
            if (counter(run, "peak_MB") > 0)
                std::printf(" %9.1f %8.2fx", counter(run, "peak_MB"),
                            counter(run, "peak_MB") / counter(anchor, "peak_MB"));
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    g_folders.clear();
    return 0;
}
