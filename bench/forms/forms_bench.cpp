// The medication update form's list of 10,000 medications: the store's own LoadPills read
// of the rows, the form filling its list view from that read (hidden, as when it opens, and
// shown, as after an update), and one column-click sort of the filled list. Prints what the
// fill adds to the read at the end. On a shared machine run it with --benchmark_repetitions=5:
// the summary then compares medians.
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "app/global.h"
#include "app/medications/frmEditPill.h"
#include "platform/ui/msgbox.h"
#include "store/pillfactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int kPills = 10000;

// 10,000 medications with every column of the list filled, names in no particular order.
void buildDatabase(const QString& folder) {
    sqlite3* db = bench::newDatabase(folder);
    sqlite3_stmt* pill = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                       "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) VALUES "
                       "('M-' || ?1, 'Medication ' || (?1 * 7919 % 10007), 'RX-' || ?1, 'Tablet', ?1 % 4 + 1, 'Daily', "
                       "'DR-' || (?1 % 50), 'Pharmacy ' || (?1 % 30), 'Dr. ' || (?1 % 50), ?1 % 6, 12.5 + ?1 % 100, "
                       "2461400.5 + ?1 % 60, 'User ' || (?1 % 20), 'User-' || (?1 % 20), 'Take with water')",
                       -1, &pill, nullptr);
    for (int i = 1; i <= kPills; ++i) {
        sqlite3_bind_int(pill, 1, i);
        sqlite3_step(pill);
        sqlite3_reset(pill);
    }
    sqlite3_finalize(pill);
    for (int i = 0; i < 50; ++i)
        sqlite3_exec(db, ("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-" + std::to_string(i) + "', 'Dr. " +
                          std::to_string(i) + "')").c_str(),
                     nullptr, nullptr, nullptr);
    bench::closeDatabase(db);
}

frmEditPill* g_form = nullptr;

void LoadPills(benchmark::State& state) {
    for (auto _ : state) {
        data::RecordsetPtr rows = currentPill().LoadPills();
        benchmark::DoNotOptimize(rows.get());
    }
    state.counters["rows"] = double(kPills);
}

// The list emptied and filled again, as after an update the user follows with another.
void FillPillList(benchmark::State& state) {
    if (state.range(0)) g_form->show();
    else g_form->hide();
    QApplication::processEvents();
    for (auto _ : state) {
        app::RecordForm::emptyListView(g_form->lvPills);
        g_form->LoadPillList();
        if (g_form->lvPills->itemCount() != kPills) state.SkipWithError("the list is not full");
    }
    g_form->hide();
}

void SortColumn(benchmark::State& state) {
    g_form->show();
    for (auto _ : state) g_form->sortByColumn(g_form->lvPills, 1);  // "Medication", alternating
    g_form->hide();
}


}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    buildDatabase(dir.path());
    ui::ScriptedResponder quiet;  // no box may wait for a person
    setProgramFolderForTesting(dir.path());
    setPillFactory([&dir] { return pills::createPillIn(dir.path()); });
    frmEditPill form;
    form.runLoad();
    g_form = &form;

    benchmark::RegisterBenchmark("LoadPills", LoadPills)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillPillList", FillPillList)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SortColumn", SortColumn)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto read = reporter.times.find("LoadPills");
    if (read != reporter.times.end()) {
        std::printf("\n%-22s %10s %12s %10s\n", "fill", "whole (ms)", "added (ms)", "added/read");
        for (const char* name : {"FillPillList/shown:0", "FillPillList/shown:1"}) {
            const auto fill = reporter.times.find(name);
            if (fill == reporter.times.end()) continue;
            const double added = fill->second - read->second;
            std::printf("%-22s %10.1f %12.1f %9.2fx\n", name, fill->second, added, added / read->second);
        }
    }
    if (!quiet.boxes().empty()) std::printf("\n%zu boxes were shown: something failed\n", quiet.boxes().size());
    g_form = nullptr;
    benchmark::Shutdown();
    return 0;
}
