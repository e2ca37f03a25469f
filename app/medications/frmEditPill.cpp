// The medication update form.
#include "app/medications/frmEditPill.h"

#include "app/global.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/format.h"
#include "platform/ui/units.h"

namespace {

const QString kCostPattern = QStringLiteral("##,##0.#0");

}  // namespace

frmEditPill::frmEditPill(QWidget* parent)
    : PillForm(QStringLiteral("frmEditPill"), QStringLiteral("Update Medication Record"), Kind::Update, parent) {
    lvPills = new ui::ListView(this);
    lvPills->setObjectName(QStringLiteral("lvPills"));
    lvPills->setGeometry(ui::twipsRect(180, 630, ui::pixelsToTwips(width()) - 360, fieldsTop() - 120 - 630));
    lvPills->setToolTip(QStringLiteral(" Click to select medication record to edit "));
    addColumns(lvPills, pillColumns());
    sortOnColumnClick(lvPills);
    // The list comes first in the Tab order, above the fields.
    orderTabs(lvPills);
    lvPills->setFocus();

    lblID = new ui::Label(QString(), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();

    connect(lvPills, &ui::ListView::itemClick, this, [this] { lvPills_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

const app::ListViewColumns& frmEditPill::pillColumns() {
    static const app::ListViewColumns columns = {
        {QStringLiteral("ID"), 750, ui::vbLeftJustify, QStringLiteral("PillID")},
        {QStringLiteral("Medication"), 2000, ui::vbLeftJustify, QStringLiteral("PillName")},
        {QStringLiteral("RX Number"), 1500, ui::vbLeftJustify, QStringLiteral("PillNumber")},
        {QStringLiteral("Dosage"), 1500, ui::vbLeftJustify, QStringLiteral("Dosage")},
        {QStringLiteral("Quantity"), 1000, ui::vbCenter, QStringLiteral("Qty")},
        {QStringLiteral("Schedule"), 1500, ui::vbLeftJustify, QStringLiteral("Schedule")},
        {QStringLiteral("Refills"), 1000, ui::vbCenter, QStringLiteral("Refills")},
        {QStringLiteral("Refill Date"), 1500, ui::vbLeftJustify, QStringLiteral("RefillDate"), app::shortDateOf},
        {QStringLiteral("Pharmacy"), 2000, ui::vbLeftJustify, QStringLiteral("Pharmacy")},
        {QStringLiteral("Doctor"), 2000, ui::vbLeftJustify, QStringLiteral("Doctor")},
        {QStringLiteral("Cost"), 1200, ui::vbRightJustify, QStringLiteral("Cost"), app::formatted(kCostPattern)},
        {QStringLiteral("Notes"), 1500, ui::vbLeftJustify, QStringLiteral("Notes")},
        {QStringLiteral("User Name"), 1440, ui::vbLeftJustify, QStringLiteral("UserName")},
        {QStringLiteral("User ID"), 1440, ui::vbLeftJustify, QStringLiteral("UserID")},
    };
    return columns;
}

void frmEditPill::formLoad() {
    app::steps(rt::lcMedications, [this] { lblID->hide(); }, [this] { datBox->setToday(); }, [this] { LoadPillList(); },
               [this] { LoadDoctorCombo(); }, [this] { LoadUserCombo(); });
}

namespace {

// Beyond the shown columns each row keeps its physician's key.
constexpr int kDocIdCell = 14;

}  // namespace

void frmEditPill::LoadPillList() {
    std::vector<app::ListColumn> cells;
    for (size_t i = 1; i < pillColumns().size(); ++i) cells.push_back({pillColumns()[i].field, pillColumns()[i].format});
    cells.push_back({QStringLiteral("DocID")});
    fillListView(lvPills, [] { return currentPill().LoadPills(); }, pillColumns().front().field, cells);
}

void frmEditPill::lvPills_Click() {
    ui::ListItem* row = lvPills->selectedItem();
    if (!row) return;
    hourglass();
    itmCurrent = row;
    auto cell = [row](int column) { return row->subItem(column); };
    app::steps(rt::lcMedications, 
        [&] { lblID->setCaption(row->key()); },
        [&] { txtBox[0]->setText(cell(1)); },
        [&] { txtBox[1]->setText(cell(2)); },
        [&] { cboBox[0]->setText(cell(3)); },
        [&] { txtBox[2]->setText(cell(4)); },
        [&] { cboBox[1]->setText(cell(5)); },
        [&] { txtBox[3]->setText(cell(6)); },
        [&] {
            // A row without a date that reads as one leaves the picker as it was.
            rt::Date date;
            if (rt::parseDate(cell(7), &date)) datBox->setValue(date);
        },
        [&] { txtBox[4]->setText(cell(8)); },
        // The record's own physician and user, by their keys: names repeat. One no longer
        // listed is chosen in neither list and keeps its stored name in sight.
        [&] { stored_ = {cell(kDocIdCell), cell(9), cell(13), cell(12)}; },
        [&] { selectByKey(cboBox[2], cboBox[5], stored_.docId, stored_.doctor); },
        [&] { txtBox[5]->setText(rt::format(rt::Variant(cell(10)), kCostPattern)); },
        [&] { rtBox->setText(cell(11)); },
        [&] { selectByKey(cboBox[3], cboBox[4], stored_.userId, stored_.userName); });
    defaultPointer();
}

std::vector<app::FieldCheck> frmEditPill::checks() {
    std::vector<app::FieldCheck> checks = fieldChecks({1, 2, 3, 6, 7, 4, 5, 13, 9});
    // The physician's name: the one chosen, or else the one the record has.
    checks.push_back({[this] { return (cboBox[2]->listIndex() >= 0 ? cboBox[2]->text() : stored_.doctor).isEmpty(); },
                      QStringLiteral("Doctor's Name is missing! "), cboBox[2]});
    for (app::FieldCheck& check : fieldChecks({11, 12})) checks.push_back(std::move(check));
    return checks;
}

pills::FieldArray frmEditPill::medicationArray(const QString& id) const {
    using namespace medications;
    pills::FieldArray fields = PillForm::medicationArray(id);
    // No entry chosen: the record keeps the physician and the user it has, IDs and names.
    if (cboBox[2]->listIndex() < 0) {
        fields[MedicationFields::Doctor] = stored_.doctor;
        fields[MedicationFields::DocID] = stored_.docId;
    }
    if (cboBox[3]->listIndex() < 0) {
        fields[MedicationFields::UserName] = stored_.userName;
        fields[MedicationFields::UserID] = stored_.userId;
    }
    return fields;
}

bool frmEditPill::ValidateFields() { return runChecks(checks()); }

void frmEditPill::clearAndReload() {
    clearForm();
    rt::tryStep(rt::lcMedications, [this] { emptyListView(lvPills); });
    LoadPillList();
}

void frmEditPill::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Medication Record Updated! ");
    boxes.question = QStringLiteral("Do you want to update another Medication record? ");
    boxes.successTitle = app::kTitleUpdated;
    boxes.failure = QStringLiteral("Medication Record was NOT Updated! ");
    boxes.afterYes = [this] { clearAndReload(); };
    // With no record selected the store would change nothing and the form report success.
    const QString id = lblID->caption();
    runSaveSelected(id, checks(), [this, id] { return sendMedication(&pills::_Pill::UpdatePill, id); }, boxes);
}

void frmEditPill::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Medication Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Medication record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Medication Record was NOT Deleted! ");
    boxes.afterYes = [this] { clearAndReload(); };
    runDelete(lblID->caption(), [](const QString& id) { return currentPill().DeletePill(id) != rt::False; }, boxes);
}

void frmEditPill::clearForm() {
    stored_ = {};
    for (int i : {2, 3}) forgetUnlisted(cboBox[i]);
    for (int i = 0; i <= 5; ++i) rt::tryStep(rt::lcMedications, [&] { cboBox[i]->setListIndex(-1); });
    for (int i = 0; i <= 5; ++i) rt::tryStep(rt::lcMedications, [&] { txtBox[i]->setText(QString()); });
    app::steps(rt::lcMedications, [this] { lblID->setCaption(QString()); }, [this] { rtBox->setText(QString()); },
               [this] { datBox->setToday(); }, [this] { lvPills->setFocus(Qt::OtherFocusReason); });
}
