// The schedule deletion list.
#include "app/medications/frmUpdateReminder.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/ui/units.h"

using namespace medications;

// Every control sits at a fixed twip position on a fixed-size window. The list's click and the
// Delete and Clear buttons are connected last, once every control they touch exists.
frmUpdateReminder::frmUpdateReminder(QWidget* parent) : app::RecordForm(QStringLiteral("frmUpdateReminder"), parent) {
    setFixedSize(ui::twipsSize(10665, 4545));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(arial(9.75));

    lblHeader = makeLabel(this, QStringLiteral("lblHeader"), QStringLiteral("Delete Medication Schedule"),
                          ui::twipsRect(180, 90, 10275, 465), arial(14.25, true), ui::color(app::kTooltipBack));
    lblHeader->setBorderFixedSingle(true);

    lvSchedule = new ui::ListView(this);
    lvSchedule->setObjectName(QStringLiteral("lvSchedule"));
    lvSchedule->setGeometry(ui::twipsRect(180, 630, 10275, 2085));
    lvSchedule->setToolTip(QStringLiteral(" Click to select schedule to delete "));
    lists.addColumns(lvSchedule, scheduleColumns());

    // A heading and a value label over each of the first four columns.
    const char* const titles[] = {"Control", "User Name", "Medication", "Physician"};
    // These arrays are indexed by the ScheduleValue number, like titles, so Id to Physician must
    // stay 0 to 3 in this order. The value row sits 450 twips below the heading row, at 3240
    // against 2790.
    const int lefts[] = {180, 1260, 4680, 7740};
    const int widths[] = {1005, 3345, 2985, 2715};
    for (int i : {ScheduleValue::Id, ScheduleValue::User, ScheduleValue::Medication, ScheduleValue::Physician}) {
        ui::Label* title =
            makeLabel(this, QStringLiteral("lblTitle%1").arg(i), QString::fromLatin1(titles[i]),
                      ui::twipsRect(lefts[i], 2790, widths[i], 360), arial(9.75, true), ui::color(app::kWhite));
        title->setBorderFixedSingle(true);
        // Each value label is stored under its ScheduleValue number, which is how lvSchedule_Click
        // and clearForm reach it.
        ui::Label* value = lblData.add(
            i, makeLabel(this, QStringLiteral("lblData%1").arg(i), QString(),
                         ui::twipsRect(lefts[i], 3240, widths[i], 360), arial(9.75, true), ui::color(app::kWhite)));
        value->setBorderFixedSingle(true);
        // Each value is known by its heading.
        value->setAccessibleName(title->caption());
    }

    const int buttonLefts[] = {180, 4695, 9180};
    ui::GraphicalButton** buttons[] = {&cmdDelete, &cmdClear, &cmdExit};
    const app::ButtonKind kinds[] = {app::ButtonKind::Delete, app::ButtonKind::Clear, app::ButtonKind::Exit};
    // The three arrays are read in step: button i takes kinds[i] and buttonLefts[i], and all three
    // share the row at 3780.
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = frame.button(kinds[i]);
        (*buttons[i])->setFont(arial(12, true));
        (*buttons[i])->setGeometry(ui::twipsRect(buttonLefts[i], 3780, 1275, 555));
    }

    connect(lvSchedule, &ui::ListView::itemClick, this, [this] { lvSchedule_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

const app::ListViewColumns& frmUpdateReminder::scheduleColumns() {
    // The columns are built once, on the first call, and shared afterwards. The entries' order
    // must match ScheduleColumn, because lvSchedule_Click reads sub-items by those numbers.
    static const app::ListViewColumns columns = {
        {QStringLiteral("Control"), 800, ui::vbLeftJustify, QStringLiteral("DailyID")},
        {QStringLiteral("User Name"), 2000, ui::vbLeftJustify, QStringLiteral("UserName")},
        {QStringLiteral("Medication"), 2500, ui::vbLeftJustify, QStringLiteral("Med")},
        {QStringLiteral("Physician"), 2000, ui::vbLeftJustify, QStringLiteral("DocName")},
        {QStringLiteral("Type"), 1440, ui::vbLeftJustify, QStringLiteral("Dosage")},
        {QStringLiteral("Taken"), 1440, ui::vbLeftJustify, QStringLiteral("Schedule")},
    };
    return columns;
}

void frmUpdateReminder::LoadScheduleList() {
    // An error while loading goes to errorBox with a two-space separator, so the box reads "Error:
    // 6  Description: Overflow" rather than the dashed default.
    lists.fill(
        lvSchedule, [] { return currentPill().LoadSchedules(); }, scheduleColumns(),
        [this](const rt::Error& e) { errorBox(&frame, e, QStringLiteral("  ")); });
}

void frmUpdateReminder::lvSchedule_Click() {
    ui::ListItem* row = lvSchedule->selectedItem();
    // With no highlighted row the click changes nothing, and the value labels keep the last
    // selection.
    if (!row) return;
    frame.hourglass();
    itmCurrent = row;
    // The ID comes from the row's key, not from a sub-item. cmdDelete_Click deletes by this
    // caption.
    lblData[ScheduleValue::Id]->setCaption(row->key());
    lblData[ScheduleValue::User]->setCaption(row->subItem(ScheduleColumn::User));
    lblData[ScheduleValue::Medication]->setCaption(row->subItem(ScheduleColumn::Medication));
    lblData[ScheduleValue::Physician]->setCaption(row->subItem(ScheduleColumn::Physician));
    frame.defaultPointer();
}

void frmUpdateReminder::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Schedule Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Schedule record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Schedule Record was NOT Deleted! ");
    // This runs after the user agrees to delete another. The labels are emptied, and the list is
    // emptied and read again so the deleted schedule no longer appears.
    boxes.afterYes = [this] {
        clearForm();
        lists.empty(lvSchedule);
        LoadScheduleList();
    };
    // Any result of DeleteSchedule other than rt::False counts as deleted. The boxes set above
    // carry the message for each outcome.
    saving.deleteRecord(
        lblData[ScheduleValue::Id]->caption(),
        [](const QString& id) { return currentPill().DeleteSchedule(id) != rt::False; }, boxes);
}

void frmUpdateReminder::clearForm() {
    // Only the labels are touched. Focus goes back to the list so the next schedule can be picked.
    for (const auto& [index, value] : lblData) value->setCaption(QString());
    lvSchedule->setFocus(Qt::OtherFocusReason);
}
