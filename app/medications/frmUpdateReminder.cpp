// The schedule deletion list.
#include "app/medications/frmUpdateReminder.h"

#include "app/global.h"
#include "app/windowparts.h"
#include "platform/ui/units.h"

using namespace medications;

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
    addColumns(lvSchedule, scheduleColumns());

    const char* const titles[] = {"Control", "User Name", "Medication", "Physician"};
    const int lefts[] = {180, 1260, 4680, 7740};
    const int widths[] = {1005, 3345, 2985, 2715};
    for (int i = 0; i < 4; ++i) {
        ui::Label* title = makeLabel(this, QStringLiteral("lblTitle%1").arg(i), QString::fromLatin1(titles[i]),
                                     ui::twipsRect(lefts[i], 2790, widths[i], 360), arial(9.75, true),
                                     ui::color(app::kWhite));
        title->setBorderFixedSingle(true);
        ui::Label* value = lblData.add(i, makeLabel(this, QStringLiteral("lblData%1").arg(i), QString(),
                                                    ui::twipsRect(lefts[i], 3240, widths[i], 360), arial(9.75, true),
                                                    ui::color(app::kWhite)));
        value->setBorderFixedSingle(true);
        // Each value is known by its heading.
        value->setAccessibleName(title->caption());
    }

    const int buttonLefts[] = {180, 4695, 9180};
    ui::GraphicalButton** buttons[] = {&cmdDelete, &cmdClear, &cmdExit};
    const app::ButtonKind kinds[] = {app::ButtonKind::Delete, app::ButtonKind::Clear, app::ButtonKind::Exit};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = makeButton(kinds[i]);
        (*buttons[i])->setFont(arial(12, true));
        (*buttons[i])->setGeometry(ui::twipsRect(buttonLefts[i], 3780, 1275, 555));
    }

    connect(lvSchedule, &ui::ListView::itemClick, this, [this] { lvSchedule_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

const app::ListViewColumns& frmUpdateReminder::scheduleColumns() {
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
    fillListView(lvSchedule, [] { return currentPill().LoadSchedules(); }, scheduleColumns(),
                 [this](const rt::Error& e) { errorBox(this, e, QStringLiteral("  ")); });
}

void frmUpdateReminder::lvSchedule_Click() {
    ui::ListItem* row = lvSchedule->selectedItem();
    if (!row) return;
    hourglass();
    itmCurrent = row;
    app::steps(rt::lcMedications, [&] { lblData[0]->setCaption(row->key()); }, [&] { lblData[1]->setCaption(row->subItem(1)); },
               [&] { lblData[2]->setCaption(row->subItem(2)); }, [&] { lblData[3]->setCaption(row->subItem(3)); });
    defaultPointer();
}

void frmUpdateReminder::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Schedule Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Schedule record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Schedule Record was NOT Deleted! ");
    boxes.afterYes = [this] {
        clearForm();
        rt::tryStep(rt::lcMedications, [this] { emptyListView(lvSchedule); });
        LoadScheduleList();
    };
    runDelete(lblData[0]->caption(), [](const QString& id) { return currentPill().DeleteSchedule(id) != rt::False; },
              boxes);
}

void frmUpdateReminder::clearForm() {
    for (int i = 0; i < 4; ++i) rt::tryStep(rt::lcMedications, [&] { lblData[i]->setCaption(QString()); });
    rt::tryStep(rt::lcMedications, [this] { lvSchedule->setFocus(Qt::OtherFocusReason); });
}
