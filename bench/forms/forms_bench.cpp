// The record forms' lists over many rows, each beside the store read that feeds it.
//
// The medication update form's list of 10,000 medications: the store's own LoadPills read,
// the form filling its list view from that read (hidden, as when it opens, and shown, as
// after an update), and one column-click sort of the filled list.
//
// Then every sorted drop-down list with its hidden companions and every list view, at
// 10,000 and 40,000 rows, each beside its read (BM_Load...): the schedule form's medication
// list with its five companions (BM_FillSortedCombo), its user and physician lists, the
// medication update form's physician list, and the list views of the medication,
// physician, appointment and schedule update forms. The summary at the end gives each fill
// as a multiple of its read and the growth from 10,000 to 40,000 rows.
//
// On a shared machine run it with --benchmark_repetitions=5: the summary then compares medians.
#include "app/global.h"
#include "app/medications/frmAddReminder.h"
#include "app/medications/frmEditPill.h"
#include "app/medications/frmUpdateReminder.h"
#include "app/people/frmEditAppts.h"
#include "app/people/frmEditDoc.h"
#include "bench/common/medianreporter.h"
#include "bench/common/schemadb.h"
#include "platform/runtime/textorder.h"
#include "platform/ui/msgbox.h"
#include "store/pillfactory.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kPills = 10000;

using bench::exec;

using bench::numbers;

// Rows in every table the lists read, every column they show filled: names in no particular
// order, some the same and some differing only in case; physicians as many as doctors.
void buildDatabase(const QString& folder, int rows, int doctors) {
    sqlite3* db = bench::newDatabase(folder);
    const std::string n = std::to_string(rows);
    const std::string half = std::to_string(rows / 2 + 7);
    exec(db, numbers(rows) +
                 "INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, Doctor, "
                 "Refills, Cost, RefillDate, UserName, UserID, Notes) SELECT 'M-' || i, "
                 "CASE i % 4 WHEN 0 THEN 'medication ' ELSE 'Medication ' END || (i * 7919 % " +
                 half +
                 "), "
                 "'RX-' || i, 'Tablet', i % 4 + 1, 'Daily', 'DR-' || (i % " +
                 std::to_string(doctors) +
                 "), "
                 "'Pharmacy ' || (i % 30), 'Dr. ' || (i % " +
                 std::to_string(doctors) +
                 "), i % 6, 12.5 + i % 100, "
                 "2461400.5 + i % 60, 'User ' || (i * 104729 % " +
                 n + "), 'User-' || (i * 104729 % " + n +
                 "), "
                 "'Take with water' FROM n;");
    exec(db, numbers(doctors) +
                 "INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, Phone1, "
                 "Phone2, Email, Notes, UserName, UserID) SELECT 'DR-' || (i - 1), "
                 "CASE i % 3 WHEN 0 THEN 'dr. ' ELSE 'Dr. ' END || ((i - 1) * 7919 % " +
                 std::to_string(doctors) +
                 "), 'Clinic ' || (i % 40), i || ' Main Street', 'Suite ' || (i % 9), 'Halifax', 'NS', 'B3H 1A1', "
                 "'902-555-0100', '902-555-0199', 'dr' || i || '@example.org', 'Mornings only', 'User ' || (i % 20), "
                 "'User-' || (i % 20) FROM n;");
    exec(db, numbers(rows) +
                 "INSERT INTO tblAppts (ApptID, DocName, ClinicName, Address1, Address2, DocID, City, Phone1, Phone2, "
                 "ApptDate, ApptTime, UserName, UserID, Notes) SELECT 'A-' || i, 'Dr. ' || (i * 7919 % " +
                 n +
                 "), "
                 "'Clinic ' || (i % 40), i || ' Main Street', 'Suite ' || (i % 9), 'DR-' || (i % 50), 'Halifax', "
                 "'902-555-0100', '902-555-0199', 2461400.5 + i % 365, '10:30 AM', 'User ' || (i % 20), "
                 "'User-' || (i % 20), 'Bring the card' FROM n;");
    std::string flags, values;
    const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int d = 0; d < 7; ++d) {
        flags += std::string(", ") + days[d];
        values += ", CASE (i + " + std::to_string(d) + ") % 3 WHEN 0 THEN 'YES' ELSE 'NO' END";
    }
    for (int h = 0; h < 24; ++h) {
        flags += std::string(", ") + (h < 12 ? "AM" : "PM") + std::to_string(h % 12 == 0 ? 12 : h % 12);
        values += ", CASE (i + " + std::to_string(h) + ") % 8 WHEN 0 THEN 'YES' ELSE 'NO' END";
    }
    exec(db, numbers(rows) + "INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty" + flags +
                 ", DocName, Pharmacy, RefillDate, DocID, UserID, PillID, PillName) SELECT 'D-' || i, "
                 "'User ' || (i * 104729 % " +
                 n + "), 'Medication ' || (i * 7919 % " + half +
                 "), 'Tablet', "
                 "'Daily', 1" +
                 values +
                 ", 'Dr. ' || (i % 50), 'Pharmacy ' || (i % 30), 2461400.5 + i % 60, "
                 "'DR-' || (i % 50), 'User-' || (i * 104729 % " +
                 n + "), 'M-' || i, 'Medication ' || i FROM n;");
    bench::closeDatabase(db);
}

// One database and the forms over it.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<frmAddReminder> schedule;
    std::unique_ptr<frmEditPill> pills;
    std::unique_ptr<frmEditDoc> docs;
    std::unique_ptr<frmEditAppts> appts;
    std::unique_ptr<frmUpdateReminder> schedules;
};

std::map<int, std::unique_ptr<Fixture>> g_sized;  // by rows: every table that full
std::unique_ptr<Fixture> g_legacy;                // 10,000 medications and 50 physicians
frmEditPill* g_form = nullptr;                    // the medication update form over g_legacy, loaded

// The store reads that database from here on.
Fixture& use(Fixture& f) {
    const QString folder = f.dir.path();
    setProgramFolderForTesting(folder);
    setPillFactory([folder] { return pills::createPillIn(folder); });
    newPill();
    return f;
}
Fixture& use(int rows) { return use(*g_sized.at(rows)); }

void LoadPills(benchmark::State& state) {
    use(*g_legacy);
    for (auto _ : state) {
        data::RecordsetPtr rows = currentPill().LoadPills();
        benchmark::DoNotOptimize(rows.get());
    }
    state.counters["rows"] = double(kPills);
}

// The list emptied and filled again, as after an update the user follows with another.
void FillPillList(benchmark::State& state) {
    use(*g_legacy);
    if (state.range(0)) g_form->show();
    else g_form->hide();
    QApplication::processEvents();
    for (auto _ : state) {
        app::ListFiller::empty(g_form->lvPills);
        g_form->LoadPillList();
        if (g_form->lvPills->itemCount() != kPills) state.SkipWithError("the list is not full");
    }
    g_form->hide();
}

void SortColumn(benchmark::State& state) {
    use(*g_legacy);
    g_form->show();
    // A click on "Medication", as the header sends it: the direction alternates.
    for (auto _ : state) emit g_form->lvPills->columnClick(1);
    g_form->hide();
}

// ---- many rows: each fill beside its read

using Member = data::RecordsetPtr (pills::_Pill::*)();

template <Member member>
void Read(benchmark::State& state) {
    use(int(state.range(0)));
    for (auto _ : state) {
        data::RecordsetPtr rows = (currentPill().*member)();
        benchmark::DoNotOptimize(rows.get());
        if (!rows) state.SkipWithError("no recordset");
    }
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times a fill (the benchmark's own time) and, in turn with it, the store read it stands
// on alone: on a shared machine whose speed drifts, and with a heap that each fill leaves
// otherwise, the two are then measured alike. Counters: the read's median time and the
// fill as a multiple of it, by the clock and by CPU time.
void measureFill(benchmark::State& state, Member read, const std::function<void()>& empty,
                 const std::function<void()>& fill) {
    std::vector<double> reads, readsCpu, fills, fillsCpu;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        empty();  // the forms fill their lists when they open, empty
        clock.start();
        double cpu = threadCpuMs();
        {
            data::RecordsetPtr rows = (currentPill().*read)();
            benchmark::DoNotOptimize(rows.get());
        }
        reads.push_back(clock.nsecsElapsed() / 1e6);
        readsCpu.push_back(threadCpuMs() - cpu);
        state.ResumeTiming();
        clock.start();
        cpu = threadCpuMs();
        fill();
        fills.push_back(clock.nsecsElapsed() / 1e6);
        fillsCpu.push_back(threadCpuMs() - cpu);
    }
    state.counters["read_ms"] = median(reads);
    state.counters["fill/read"] = median(fills) / median(reads);
    state.counters["cpu_fill/read"] = median(fillsCpu) / median(readsCpu);
}

// A form's drop-down list by its index, as the form names it ("cboBox5").
ui::ComboBox* cboBox(const QWidget* form, int index) {
    return form->findChild<ui::ComboBox*>(QStringLiteral("cboBox%1").arg(index));
}

// A sorted list and its companions filled by the form's loader.
void fillCombos(benchmark::State& state, QWidget* form, std::initializer_list<int> lists, Member read,
                const std::function<void()>& loader) {
    measureFill(
        state, read,
        [&] {
        for (int i : lists) cboBox(form, i)->clear();
        },
        loader);
    const int first = *lists.begin();
    for (int i : lists)
        if (cboBox(form, i)->listCount() != cboBox(form, first)->listCount() || cboBox(form, i)->listCount() == 0)
            state.SkipWithError("the lists are not filled alike");
    state.counters["items"] = double(cboBox(form, first)->listCount());
}

// The schedule form's medication list with its refill date, pharmacy, ID, physician and physician ID.
void FillSortedCombo(benchmark::State& state) {
    frmAddReminder* form = use(int(state.range(0))).schedule.get();
    fillCombos(state, form, {1, 6, 7, 8, 10, 11}, &pills::_Pill::LoadMedications,
               [form] { form->LoadMedicationCombo(); });
}

void FillUserCombo(benchmark::State& state) {
    frmAddReminder* form = use(int(state.range(0))).schedule.get();
    fillCombos(state, form, {0, 5}, &pills::_Pill::LoadDailyUsers, [form] { form->LoadUserCombo(); });
}

void FillDoctorCombo(benchmark::State& state) {
    frmAddReminder* form = use(int(state.range(0))).schedule.get();
    fillCombos(state, form, {4, 9}, &pills::_Pill::LoadDocs, [form] { form->LoadDoctorCombo(); });
}

// The medication update form's physician list and its IDs.
void FillPillDoctorCombo(benchmark::State& state) {
    frmEditPill* form = use(int(state.range(0))).pills.get();
    fillCombos(state, form, {2, 5}, &pills::_Pill::LoadDocs, [form] { form->LoadDoctorCombo(); });
}

void fillList(benchmark::State& state, ui::ListView* list, Member read, const std::function<void()>& loader) {
    measureFill(
        state, read, [list] { app::ListFiller::empty(list); }, loader);
    if (list->itemCount() != int(state.range(0))) state.SkipWithError("the list is not full");
}

// Each form's list view filled by its loader (the appointment form's loader also fills its
// physician list: its list view is filled here as that loader fills it, alone).
void FillPillListRows(benchmark::State& state) {
    frmEditPill* form = use(int(state.range(0))).pills.get();
    fillList(state, form->lvPills, &pills::_Pill::LoadPills, [form] { form->LoadPillList(); });
}

void FillDocList(benchmark::State& state) {
    frmEditDoc* form = use(int(state.range(0))).docs.get();
    fillList(state, form->lvDocs, &pills::_Pill::LoadDoctors, [form] { form->LoadDocList(); });
}

void FillApptList(benchmark::State& state) {
    frmEditAppts* form = use(int(state.range(0))).appts.get();
    app::FormWindow window(form);
    app::ListFiller filler(form, window);
    fillList(state, form->lvAppts, &pills::_Pill::LoadAppts, [form, &filler] {
        filler.fill(
            form->lvAppts, [] { return currentPill().LoadAppts(); }, frmEditAppts::columns());
    });
}

void FillScheduleList(benchmark::State& state) {
    frmUpdateReminder* form = use(int(state.range(0))).schedules.get();
    fillList(state, form->lvSchedule, &pills::_Pill::LoadSchedules, [form] { form->LoadScheduleList(); });
}

// ---- the anchors: bare Qt doing the same work over the same read

// One column of an anchor: the field and, where the form formats it, the form's formatter.
struct AnchorColumn {
    QString field;
    std::function<QString(const rt::Variant&)> format = {};
};

// The texts of every row, column by column, read from the recordset by column number. A
// formatted column remembers the text made for each value, as the forms do (dates and
// amounts repeat down a column).
std::vector<QStringList> anchorTexts(const data::RecordsetPtr& rows, const std::vector<AnchorColumn>& columns) {
    std::vector<QStringList> texts(columns.size());
    if (!rows) return texts;
    std::vector<int> at;
    std::vector<QHash<double, QString>> made(columns.size());
    for (const AnchorColumn& column : columns) at.push_back(rows->columnIndex(column.field));
    for (QStringList& list : texts) list.reserve(qsizetype(rows->recordCount()));
    if (!(rows->eof() && rows->bof())) rows->moveFirst();
    for (; !rows->eof(); rows->moveNext())
        for (size_t c = 0; c < columns.size(); ++c) {
            const rt::Variant& value = rows->field(at[c]);
            if (value.isNull() || value.isEmpty()) texts[c] << QString();
            else if (!columns[c].format) texts[c] << value.toString();
            else {
                const double key = value.toDouble();
                auto it = made[c].constFind(key);
                if (it == made[c].cend()) it = made[c].insert(key, columns[c].format(value));
                texts[c] << it.value();
            }
        }
    return texts;
}

// A drop-down list and its companions as bare Qt fills them: each list a QComboBox over a
// QStringListModel, the rows put in the order of the first list's texts (the same order of
// texts the program sorts by), each model given its whole list at once.
struct ComboAnchor {
    std::vector<std::unique_ptr<QComboBox>> boxes;
    std::vector<QStringListModel*> models;
    void fill(const data::RecordsetPtr& rows, const std::vector<AnchorColumn>& columns, bool sorted) {
        std::vector<QStringList> texts = anchorTexts(rows, columns);
        while (boxes.size() < columns.size()) {
            boxes.push_back(std::make_unique<QComboBox>());
            models.push_back(new QStringListModel(boxes.back().get()));
            boxes.back()->setModel(models.back());
        }
        if (sorted && !texts.empty()) {
            const QStringList& names = texts[0];
            std::vector<int> order(size_t(names.size()));
            for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
            const rt::TextOrder& textOrder = rt::TextOrder::current();
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return textOrder.compare(names[a], names[b]) < 0; });
            for (QStringList& list : texts) {
                QStringList inOrder;
                inOrder.reserve(list.size());
                for (int i : order) inOrder << list[i];
                list.swap(inOrder);
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) models[i]->setStringList(texts[i]);
    }
    void empty() {
        for (QStringListModel* model : models) model->setStringList({});
    }
};

// The least table model: one array of rows, each row its cells.
class FlatRows : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : columns_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
        return rows_[size_t(index.row())].value(index.column());
    }
    void set(std::vector<QStringList>&& rows, int columns) {
        beginResetModel();
        rows_.swap(rows);
        columns_ = columns;
        endResetModel();
    }

private:
    std::vector<QStringList> rows_;
    int columns_ = 0;
};

// A list view as bare Qt fills it: a QTreeView over that model, the rows made from the
// columns' texts and given to the model at once.
struct ListAnchor {
    QTreeView view;
    FlatRows model;
    ListAnchor() {
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setModel(&model);
    }
    void fill(const data::RecordsetPtr& rows, const std::vector<AnchorColumn>& columns) {
        const std::vector<QStringList> texts = anchorTexts(rows, columns);
        std::vector<QStringList> cells(texts.empty() ? 0 : size_t(texts[0].size()));
        for (size_t r = 0; r < cells.size(); ++r) {
            cells[r].reserve(qsizetype(texts.size()));
            for (const QStringList& column : texts) cells[r] << column[qsizetype(r)];
        }
        model.set(std::move(cells), int(columns.size()));
    }
    void empty() { model.set({}, 0); }
};

std::map<std::string, std::unique_ptr<ComboAnchor>> g_comboAnchors;  // by benchmark and rows
std::map<std::string, std::unique_ptr<ListAnchor>> g_listAnchors;

template <class Anchor>
Anchor& anchorFor(std::map<std::string, std::unique_ptr<Anchor>>& anchors, const char* name,
                  const benchmark::State& state) {
    std::unique_ptr<Anchor>& anchor = anchors[name + std::to_string(state.range(0))];
    if (!anchor) anchor = std::make_unique<Anchor>();
    return *anchor;
}

void comboAnchor(benchmark::State& state, const char* name, Member read, const std::vector<AnchorColumn>& columns,
                 bool sorted) {
    use(int(state.range(0)));
    ComboAnchor& anchor = anchorFor(g_comboAnchors, name, state);
    measureFill(
        state, read, [&] { anchor.empty(); }, [&] { anchor.fill((currentPill().*read)(), columns, sorted); });
    state.counters["items"] = double(anchor.boxes.empty() ? 0 : anchor.boxes[0]->count());
}

void AnchorSortedCombo(benchmark::State& state) {
    comboAnchor(state, "medications", &pills::_Pill::LoadMedications,
                {{QStringLiteral("PillName")},
                 {QStringLiteral("RefillDate"), app::shortDateOf},
                 {QStringLiteral("Pharmacy")},
                 {QStringLiteral("PillID")},
                 {QStringLiteral("Doctor")},
                 {QStringLiteral("DocID")}},
                true);
}

void AnchorUserCombo(benchmark::State& state) {
    comboAnchor(state, "users", &pills::_Pill::LoadDailyUsers,
                {{QStringLiteral("UserName")}, {QStringLiteral("UserID")}}, true);
}

void AnchorDoctorCombo(benchmark::State& state) {
    comboAnchor(state, "physicians", &pills::_Pill::LoadDocs, {{QStringLiteral("DocName")}, {QStringLiteral("DocID")}},
                true);
}

// The columns a form's list view shows, with the key first.
std::vector<AnchorColumn> anchorColumns(const app::ListViewColumns& columns) {
    std::vector<AnchorColumn> made;
    for (const app::ListViewColumn& column : columns) made.push_back({column.field, column.format});
    return made;
}

void listAnchor(benchmark::State& state, const char* name, Member read, const std::vector<AnchorColumn>& columns) {
    use(int(state.range(0)));
    ListAnchor& anchor = anchorFor(g_listAnchors, name, state);
    measureFill(
        state, read, [&] { anchor.empty(); }, [&] { anchor.fill((currentPill().*read)(), columns); });
    if (anchor.model.rowCount() != int(state.range(0))) state.SkipWithError("the list is not full");
}

void AnchorPillList(benchmark::State& state) {
    std::vector<AnchorColumn> columns = anchorColumns(frmEditPill::pillColumns());
    columns.push_back({QStringLiteral("DocID")});  // kept beyond the shown columns, as the form keeps it
    listAnchor(state, "medications", &pills::_Pill::LoadPills, columns);
}

void AnchorDocList(benchmark::State& state) {
    listAnchor(state, "physicians", &pills::_Pill::LoadDoctors, anchorColumns(frmEditDoc::columns()));
}

void AnchorApptList(benchmark::State& state) {
    listAnchor(state, "appointments", &pills::_Pill::LoadAppts, anchorColumns(frmEditAppts::columns()));
}

void AnchorScheduleList(benchmark::State& state) {
    listAnchor(state, "schedules", &pills::_Pill::LoadSchedules, anchorColumns(frmUpdateReminder::scheduleColumns()));
}

constexpr int kSizes[] = {10000, 40000};

// Keeps each benchmark's counters too (their medians with --benchmark_repetitions).
class Reporter : public bench::MedianReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if ((r.run_type == Run::RT_Iteration && !medians_.count(name)) || median) {
                for (const auto& [counter, value] : r.counters) counters[name][counter] = value.value;
                if (median) medians_.insert(name);
            }
        }
        MedianReporter::ReportRuns(runs);
    }
    double counter(const std::string& name, const std::string& counter) const {
        const auto it = counters.find(name);
        if (it == counters.end()) return -1;
        const auto value = it->second.find(counter);
        return value == it->second.end() ? -1 : value->second;
    }
    std::map<std::string, std::map<std::string, double>> counters;  // by benchmark, then counter

private:
    std::set<std::string> medians_;
};

void registerSized(const char* name, void (*fn)(benchmark::State&)) {
    auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    for (int rows : kSizes) b->Arg(rows);
}

// Each fill and its anchor (the medication update form's physician list has the same rows as
// the schedule form's).
const std::pair<const char*, const char*> kFills[] = {
    {"BM_FillSortedCombo", "BM_AnchorSortedCombo"}, {"BM_FillUserCombo", "BM_AnchorUserCombo"},
    {"BM_FillDoctorCombo", "BM_AnchorDoctorCombo"}, {"BM_FillPillDoctorCombo", "BM_AnchorDoctorCombo"},
    {"BM_FillPillList", "BM_AnchorPillList"},       {"BM_FillDocList", "BM_AnchorDocList"},
    {"BM_FillApptList", "BM_AnchorApptList"},       {"BM_FillScheduleList", "BM_AnchorScheduleList"}};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::ScriptedResponder quiet;  // no box may wait for a person
    benchmark::Initialize(&argc, argv);

    g_legacy = std::make_unique<Fixture>();
    buildDatabase(g_legacy->dir.path(), kPills, 50);
    for (int rows : kSizes) {
        auto f = std::make_unique<Fixture>();
        buildDatabase(f->dir.path(), rows, rows);
        use(*f);
        // Made without their load: each benchmark fills what it measures.
        f->schedule = std::make_unique<frmAddReminder>();
        f->pills = std::make_unique<frmEditPill>();
        f->docs = std::make_unique<frmEditDoc>();
        f->appts = std::make_unique<frmEditAppts>();
        f->schedules = std::make_unique<frmUpdateReminder>();
        g_sized[rows] = std::move(f);
    }
    use(*g_legacy);
    frmEditPill form;
    form.runLoad();
    g_form = &form;

    benchmark::RegisterBenchmark("LoadPills", LoadPills)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillPillList", FillPillList)
        ->ArgName("shown")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SortColumn", SortColumn)->Unit(benchmark::kMillisecond);

    registerSized("BM_LoadMedications", Read<&pills::_Pill::LoadMedications>);
    registerSized("BM_FillSortedCombo", FillSortedCombo);
    registerSized("BM_AnchorSortedCombo", AnchorSortedCombo);
    registerSized("BM_LoadDailyUsers", Read<&pills::_Pill::LoadDailyUsers>);
    registerSized("BM_FillUserCombo", FillUserCombo);
    registerSized("BM_AnchorUserCombo", AnchorUserCombo);
    registerSized("BM_LoadDocs", Read<&pills::_Pill::LoadDocs>);
    registerSized("BM_FillDoctorCombo", FillDoctorCombo);
    registerSized("BM_AnchorDoctorCombo", AnchorDoctorCombo);
    registerSized("BM_FillPillDoctorCombo", FillPillDoctorCombo);
    registerSized("BM_LoadPills", Read<&pills::_Pill::LoadPills>);
    registerSized("BM_FillPillList", FillPillListRows);
    registerSized("BM_AnchorPillList", AnchorPillList);
    registerSized("BM_LoadDoctors", Read<&pills::_Pill::LoadDoctors>);
    registerSized("BM_FillDocList", FillDocList);
    registerSized("BM_AnchorDocList", AnchorDocList);
    registerSized("BM_LoadAppts", Read<&pills::_Pill::LoadAppts>);
    registerSized("BM_FillApptList", FillApptList);
    registerSized("BM_AnchorApptList", AnchorApptList);
    registerSized("BM_LoadSchedules", Read<&pills::_Pill::LoadSchedules>);
    registerSized("BM_FillScheduleList", FillScheduleList);
    registerSized("BM_AnchorScheduleList", AnchorScheduleList);

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto time = [&](const std::string& name) {
        const auto it = reporter.times.find(name);
        return it == reporter.times.end() ? -1.0 : it->second;
    };
    const double read = time("LoadPills");
    if (read > 0) {
        std::printf("\n%-22s %10s %12s %10s\n", "fill", "whole (ms)", "added (ms)", "added/read");
        for (const char* name : {"FillPillList/shown:0", "FillPillList/shown:1"}) {
            const double fill = time(name);
            if (fill < 0) continue;
            std::printf("%-22s %10.1f %12.1f %9.2fx\n", name, fill, fill - read, (fill - read) / read);
        }
    }
    // Each fill beside its read (measured in turn with it), by the clock and by CPU time, beside
    // its anchor, and its growth from 10,000 to 40,000 rows (the anchor's after it).
    bool header = false;
    for (const auto& [fillName, anchorName] : kFills) {
        const std::string fill = fillName, anchor = anchorName;
        for (int rows : kSizes) {
            const std::string size = "/" + std::to_string(rows);
            const double f = time(fill + size), a = time(anchor + size);
            if (f < 0) continue;
            if (!header) {
                std::printf("\n%-30s %9s %9s %10s %10s %10s %11s %12s %10s\n", "fill", "fill ms", "read ms",
                            "fill/read", "(by CPU)", "anchor ms", "fill/anchor", "40000/10000", "(anchor)");
                header = true;
            }
            std::printf("%-30s %9.1f %9.1f %9.2fx %9.2fx", (fill + size).c_str(), f,
                        reporter.counter(fill + size, "read_ms"), reporter.counter(fill + size, "fill/read"),
                        reporter.counter(fill + size, "cpu_fill/read"));
            if (a > 0) std::printf(" %10.1f %10.2fx", a, f / a);
            else std::printf(" %10s %11s", "", "");
            const double small = time(fill + "/10000"), smallAnchor = time(anchor + "/10000");
            if (rows == 40000 && small > 0) std::printf(" %11.2fx", f / small);
            if (rows == 40000 && smallAnchor > 0 && a > 0) std::printf(" %9.2fx", a / smallAnchor);
            std::printf("\n");
        }
    }
    if (!quiet.boxes().empty()) std::printf("\n%zu boxes were shown: something failed\n", quiet.boxes().size());
    g_form = nullptr;
    g_comboAnchors.clear();
    g_listAnchors.clear();
    g_sized.clear();
    benchmark::Shutdown();
    return 0;
}
