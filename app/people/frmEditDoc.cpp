// The physician update form.
#include "app/people/frmEditDoc.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {
// Layout is measured in twips. The list of physicians starts 510 twips from the top and is 1875
// twips high.
constexpr int kListTop = 510;
constexpr int kListHeight = 1875;
// The shared physician fields start 75 twips below the list: 510 + 1875 + 75 = 2460.
constexpr int kFieldsTop = kListTop + kListHeight + 75;

// The box each column of a clicked row goes to, before the notes and the e-mail address.
constexpr std::pair<int, int> kColumnBoxes[] = {
    {DoctorColumn::Name, DoctorBox::Name},         {DoctorColumn::Clinic, DoctorBox::Clinic},
    {DoctorColumn::Address1, DoctorBox::Address1}, {DoctorColumn::Address2, DoctorBox::Address2},
    {DoctorColumn::City, DoctorBox::City},         {DoctorColumn::State, DoctorBox::State},
    {DoctorColumn::Zip, DoctorBox::Zip},           {DoctorColumn::Phone1, DoctorBox::Phone1},
    {DoctorColumn::Phone2, DoctorBox::Phone2},
};
}  // namespace

// The table is built once and reused. Its entries must stay in DoctorColumn order, because rows
// are read by those indexes; for example, DoctorColumn::Email (11) is the twelfth entry. The two
// Address captions and the two Telephone captions are told apart only by the record field named
// last in each entry.
const app::ListViewColumns& frmEditDoc::columns() {
    static const app::ListViewColumns table = {
        {QStringLiteral("ID"), 600, ui::vbLeftJustify, QStringLiteral("DocID")},
        {QStringLiteral("Doctor"), 2000, ui::vbLeftJustify, QStringLiteral("DocName")},
        {QStringLiteral("Clinic"), 2500, ui::vbLeftJustify, QStringLiteral("ClinicName")},
        {QStringLiteral("Address"), 2000, ui::vbLeftJustify, QStringLiteral("Address1")},
        {QStringLiteral("Address"), 1500, ui::vbLeftJustify, QStringLiteral("Address2")},
        {QStringLiteral("City"), 2000, ui::vbLeftJustify, QStringLiteral("City")},
        {QStringLiteral("ST/PROV"), 750, ui::vbCenter, QStringLiteral("State")},
        {QStringLiteral("Postal Code"), 1500, ui::vbLeftJustify, QStringLiteral("Zip")},
        {QStringLiteral("Telephone"), 1500, ui::vbLeftJustify, QStringLiteral("Phone1")},
        {QStringLiteral("Telephone"), 1500, ui::vbLeftJustify, QStringLiteral("Phone2")},
        {QStringLiteral("Notes"), 1500, ui::vbLeftJustify, QStringLiteral("Notes")},
        {QStringLiteral("Email"), 2000, ui::vbLeftJustify, QStringLiteral("Email")},
    };
    return table;
}

// kFieldsTop is passed to PhysicianForm so that the ten boxes, the notes and the buttons are laid
// out below the list rather than under the title.
frmEditDoc::frmEditDoc(QWidget* parent)
    : PhysicianForm(QStringLiteral("frmEditDoc"), QStringLiteral("Update Physician Records"), kFieldsTop, parent) {
    lvDocs = new ui::ListView(this);
    lvDocs->setObjectName(QStringLiteral("lvDocs"));
    // The PhysicianForm constructor has already fixed the form's size, so width() is valid here.
    // Converting it to twips and taking off 240 leaves a 120-twip margin on each side; a 6000-twip
    // form gives a 5760-twip list.
    lvDocs->setGeometry(ui::twipsRect(120, kListTop, width() * ui::kTwipsPerPixel - 240, kListHeight));
    lvDocs->setToolTip(QStringLiteral(" Click to select a record "));
    lists.addColumns(lvDocs, columns());
    lists.sortOnColumnClick(lvDocs);
    // The clicked item is ignored; lvDocs_Click reads the list's selected item instead.
    connect(lvDocs, &ui::ListView::itemClick, this, [this](ui::ListItem*) { lvDocs_Click(); });

    lblID = new ui::Label(QString(), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();

    // Delete is the only button this form adds. Save, Clear and Exit come from PhysicianForm.
    cmdDelete = frame.button(app::ButtonKind::Delete);
    cmdDelete->setToolTip(QStringLiteral(" Removes the selected Physician record permanently! "));
    // The buttons form a 2×2 grid left of the notes box. With fieldsTop 2460, the top row is at
    // 6285 and the second row at 6735.
    const int top = buttonsTop();
    cmdSave->setGeometry(ui::twipsRect(120, top, 1020, 390));
    cmdDelete->setGeometry(ui::twipsRect(1200, top, 1020, 390));
    cmdClear->setGeometry(ui::twipsRect(120, top + 450, 1020, 390));
    cmdExit->setGeometry(ui::twipsRect(1200, top + 450, 1020, 390));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    // Tab goes from the list through Name…Phone2, the notes and the four buttons. The e-mail box
    // comes last, even though it sits above the notes.
    std::vector<QWidget*> tabs = {lvDocs};
    for (QWidget* box : boxes(DoctorBox::Name, DoctorBox::Phone2)) tabs.push_back(box);
    tabs.insert(tabs.end(), {rtBox, cmdSave, cmdClear, cmdExit, cmdDelete, txtBox[DoctorBox::Email]});
    frame.tabChain(tabs);
}

// The form starts with an empty hidden ID, so no physician counts as selected until a row is
// clicked.
void frmEditDoc::formLoad() {
    lblID->setCaption(QString());
    lblID->hide();
    LoadDocList();
    lvDocs->setFocus(Qt::OtherFocusReason);
}

// The loader lambda calls currentPill() only when fill runs. It does not capture it at
// construction.
void frmEditDoc::LoadDocList() {
    lists.fill(
        lvDocs, [] { return currentPill().LoadDoctors(); }, columns());
}

// The list is emptied before loading again. This runs after a Yes to the "another record"
// question, so the list shows the saved or deleted change.
void frmEditDoc::refill() {
    app::ListFiller::empty(lvDocs);
    LoadDocList();
}

// If no row is selected, it returns without touching the fields or the hidden ID.
void frmEditDoc::lvDocs_Click() {
    ui::ListItem* row = nullptr;
    row = lvDocs->selectedItem();
    if (!row) return;
    frame.hourglass();
    itmCurrent = row;
    // The row's key is the physician's DocID. Save and Delete read it back from lblID.
    lblID->setCaption(row->key());
    // Column indexes are one ahead of box indexes because column 0 is the ID. For example,
    // DoctorColumn::Zip (7) fills DoctorBox::Zip (6).
    for (const auto& [column, box] : kColumnBoxes) txtBox[box]->setText(row->subItem(column));
    rtBox->setText(row->subItem(DoctorColumn::Notes));
    // The e-mail address is column 11 and goes to box 9, outside the kColumnBoxes loop.
    txtBox[DoctorBox::Email]->setText(row->subItem(DoctorColumn::Email));
    frame.defaultPointer();
}

// The ID is checked before anything else, so with no selected row nothing is trimmed, checked or
// sent.
void frmEditDoc::cmdSave_Click() {
    const QString id = lblID->caption();
    if (!saving.recordSelected(id)) return;
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Physician Record Updated! ");
    boxes.question = QStringLiteral("Do you want to edit another Physician record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Physician Record was NOT Updated! ");
    boxes.afterYes = [this] {
        refill();
        clearForm();
    };
    // This handler alone is not passed over step by step: its first failure ends it, and
    // the fields keep what was typed.
    try {
        // Trimming runs before ValidateFields, so the checks see the text as it will be sent.
        TrimTextControls(this);
        if (!ValidateFields()) return;
        // Any result other than rt::False counts as success. The field array carries the hidden ID
        // as its DocID.
        const bool ok = currentPill().UpdateDoctor(physicianFields(id)) != rt::False;
        saving.showResult(ok, boxes);
    } catch (const rt::Error& e) {
        // The box shows the error's number and description, separated by " _ ".
        frame.box(QStringLiteral("%1 _ %2").arg(e.number()).arg(e.description()), ui::vbOKOnly);
    } catch (const std::exception& e) {
        // Exceptions that are not rt::Error have no number, so 0 is shown in its place.
        frame.box(QStringLiteral("0 _ ") + QString::fromLocal8Bit(e.what()), ui::vbOKOnly);
    }
}

// The hidden ID is read at click time and passed to deleteRecord together with the delete call and
// the result boxes.
void frmEditDoc::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Physician Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Physician record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Physician Record was NOT Deleted! ");
    boxes.afterYes = [this] {
        clearForm();
        refill();
    };
    saving.deleteRecord(
        lblID->caption(), [](const QString& id) { return currentPill().DeleteDoctor(id) != rt::False; }, boxes);
}

// Only the fields and the hidden ID are reset. The list keeps its rows and is not reloaded here.
void frmEditDoc::clearForm() {
    emptyFields();
    lblID->setCaption(QString());
    lblID->hide();
    lvDocs->setFocus(Qt::OtherFocusReason);
}
