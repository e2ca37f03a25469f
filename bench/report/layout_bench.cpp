// Layout cost of the biggest reports: rptPills over N medications of 100 users and
// rptSunday over N schedules, and the painting of every page of rptPills to a PDF, with
// the benchmark's short texts and with texts too long for their boxes. The counters show
// time per row and per page: flat values across N mean the cost grows linearly with the
// rows; bytes_per_row is the heap a laid-out report holds (mallinfo2, before and after).
// Beside them the shaping of the day schedule's rows into their users' groups, and the raw
// SQLite read of the same 10,000 medications that the medication list lays out.
//
// Each benchmark runs beside the bare program doing the same work, in the same run
// (BM_Bare...): the same rows stacked into the same pages by a loop of its own, the same
// rows grouped through a QHash, the same items drawn by a bare QPdfWriter. Ends with each
// ratio to its anchor, the day schedule's cost per row at each size, the first layout pass
// of the process against the later ones, and the medication list's layout against the raw
// read. --iterations=N runs the registered benchmarks exactly N times each, for
// instruction counts under callgrind (bench/common/instructions.sh, '*layOutOnce*').
#include "app/reports/layouts.h"
#include "bench/common/directread.h"
#include "bench/common/iterations.h"
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "platform/data/recordset.h"
#include "platform/data/shape.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const QStringList kPillColumns = {"ID",         "PillID",   "PillName", "PillNumber", "Dosage",  "Qty",
                                  "Schedule",   "DocID",    "Pharmacy", "Doctor",     "Refills", "Cost",
                                  "RefillDate", "UserName", "UserID",   "Notes",      "Dose",    "DoseTimes"};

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
        data::Recordset::Row row = {int32_t(i),
                                    QString("D-%1").arg(i),
                                    QString("User %1").arg(i % 100),
                                    QString("Med %1").arg(i),
                                    "Tablet",
                                    "Twice a day",
                                    int16_t(1),
                                    "YES"};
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
    benchmark::DoNotOptimize(&doc);
    return doc.pageCount();
}

// ---- the bare layout: the same rows stacked into the same pages by a loop of its own ----

// Where a section goes: its page is the one whose first band it follows.
struct BareBand {
    int y;
    uint32_t group, row;
    report::SectionKind section;
};

// The sections of the layout stacked down the pages as the report engine stacks them
// (page header and footer on every page, a block that does not fit on the next page, a
// page break after each group), remembering each one's place and rows.
[[gnu::noinline]] int bareLayOutOnce(const report::Layout& L, data::Recordset& parent) {
    using K = report::SectionKind;
    std::vector<data::RecordsetPtr> groups;
    groups.reserve(size_t(parent.recordCount()));
    size_t rows = 0;
    parent.moveFirst();
    for (long p = 0; p < parent.recordCount(); ++p, parent.moveNext()) {
        groups.push_back(parent.chapter(L.childCommand));
        rows += groups.back()->rows().size();
    }
    std::vector<BareBand> bands;
    bands.reserve(rows + 2 * groups.size());
    std::vector<uint32_t> pages;
    const int limit = L.bodyHeight() - L.pageFooter.height;
    int y = 0;
    bool breakPending = false;
    // A page's header and footer are the same on every page: only where its bands begin is kept.
    auto newPage = [&] {
        pages.push_back(uint32_t(bands.size()));
        y = L.pageHeader.height;
    };
    auto add = [&](const report::Section& s, K kind, uint32_t g, uint32_t r) {
        if (breakPending) {
            breakPending = false;
            if (y > L.pageHeader.height) newPage();
        }
        if (y + s.height > limit && y > L.pageHeader.height) newPage();
        bands.push_back({y, g, r, kind});
        y += s.height;
        breakPending = s.pageBreakAfter;
    };
    newPage();
    for (uint32_t g = 0; g < groups.size(); ++g) {
        add(L.groupHeader, K::GroupHeader, g, UINT32_MAX);
        const uint32_t n = uint32_t(groups[g]->rows().size());
        for (uint32_t r = 0; r < n; ++r) add(L.detail, K::Detail, g, r);
        add(L.groupFooter, K::GroupFooter, g, UINT32_MAX);
    }
    benchmark::DoNotOptimize(bands.data());
    return int(pages.size());
}

[[gnu::noinline]] size_t shapeOnce(const data::Recordset& rows) {
    const data::RecordsetPtr shaped = data::groupRows(rows, "cmdSunReminder", "UserName");
    benchmark::DoNotOptimize(shaped.get());
    return size_t(shaped->recordCount());
}

// The same grouping by hand: one list of row positions per user name, names equal but for
// case in one group, the groups in the order their first rows come.
[[gnu::noinline]] size_t bareShapeOnce(const data::Recordset& rows) {
    const int col = rows.columnIndex("UserName");
    QHash<QString, size_t> index;
    std::vector<QString> names;
    std::vector<std::vector<uint32_t>> members;
    const data::Recordset::Rows all = rows.rows();
    for (size_t r = 0; r < all.size(); ++r) {
        const QString& name = all[r][size_t(col)].asString();
        const size_t next = names.size();
        const QString key = name.toCaseFolded();
        auto found = index.constFind(key);
        if (found == index.constEnd()) found = index.insert(key, next);
        const size_t g = *found;
        if (g == next) {
            names.push_back(name);
            members.emplace_back();
        }
        members[g].push_back(uint32_t(r));
    }
    benchmark::DoNotOptimize(members.data());
    return names.size();
}

// The page faults of the process so far that needed no disk: new memory touched.
long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The heap in use: what malloc holds for the program, mapped blocks included.
size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Seconds per row and per page (shown with SI prefixes: "12u" is 12 microseconds).
void perRow(benchmark::State& state, int rows) {
    state.SetComplexityN(rows);
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_row"] = benchmark::Counter(double(rows), perItem);
}

void perPage(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_page"] = benchmark::Counter(double(pages), perItem);
}

void run(benchmark::State& state, reports::ReportId id, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr rs = make(rows);
    const auto layout = reports::makeLayout(id, "Owner");
    // The heap one laid-out report holds.
    const size_t before = heapInUse();
    {
        const report::Document doc = report::layOut(layout, rs);
        state.counters["bytes_per_row"] = double(heapInUse() - before) / rows;
    }
    int pages = 0;
    for (auto _ : state) pages = layOutOnce(layout, rs);
    perRow(state, rows);
    perPage(state, pages);
}

void bareRun(benchmark::State& state, reports::ReportId id, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr rs = make(rows);
    const auto layout = reports::makeLayout(id, "Owner");
    int pages = 0;
    for (auto _ : state) pages = bareLayOutOnce(*layout, *rs);
    perRow(state, rows);
    perPage(state, pages);
}

void BM_LayoutPills(benchmark::State& s) { run(s, reports::ReportId::Pills, pills); }
void BM_BareLayoutPills(benchmark::State& s) { bareRun(s, reports::ReportId::Pills, pills); }
void BM_LayoutSunday(benchmark::State& s) { run(s, reports::ReportId::Sunday, schedules); }
void BM_BareLayoutSunday(benchmark::State& s) { bareRun(s, reports::ReportId::Sunday, schedules); }
void BM_LayoutDaySchedule(benchmark::State& s) { run(s, reports::ReportId::Sunday, schedules); }
void BM_BareLayoutDaySchedule(benchmark::State& s) { bareRun(s, reports::ReportId::Sunday, schedules); }

void BM_ShapeDaySchedule(benchmark::State& state) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr inner = scheduleRows(rows);
    for (auto _ : state) benchmark::DoNotOptimize(shapeOnce(*inner));
    perRow(state, rows);
}

void BM_BareShapeDaySchedule(benchmark::State& state) {
    const int rows = int(state.range(0));
    const data::RecordsetPtr inner = scheduleRows(rows);
    for (auto _ : state) benchmark::DoNotOptimize(bareShapeOnce(*inner));
    perRow(state, rows);
}

// The same medications in a database file, read raw: open, SELECT *, every value copied out.
QTemporaryDir* g_dir = nullptr;

void BM_ReadPillsDirect(benchmark::State& state) {
    const int rows = int(state.range(0));
    const QString folder = g_dir->path() + QStringLiteral("/%1").arg(rows);
    sqlite3* db = bench::newDatabase(folder);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(
        db,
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
            else if (v.type() == rt::Variant::Type::Date) sqlite3_bind_double(insert, at, v.asDate().julianDay());
            else sqlite3_bind_double(insert, at, v.toDouble());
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
    const QStringList cols = {"ID",         "PillID",   "PillName", "PillNumber", "Dosage",  "Qty",
                              "Schedule",   "DocID",    "Pharmacy", "Doctor",     "Refills", "Cost",
                              "RefillDate", "UserName", "UserID",   "Notes",      "Dose",    "DoseTimes"};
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
    perRow(state, rows);
    perPage(state, doc.pageCount());
}

// The items of the laid-out pages as a bare program draws them: each text at its place in
// its font and alignment, each rule and circle, by a QPdfWriter of the same paper.
struct BareItem {
    report::ItemKind kind;
    QRect rect;
    QFont font;
    int flags;
    QString text;
    QColor color;
};

std::vector<std::vector<BareItem>> bareItems(const report::Document& doc, const rt::Date& printDate) {
    std::vector<std::vector<BareItem>> pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const report::PageCodes codes = report::pageCodes(doc, i, printDate);
        auto& items = pages.emplace_back();
        const report::Page page = doc.page(i);
        for (const report::PlacedItem& p : page.items) {
            const report::Item& it = *p.item;
            const QFont font = report::painterFont(it.font);
            const bool wraps = p.rect.height() >= 2 * font.pixelSize() * 1.2;
            const int align = it.align == report::Align::Center  ? Qt::AlignHCenter
                              : it.align == report::Align::Right ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
            items.push_back({it.kind, p.rect.marginsRemoved(it.room), font,
                             align | Qt::AlignTop | (wraps ? Qt::TextWordWrap : 0), report::printedText(p, codes),
                             it.color});
        }
    }
    return pages;
}

[[gnu::noinline]] void barePaintOnce(const std::vector<std::vector<BareItem>>& pages, const QSize& paper,
                                     bool landscape, const QString& path) {
    QPdfWriter writer(path);
    const QPageSize size(QSizeF(paper.width() / 20.0, paper.height() / 20.0), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(600);
    writer.setTitle("Medication List By User");
    writer.setCreator("Corvane");
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(600.0 / 1440, 600.0 / 1440);  // twips
    const QRect whole(QPoint(0, 0), landscape ? paper.transposed() : paper);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        painter.fillRect(whole, Qt::white);
        for (const BareItem& it : pages[i]) {
            QPen pen(it.color);
            pen.setWidth(15);
            painter.setPen(pen);
            const QRect& r = it.rect;
            switch (it.kind) {
            case report::ItemKind::HLine: painter.drawLine(r.left(), r.top(), r.left() + r.width(), r.top()); break;
            case report::ItemKind::VLine: painter.drawLine(r.left(), r.top(), r.left(), r.top() + r.height()); break;
            case report::ItemKind::Circle: painter.drawEllipse(r); break;
            default:
                if (it.text.isEmpty()) break;
                painter.setFont(it.font);
                painter.drawText(r, it.flags, it.text);
            }
        }
    }
}

void barePaint(benchmark::State& state, data::RecordsetPtr (*make)(int)) {
    const int rows = int(state.range(0));
    const report::Document doc = report::layOut(reports::makeLayout(reports::ReportId::Pills, "Owner"), make(rows));
    const auto pages = bareItems(doc, rt::Date::today());
    QTemporaryDir dir;
    const QString path = dir.filePath("bare.pdf");
    for (auto _ : state) barePaintOnce(pages, doc.layout->paper, doc.layout->landscape, path);
    perRow(state, rows);
    perPage(state, doc.pageCount());
}

void BM_PaintPillsPdf(benchmark::State& s) { paint(s, pills); }
void BM_BarePaintPillsPdf(benchmark::State& s) { barePaint(s, pills); }
void BM_PaintLongPillsPdf(benchmark::State& s) { paint(s, longPills); }
void BM_BarePaintLongPillsPdf(benchmark::State& s) { barePaint(s, longPills); }

// The first layout pass of the process against the passes after it, at 20,000 schedules:
// what the first one pays once (memory taken from the system) shows as their ratio.
void firstPass() {
    const data::RecordsetPtr rs = schedules(20000);
    const auto layout = reports::makeLayout(reports::ReportId::Sunday, "Owner");
    std::vector<double> ms;
    std::vector<long> faults;
    for (int i = 0; i < 6; ++i) {
        const long before = minorFaults();
        QElapsedTimer timer;
        timer.start();
        layOutOnce(layout, rs);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        faults.push_back(minorFaults() - before);
    }
    const double first = ms.front();
    std::vector<double> later(ms.begin() + 1, ms.end());
    std::sort(later.begin(), later.end());
    const double median = later[later.size() / 2];
    std::printf(
        "day schedule, 20,000 rows: first pass %.2f ms (%ld page faults), later passes %.2f ms (median of 5; "
        "%ld faults in the second), %.2fx\n",
        first, faults[0], median, faults[1], first / median);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // painting needs the fonts
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    g_dir = &dir;
    const int iterations = bench::takeIterations(argc, argv);
    // Before anything else lays out: the first pass of the process (not when only listing
    // the benchmarks, nor for instruction counts).
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;
    if (iterations == 0 && !listing) firstPass();
    auto add = [iterations](const char* name, void (*fn)(benchmark::State&), std::initializer_list<int> sizes) {
        auto* b = benchmark::RegisterBenchmark(name, fn);
        for (int n : sizes) b->Arg(n);
        b->Unit(benchmark::kMillisecond);
        if (sizes.size() > 1) b->Complexity(benchmark::oN);
        if (iterations > 0) b->Iterations(iterations);
    };
    const auto pillSizes = {1250, 2500, 5000, 10000};
    const auto sundaySizes = {250, 500, 1000, 2000};
    const auto daySizes = {1000, 5000, 20000};
    add("BM_LayoutPills", BM_LayoutPills, pillSizes);
    add("BM_BareLayoutPills", BM_BareLayoutPills, pillSizes);
    add("BM_LayoutSunday", BM_LayoutSunday, sundaySizes);
    add("BM_BareLayoutSunday", BM_BareLayoutSunday, sundaySizes);
    add("BM_LayoutDaySchedule", BM_LayoutDaySchedule, daySizes);
    add("BM_BareLayoutDaySchedule", BM_BareLayoutDaySchedule, daySizes);
    add("BM_ShapeDaySchedule", BM_ShapeDaySchedule, daySizes);
    add("BM_BareShapeDaySchedule", BM_BareShapeDaySchedule, daySizes);
    add("BM_ReadPillsDirect", BM_ReadPillsDirect, {10000});
    add("BM_PaintPillsPdf", BM_PaintPillsPdf, pillSizes);
    add("BM_BarePaintPillsPdf", BM_BarePaintPillsPdf, pillSizes);
    add("BM_PaintLongPillsPdf", BM_PaintLongPillsPdf, pillSizes);
    add("BM_BarePaintLongPillsPdf", BM_BarePaintLongPillsPdf, pillSizes);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string suffix = iterations > 0 ? "/iterations:" + std::to_string(iterations) : "";
    auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name + suffix);
        return found == reporter.times.end() ? -1.0 : found->second;
    };
    // Each benchmark against the bare program doing the same work.
    const std::pair<const char*, std::initializer_list<int>> pairs[] = {
        {"LayoutPills", pillSizes},     {"LayoutSunday", sundaySizes}, {"LayoutDaySchedule", daySizes},
        {"ShapeDaySchedule", daySizes}, {"PaintPillsPdf", pillSizes},  {"PaintLongPillsPdf", pillSizes},
    };
    bool any = false;
    for (const auto& [name, sizes] : pairs)
        for (int n : sizes) {
            const std::string size = "/" + std::to_string(n);
            const double ours = time("BM_" + std::string(name) + size),
                         bare = time("BM_Bare" + std::string(name) + size);
            if (ours < 0 || bare < 0) continue;
            if (!any) std::printf("\n%-28s %12s %12s %10s\n", "benchmark", "ours (ms)", "bare (ms)", "ratio");
            any = true;
            std::printf("%-28s %12.3f %12.3f %9.2fx\n", (name + size).c_str(), ours, bare, ours / bare);
        }
    const double first = time("BM_LayoutDaySchedule/1000");
    any = false;
    for (int n : daySizes) {
        const double t = time("BM_LayoutDaySchedule/" + std::to_string(n));
        if (t < 0 || first < 0) continue;
        if (!any) std::printf("\n%-28s %12s %12s\n", "day schedule rows", "per row (us)", "vs 1000");
        any = true;
        std::printf("%-28d %12.3f %11.2fx\n", n, t * 1000 / n, (t / n) / (first / 1000));
    }
    const double layout = time("BM_LayoutPills/10000"), read = time("BM_ReadPillsDirect/10000");
    if (layout > 0 && read > 0)
        std::printf("\nmedication list, 10,000 rows: layout %.2f ms, raw read %.1f ms, %.2fx\n", layout, read,
                    layout / read);
    benchmark::Shutdown();
    return 0;
}
