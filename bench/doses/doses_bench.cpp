// The dose record beside the raw reads of the same rows, measured in turn in one loop, so
// that a machine whose speed drifts slows both alike.
//
// Today's Doses for a household of 20 users with 200 schedules each, flagged at three or
// four hours of the day, a third of the day's doses marked: the window made and loaded
// (BM_OpenTodaysDoses) and filled again (BM_RefillTodaysDoses), each beside the raw SQLite
// read of the day's schedules and marks. The history of a year of 100 doses a day, every
// one marked (36,500 marks): the report's layout from the doses (BM_LayOutHistory) beside
// the raw read of the marks, the whole report from the store (BM_HistoryFromTheStore), and
// the CSV file of the year (BM_ExportCsvYear).
//
// On a shared machine run it with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
#include "app/doses/dosebook.h"
#include "app/doses/frmDoses.h"
#include "app/doses/history.h"
#include "app/global.h"
#include "bench/common/directread.h"
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "platform/registry/registry.h"
#include "platform/report/layout.h"
#include "platform/runtime/clock.h"
#include "platform/ui/msgbox.h"
#include "store/pillfactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsers = 20;
constexpr int kSchedulesEach = 200;
constexpr int kYearSchedules = 100;  // 100 doses a day, each at one hour
constexpr int kYearDays = 365;

using bench::exec;

using bench::numbers;

std::string hourColumn(int h) { return (h < 12 ? "AM" : "PM") + std::to_string(h % 12 == 0 ? 12 : h % 12); }

// Schedules of every weekday: schedule i is user i % users's, flagged at the hours the
// function gives (a condition on i and h).
void addSchedules(sqlite3* db, int count, int users, const std::string& flagged) {
    std::string columns, values;
    for (const char* d : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
        columns += std::string(", ") + d;
        values += ", 'YES'";
    }
    for (int h = 0; h < 24; ++h) {
        columns += ", " + hourColumn(h);
        std::string condition = flagged;
        for (size_t at; (at = condition.find('h')) != std::string::npos;) condition.replace(at, 1, std::to_string(h));
        values += ", CASE WHEN " + condition + " THEN 'YES' ELSE 'NO' END";
    }
    exec(db, numbers(count) + "INSERT INTO tblDaily (DailyID, UserName, UserID, Med, PillID, Dosage, Schedule, Qty" +
                 columns + ", DocName, Pharmacy, RefillDate, DocID) SELECT 'D-' || i, 'User ' || (i % " +
                 std::to_string(users) + " * 7919 % 101), 'User-' || (i % " + std::to_string(users) +
                 "), 'Medication ' || (i * 104729 % 997), 'M-' || i, 'Tablet', 'Daily', 1 + i % 3" + values +
                 ", 'Dr. Grey', 'Corner Pharmacy', 2461400.5, 'DR-1' FROM n;");
}

// Marks of the days from `from` (a Julian day) for `days` days, at the schedules' flagged
// hours, for every schedule that passes the test; one in five skipped.
void addMarks(sqlite3* db, double from, int days, const std::string& which) {
    std::string flag = "CASE hour.h";
    for (int h = 0; h < 24; ++h) flag += " WHEN " + std::to_string(h) + " THEN d." + hourColumn(h);
    flag += " END";
    const std::string f = std::to_string(from);
    exec(db,
         "INSERT INTO tblDoses (DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, DoseHour, State, "
         "Marked) SELECT d.DailyID, d.UserID, d.UserName, d.PillID, d.Med, d.Dosage, d.Qty, " +
             f + " + day.k, hour.h, CASE (d.ID + day.k) % 5 WHEN 0 THEN 'SKIPPED' ELSE 'TAKEN' END, " + f +
             " + day.k + (hour.h + 0.25) / 24.0 FROM tblDaily d, "
             "(WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < " +
             std::to_string(days - 1) +
             ") SELECT k FROM k) day, "
             "(WITH RECURSIVE h(h) AS (SELECT 0 UNION ALL SELECT h + 1 FROM h WHERE h < 23) SELECT h FROM h) hour "
             "WHERE " +
             flag + " = 'YES' AND " + which + ";");
}

double julian(const QDate& d) { return double(d.toJulianDay()) - 0.5; }

struct Folder {
    QTemporaryDir dir;
    std::string file() const { return (dir.path() + QStringLiteral("/med/pills.kvn")).toStdString(); }
};

std::unique_ptr<Folder> g_day, g_year;
QDate g_today;

void use(Folder& f) {
    const QString folder = f.dir.path();
    setProgramFolderForTesting(folder);
    setPillFactory([folder] { return pills::createPillIn(folder); });
    newPill();
}

// The raw read of a day's rows: the weekday's schedules and the day's marks, as the store
// reads them.
size_t readDayDirect(const std::string& file, const QDate& day) {
    const std::string weekday = doses::dayText(day).toStdString();
    std::string schedules = "SELECT ID, DailyID, UserID, UserName, PillID, Med, Dosage, Qty";
    for (int h = 0; h < 24; ++h) schedules += ", " + hourColumn(h);
    schedules += " FROM tblDaily WHERE " + weekday + " = 'YES' ORDER BY UserName, Med, ID";
    const std::string marks =
        "SELECT ID, DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, DoseHour, "
        "State, Marked FROM tblDoses WHERE DoseDay >= " +
        std::to_string(julian(day)) + " AND DoseDay <= " + std::to_string(julian(day)) +
        " ORDER BY DoseDay, DoseHour, UserName, PillName, ID";
    return bench::readDirect(file, schedules.c_str()) + bench::readDirect(file, marks.c_str());
}

size_t readYearDirect(const std::string& file) {
    const std::string marks =
        "SELECT ID, DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, DoseHour, "
        "State, Marked FROM tblDoses WHERE DoseDay >= " +
        std::to_string(julian(g_today.addDays(-kYearDays + 1))) + " AND DoseDay <= " + std::to_string(julian(g_today)) +
        " ORDER BY DoseDay, DoseHour, UserName, PillName, ID";
    return bench::readDirect(file, marks.c_str());
}

// Times the work and, in turn with it, its anchor; counters: the anchor's median and the
// work as a multiple of it.
void beside(benchmark::State& state, const std::function<void()>& anchor, const std::function<void()>& work) {
    std::vector<double> anchors, works;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        clock.start();
        anchor();
        anchors.push_back(clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
        clock.start();
        work();
        works.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(anchors.begin(), anchors.end());
    std::sort(works.begin(), works.end());
    const double a = anchors[anchors.size() / 2], w = works[works.size() / 2];
    state.counters["raw_ms"] = a;
    state.counters["x_raw"] = a > 0 ? w / a : 0;
}

void BM_OpenTodaysDoses(benchmark::State& state) {
    use(*g_day);
    size_t rows = 0;
    beside(
        state, [] { benchmark::DoNotOptimize(readDayDirect(g_day->file(), g_today)); },
        [&] {
        frmDoses form;
        form.runLoad();
        rows = size_t(form.lvDoses->doseModel()->rowCount());
        });
    state.counters["rows"] = double(rows);
}

void BM_RefillTodaysDoses(benchmark::State& state) {
    use(*g_day);
    frmDoses form;
    form.runLoad();
    beside(
        state, [] { benchmark::DoNotOptimize(readDayDirect(g_day->file(), g_today)); }, [&] { form.refill(); });
    state.counters["rows"] = double(form.lvDoses->doseModel()->rowCount());
}

std::vector<doses::Dose>& yearDoses() {
    static std::vector<doses::Dose> d;
    return d;
}

void BM_LayOutHistory(benchmark::State& state) {
    use(*g_year);
    const QDate from = g_today.addDays(-kYearDays + 1);
    int pages = 0;
    beside(
        state, [] { benchmark::DoNotOptimize(readYearDirect(g_year->file())); },
        [&] {
        report::Document doc = report::layOut(doses::historyLayout(from, g_today, QStringLiteral("Owner")),
                                              doses::historyRows(yearDoses()));
        pages = doc.pageCount();
        });
    state.counters["doses"] = double(yearDoses().size());
    state.counters["pages"] = pages;
}

void BM_HistoryFromTheStore(benchmark::State& state) {
    use(*g_year);
    const QDate from = g_today.addDays(-kYearDays + 1);
    beside(
        state, [] { benchmark::DoNotOptimize(readYearDirect(g_year->file())); },
        [&] {
        report::Document doc =
            report::layOut(doses::historyLayout(from, g_today, QStringLiteral("Owner")),
                           doses::historyRows(doses::historyDoses(from, g_today, rt::currentDateTime())));
        benchmark::DoNotOptimize(doc.pageCount());
        });
}

void BM_ExportCsvYear(benchmark::State& state) {
    use(*g_year);
    const QDate from = g_today.addDays(-kYearDays + 1);
    const QString path = g_year->dir.filePath(QStringLiteral("year.csv"));
    beside(
        state, [] { benchmark::DoNotOptimize(readYearDirect(g_year->file())); },
        [&] { doses::exportCsv(path, doses::historyDoses(from, g_today, rt::currentDateTime())); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::ScriptedResponder quiet;
    QTemporaryDir registry;
    reg::setStorePath(registry.filePath(QStringLiteral("registry.json")));
    g_today = rt::currentDateTime().date();
    // Every schedule known for the whole year.
    reg::writeValue(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\Quenmark\\Corvane\\Doses"),
                    QStringLiteral("Schedules"),
                    QStringLiteral("999999@") + g_today.addDays(-kYearDays - 1).toString(Qt::ISODate));

    g_day = std::make_unique<Folder>();
    {
        sqlite3* db = bench::newDatabase(g_day->dir.path());
        // Three hours for each schedule, a fourth for every third one.
        addSchedules(db, kUsers * kSchedulesEach, kUsers,
                     "(h = 7 + i % 2 OR h = 13 OR h = 20 + i % 3 OR (i % 3 = 0 AND h = 22))");
        addMarks(db, julian(g_today), 1, "d.ID % 3 = 0");
        bench::closeDatabase(db);
    }
    g_year = std::make_unique<Folder>();
    {
        sqlite3* db = bench::newDatabase(g_year->dir.path());
        addSchedules(db, kYearSchedules, kUsers, "h = 6 + i % 16");
        addMarks(db, julian(g_today.addDays(-kYearDays + 1)), kYearDays, "1");
        bench::closeDatabase(db);
    }
    use(*g_year);
    yearDoses() = doses::historyDoses(g_today.addDays(-kYearDays + 1), g_today, rt::currentDateTime());

    benchmark::RegisterBenchmark("BM_OpenTodaysDoses", BM_OpenTodaysDoses)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RefillTodaysDoses", BM_RefillTodaysDoses)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LayOutHistory", BM_LayOutHistory)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HistoryFromTheStore", BM_HistoryFromTheStore)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ExportCsvYear", BM_ExportCsvYear)->Unit(benchmark::kMillisecond);

    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!quiet.boxes().empty()) std::printf("\n%zu boxes were shown: something failed\n", quiet.boxes().size());
    g_day.reset();
    g_year.reset();
    reg::setStorePath(QString());
    benchmark::Shutdown();
    return 0;
}
