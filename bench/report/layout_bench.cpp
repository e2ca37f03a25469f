// Layout cost of the biggest reports: rptPills over N medications of 100 users and
// rptSunday over N schedules; and the painting of every page of rptPills to a PDF, with
// the benchmark's short texts and with texts too long for their boxes. The counters show
// time per row and per page: flat values across N mean the cost grows linearly with the rows.
#include "app/reports/layouts.h"
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

data::RecordsetPtr pills(int rows) {
    const QStringList cols = {"ID", "PillID", "PillName", "PillNumber", "Dosage", "Qty", "Schedule", "DocID", "Pharmacy",
                              "Doctor", "Refills", "Cost", "RefillDate", "UserName", "UserID", "Notes", "Dose", "DoseTimes"};
    std::vector<data::Recordset::Row> r;
    r.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        r.push_back({int32_t(i), QString("M-%1").arg(i), QString("Pill %1").arg(i), "RX-1234", "Tablet", int16_t(2),
                     "Twice a day", "DR-1", "Corner Pharmacy", QString("Dr %1").arg(i % 37), int16_t(3),
                     float(i % 500) + 0.25f, rt::Date::fromYmd(2012, 3, 7), QString("User %1").arg(i % 100),
                     QString("User-%1").arg(i % 100), "", "", ""});
    return data::groupRows(*data::Recordset::create(cols, std::move(r)), "cmdPills", "UserName");
}

data::RecordsetPtr schedules(int rows) {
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
    return data::groupRows(*data::Recordset::create(cols, std::move(r)), "cmdSunReminder", "UserName");
}

void run(benchmark::State& state, reports::ReportId id, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr rs = make(rows);
    const auto layout = reports::makeLayout(id, "Owner");
    int pages = 0;
    for (auto _ : state) {
        report::Document doc = report::layOut(layout, rs);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc.pages.data());
    }
    state.SetComplexityN(rows);
    state.counters["pages"] = pages;
    // Seconds per row and per page (shown with SI prefixes: "12u" is 12 microseconds).
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_row"] = benchmark::Counter(double(rows), perItem);
    state.counters["per_page"] = benchmark::Counter(double(pages), perItem);
}

void BM_LayoutPills(benchmark::State& s) { run(s, reports::ReportId::Pills, pills); }
void BM_LayoutSunday(benchmark::State& s) { run(s, reports::ReportId::Sunday, schedules); }

BENCHMARK(BM_LayoutPills)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_LayoutSunday)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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

BENCHMARK(BM_PaintPillsPdf)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PaintLongPillsPdf)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // painting needs the fonts
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
