// Layout cost of the biggest reports: rptPills over N medications of 100 users and
// rptSunday over N schedules, and the painting of every page of rptPills to a PDF, with
// the benchmark's short texts and with texts too long for their boxes. The counters show
// time per row and per page: flat values across N mean the cost grows linearly with the rows.
// Beside them the shaping of the day schedule's rows into their users' groups, and the raw
// SQLite read of the same 10,000 medications that the medication list lays out (the
// yardstick of its layout). Ends with the day schedule's cost per row at each size and the
// medication list's layout against the raw read. --iterations=N runs the registered
// benchmarks exactly N times each, for instruction counts under callgrind
// (bench/common/instructions.sh, '*layOutOnce*').
#include "app/reports/layouts.h"
#include "bench/common/directread.h"
#include "bench/common/iterations.h"
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const QStringList kPillColumns = {"ID", "PillID", "PillName", "PillNumber", "Dosage", "Qty", "Schedule", "DocID",
                                  "Pharmacy", "Doctor", "Refills", "Cost", "RefillDate", "UserName", "UserID", "Notes",
                                  "Dose", "DoseTimes"};

std::vector<data::Recordset::Row> pillRows(int rows) {
    std::vector<data::Recordset::Row> r;
    r.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        r.push_back({int32_t(i), QString("M-%1").arg(i), QString("Pill %1").arg(i), "RX-1234", "Tablet", int16_t(2),
                     "Twice a day", "DR-1", "Corner Pharmacy", QString("Dr %1").arg(i % 37), int16_t(3),
                     float(i % 500) + 0.25f, rt::Date::fromYmd(2012, 3, 7), QString("User %1").arg(i % 100),
                     QString("User-%1").arg(i % 100), "", "", ""});
    return r;
}

data::RecordsetPtr pills(int rows) {
    return data::groupRows(*data::Recordset::create(kPillColumns, pillRows(rows)), "cmdPills", "UserName");
}

// The inner query's rows of a day schedule: N schedules of 100 users, the users' rows
// interleaved as a table holds them.
data::RecordsetPtr scheduleRows(int rows) {
    QStringList cols = {"ID", "DailyID", "UserName", "Med", "Dosage", "Schedule", "Qty", "Sun"};
    const QStringList hours = {"AM12", "AM1", "AM2", "AM3", "AM4", "AM5", "AM6", "AM7", "AM8", "AM9", "AM10", "AM11",
                               "PM12", "PM1", "PM2", "PM3", "PM4", "PM5", "PM6", "PM7", "PM8", "PM9", "PM10", "PM11"};
    cols << hours << QStringList{"Pharmacy", "RefillDate"};
    std::vector<data::Recordset::Row> r;
    for (int i = 0; i < rows; ++i) {
        data::Recordset::Row row = {int32_t(i), QString("D-%1").arg(i), QString("User %1").arg(i % 100),
                                    QString("Med %1").arg(i), "Tablet", "Twice a day", int16_t(1), "YES"};
        for (int h = 0; h < 24; ++h) row.push_back(rt::Variant((h == 8 || h == 20) ? "YES" : "NO"));
        row.push_back(rt::Variant("Corner Pharmacy"));
        row.push_back(rt::Variant(rt::Date::fromYmd(2012, 3, 7)));
        r.push_back(std::move(row));
    }
    return data::Recordset::create(cols, std::move(r));
}

data::RecordsetPtr schedules(int rows) { return data::groupRows(*scheduleRows(rows), "cmdSunReminder", "UserName"); }

// One layout pass and the release of its pages, as a report window pays for them; a
// function of its own for callgrind's --toggle-collect.
[[gnu::noinline]] int layOutOnce(const std::shared_ptr<report::Layout>& layout, const data::RecordsetPtr& rs) {
    report::Document doc = report::layOut(layout, rs);
    benchmark::DoNotOptimize(doc.pages.data());
    return doc.pageCount();
}

[[gnu::noinline]] size_t shapeOnce(const data::Recordset& rows) {
    const data::RecordsetPtr shaped = data::groupRows(rows, "cmdSunReminder", "UserName");
    benchmark::DoNotOptimize(shaped.get());
    return size_t(shaped->recordCount());
}

// Seconds per row and per page (shown with SI prefixes: "12u" is 12 microseconds).
void perRow(benchmark::State& state, int rows) {
    state.SetComplexityN(rows);
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_row"] = benchmark::Counter(double(rows), perItem);
}

void run(benchmark::State& state, reports::ReportId id, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr rs = make(rows);
    const auto layout = reports::makeLayout(id, "Owner");
    int pages = 0;
    for (auto _ : state) pages = layOutOnce(layout, rs);
    perRow(state, rows);
    state.counters["pages"] = pages;
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_page"] = benchmark::Counter(double(pages), perItem);
}

void BM_LayoutPills(benchmark::State& s) { run(s, reports::ReportId::Pills, pills); }
void BM_LayoutSunday(benchmark::State& s) { run(s, reports::ReportId::Sunday, schedules); }
void BM_LayoutDaySchedule(benchmark::State& s) { run(s, reports::ReportId::Sunday, schedules); }

void BM_ShapeDaySchedule(benchmark::State& state) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr inner = scheduleRows(rows);
    for (auto _ : state) benchmark::DoNotOptimize(shapeOnce(*inner));
    perRow(state, rows);
}

// The same medications in a database file, read raw: open, SELECT *, every value copied out.
QTemporaryDir* g_dir = nullptr;

void BM_ReadPillsDirect(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString folder = g_dir->path() + QStringLiteral("/%1").arg(rows);
    sqlite3* db = bench::newDatabase(folder);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblPills (ID, PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                       "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes, Dose, DoseTimes) VALUES (?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (const data::Recordset::Row& row : pillRows(rows)) {
        for (size_t c = 0; c < row.size(); ++c) {
            const rt::Variant& v = row[c];
            const int at = int(c + 1);
            if (v.type() == rt::Variant::Type::String)
                sqlite3_bind_text16(insert, at, v.asString().utf16(), int(v.asString().size() * 2), SQLITE_TRANSIENT);
            else if (v.type() == rt::Variant::Type::Date)
                sqlite3_bind_double(insert, at, v.asDate().julianDay());
            else
                sqlite3_bind_double(insert, at, v.toDouble());
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    bench::closeDatabase(db);
    const std::string file = (folder + QStringLiteral("/med/pills.kvn")).toStdString();
    for (auto _ : state) benchmark::DoNotOptimize(bench::readDirect(file, "SELECT * FROM tblPills;"));
    perRow(state, rows);
}

// ---- painting ----

// The medication list with every text wider than its box: 34-character names,
// 50-character pharmacies, long physician names, a few of each so that they repeat
// as in a household's list.
data::RecordsetPtr longPills(int rows) {
    const QStringList cols = {"ID", "PillID", "PillName", "PillNumber", "Dosage", "Qty", "Schedule", "DocID", "Pharmacy",
                              "Doctor", "Refills", "Cost", "RefillDate", "UserName", "UserID", "Notes", "Dose", "DoseTimes"};
    std::vector<data::Recordset::Row> r;
    r.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        r.push_back({int32_t(i), QString("M-%1").arg(i), QString("Amoxicillin Clavulanate %1mg/5ml").arg(100 + i % 900),
                     "RX-0012345678", "Oral Suspension", int16_t(2), "Other (See Notes)", "DR-1",
                     QString("Springfield Community Hospital Pharmacy No. %1").arg(1000 + i % 7),
                     QString("Dr Alexandra Konstantinopoulou-Smythe %1").arg(i % 37), int16_t(3),
                     float(i % 500) + 0.25f, rt::Date::fromYmd(2012, 3, 7), QString("User %1").arg(i % 100),
                     QString("User-%1").arg(i % 100), "", "", ""});
    return data::groupRows(*data::Recordset::create(cols, std::move(r)), "cmdPills", "UserName");
}

void paint(benchmark::State& state, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const report::Document doc = report::layOut(reports::makeLayout(reports::ReportId::Pills, "Owner"), make(rows));
    QTemporaryDir dir;
    const QString path = dir.filePath("rptPills.pdf");
    for (auto _ : state) report::exportPdf(doc, path);
    state.SetComplexityN(rows);
    state.counters["pages"] = doc.pageCount();
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_row"] = benchmark::Counter(double(rows), perItem);
    state.counters["per_page"] = benchmark::Counter(double(doc.pageCount()), perItem);
}

void BM_PaintPillsPdf(benchmark::State& s) { paint(s, pills); }
void BM_PaintLongPillsPdf(benchmark::State& s) { paint(s, longPills); }

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // painting needs the fonts
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    g_dir = &dir;
    const int iterations = bench::takeIterations(argc, argv);
    auto add = [iterations](const char* name, void (*fn)(benchmark::State&), std::initializer_list<int> sizes) {
        auto* b = benchmark::RegisterBenchmark(name, fn);
        for (int n : sizes) b->Arg(n);
        b->Unit(benchmark::kMillisecond);
        if (sizes.size() > 1) b->Complexity(benchmark::oN);
        if (iterations > 0) b->Iterations(iterations);
    };
    add("BM_LayoutPills", BM_LayoutPills, {1250, 2500, 5000, 10000});
    add("BM_LayoutSunday", BM_LayoutSunday, {250, 500, 1000, 2000});
    add("BM_LayoutDaySchedule", BM_LayoutDaySchedule, {1000, 5000, 20000});
    add("BM_ShapeDaySchedule", BM_ShapeDaySchedule, {1000, 5000, 20000});
    add("BM_ReadPillsDirect", BM_ReadPillsDirect, {10000});
    add("BM_PaintPillsPdf", BM_PaintPillsPdf, {1250, 2500, 5000, 10000});
    add("BM_PaintLongPillsPdf", BM_PaintLongPillsPdf, {1250, 2500, 5000, 10000});
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string suffix = iterations > 0 ? "/iterations:" + std::to_string(iterations) : "";
    auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name + suffix);
        return found == reporter.times.end() ? -1.0 : found->second;
    };
    const double first = time("BM_LayoutDaySchedule/1000");
    bool any = false;
    for (int n : {1000, 5000, 20000}) {
        const double t = time("BM_LayoutDaySchedule/" + std::to_string(n));
        if (t < 0 || first < 0) continue;
        if (!any) std::printf("\n%-28s %12s %12s\n", "day schedule rows", "per row (us)", "vs 1000");
        any = true;
        std::printf("%-28d %12.2f %11.2fx\n", n, t * 1000 / n, (t / n) / (first / 1000));
    }
    const double layout = time("BM_LayoutPills/10000"), read = time("BM_ReadPillsDirect/10000");
    if (layout > 0 && read > 0)
        std::printf("\nmedication list, 10,000 rows: layout %.1f ms, raw read %.1f ms, %.2fx\n", layout, read,
                    layout / read);
    benchmark::Shutdown();
    return 0;
}
