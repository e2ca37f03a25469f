// The medication update form.
#include "app/medications/frmEditPill.h"

#include "app/global.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/format.h"
#include "platform/ui/units.h"

using namespace medications;

namespace {

// The same pattern shapes the Cost column and the cost box, so a row and its edited value look
// alike.
const QString kCostPattern = QStringLiteral("##,##0.#0");

}  // namespace

frmEditPill::frmEditPill(QWidget* parent)
    : PillForm(QStringLiteral("frmEditPill"), QStringLiteral("Update Medication Record"), Kind::Update, parent) {
    lvPills = new ui::ListView(this);
    lvPills->setObjectName(QStringLiteral("lvPills"));
    // The list spans the form less 180 twips on each side. It starts at 630 and stops 120 twips
    // above fieldsTop(), so its height shrinks if the fields start higher.
    lvPills->setGeometry(ui::twipsRect(180, 630, ui::pixelsToTwips(width()) - 360, fieldsTop() - 120 - 630));
    lvPills->setToolTip(QStringLiteral(" Click to select medication record to edit "));
    lists.addColumns(lvPills, pillColumns());
    lists.sortOnColumnClick(lvPills);
    // The list comes first in the Tab order, above the fields.
    orderTabs(lvPills);
    lvPills->setFocus();

    // Hidden. Holds the key of the row last clicked; an empty caption means no record is selected,
    // and saving and deleting use it as the record's ID.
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
    // LoadPillList puts the DocID sub-item right after these columns, so PillColumn::DocId has to
    // equal their count, 14. A column added without moving that enumerator trips this assert in
    // debug builds.
    Q_ASSERT(columns.size() == size_t(PillColumn::DocId));
    return columns;
}

void frmEditPill::formLoad() {
    lblID->hide();
    datBox->setToday();
    LoadPillList();
    LoadDoctorCombo();
    LoadUserCombo();
}

// Column 0's field gives each row's key and text, and columns 1 onwards give the sub-items. DocID
// is added last without a header, so the click can read the record's physician ID. fill does not
// empty the list, which is why clearAndReload empties it first.
void frmEditPill::LoadPillList() {
    std::vector<app::ListColumn> cells;
    for (size_t i = 1; i < pillColumns().size(); ++i)
        cells.push_back({pillColumns()[i].field, pillColumns()[i].format});
    cells.push_back({QStringLiteral("DocID")});  // PillColumn::DocId
    lists.fill(
        lvPills, [] { return currentPill().LoadPills(); }, pillColumns().front().field, cells);
}

void frmEditPill::lvPills_Click() {
    ui::ListItem* row = lvPills->selectedItem();
    if (!row) return;
    frame.hourglass();
    // itmCurrent holds the clicked row, and the lists' empty and forgetCurrentRowOf let go of it
    // with the rows.
    itmCurrent = row;
    auto cell = [row](int column) { return row->subItem(column); };
    lblID->setCaption(row->key());
    txtBox[PillBox::Name]->setText(cell(PillColumn::Name));
    txtBox[PillBox::RxNumber]->setText(cell(PillColumn::RxNumber));
    cboBox[PillList::Dosage]->setText(cell(PillColumn::Dosage));
    txtBox[PillBox::Quantity]->setText(cell(PillColumn::Quantity));
    cboBox[PillList::Schedule]->setText(cell(PillColumn::Schedule));
    txtBox[PillBox::Refills]->setText(cell(PillColumn::Refills));
    // A row without a date that reads as one leaves the picker as it was.
    if (rt::Date date; rt::parseDate(cell(PillColumn::RefillDate), &date)) datBox->setValue(date);
    txtBox[PillBox::Pharmacy]->setText(cell(PillColumn::Pharmacy));
    // The record's own physician and user, by their keys: names repeat. One no longer listed
    // is chosen in neither list and keeps its stored name in sight.
    stored_ = {cell(PillColumn::DocId), cell(PillColumn::Doctor), cell(PillColumn::UserId), cell(PillColumn::UserName)};
    companions.selectByKey(cboBox[PillList::Doctor], cboBox[PillList::DocId], stored_.docId, stored_.doctor);
    rt::tryStep(rt::lcMedications,
                [&] { txtBox[PillBox::Cost]->setText(rt::format(rt::Variant(cell(PillColumn::Cost)), kCostPattern)); });
    rtBox->setText(cell(PillColumn::Notes));
    companions.selectByKey(cboBox[PillList::User], cboBox[PillList::UserId], stored_.userId, stored_.userName);
    frame.defaultPointer();
}

std::vector<app::FieldCheck> frmEditPill::checks() {
    using enum Check;
    std::vector<app::FieldCheck> checks =
        fieldChecks({NameMissing, RxNumberMissing, DosageMissing, ScheduleMissing, NotesMissingForOther,
                     QuantityMissing, QuantityNotNumber, RefillsTooLarge, PharmacyMissing});
    // The physician's name: the one chosen, or else the one the record has.
    ui::ComboBox* doctor = cboBox[PillList::Doctor];
    // With nothing chosen, the stored name is checked instead. A record whose physician is no
    // longer listed (index -1, stored name not empty) passes.
    checks.push_back({[this, doctor] { return (doctor->listIndex() >= 0 ? doctor->text() : stored_.doctor).isEmpty(); },
                      QStringLiteral("Doctor's Name is missing! "), doctor});
    for (app::FieldCheck& check : fieldChecks({CostNotNumber, RefillDateNotLater})) checks.push_back(std::move(check));
    return checks;
}

pills::FieldArray frmEditPill::medicationArray(const QString& id) const {
    // Starts from the base array built from the form. Only a list left without a choice is
    // replaced with stored_, and then its ID and name are replaced together.
    pills::FieldArray fields = PillForm::medicationArray(id);
    // No entry chosen: the record keeps the physician and the user it has, IDs and names.
    if (cboBox[PillList::Doctor]->listIndex() < 0) {
        fields[MedicationFields::Doctor] = stored_.doctor;
        fields[MedicationFields::DocID] = stored_.docId;
    }
    if (cboBox[PillList::User]->listIndex() < 0) {
        fields[MedicationFields::UserName] = stored_.userName;
        fields[MedicationFields::UserID] = stored_.userId;
    }
    return fields;
}

bool frmEditPill::ValidateFields() { return validation.run(checks()); }

// The list is emptied before it is reloaded, because fill adds rows without removing the old ones.
void frmEditPill::clearAndReload() {
    clearForm();
    lists.empty(lvPills);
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
    saving.saveSelected(
        id, checks(), [this, id] { return sendMedication(&pills::_Pill::UpdatePill, id); }, boxes);
}

void frmEditPill::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Medication Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Medication record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Medication Record was NOT Deleted! ");
    boxes.afterYes = [this] { clearAndReload(); };
    // The ID shown in lblID goes to deleteRecord. The removal counts as done for any result from
    // DeletePill other than rt::False.
    saving.deleteRecord(
        lblID->caption(), [](const QString& id) { return currentPill().DeletePill(id) != rt::False; }, boxes);
}

void frmEditPill::clearForm() {
    // stored_ is emptied first, so a later save cannot fall back on the previous record's
    // physician or user.
    stored_ = {};
    // forgetUnlisted runs for the physician and user lists before every list index is set to -1.
    for (int i : {PillList::Doctor, PillList::User}) companions.forgetUnlisted(cboBox[i]);
    for (const auto& [index, list] : cboBox) list->setListIndex(-1);
    for (const auto& [index, box] : txtBox) box->setText(QString());
    lblID->setCaption(QString());
    rtBox->setText(QString());
    datBox->setToday();
    lvPills->setFocus(Qt::OtherFocusReason);
}
