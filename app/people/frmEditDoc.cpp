// The physician update form.
#include "app/people/frmEditDoc.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

namespace {
constexpr int kListTop = 510;
constexpr int kListHeight = 1875;
constexpr int kFieldsTop = kListTop + kListHeight + 75;
}  // namespace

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

frmEditDoc::frmEditDoc(QWidget* parent)
    : PhysicianForm(QStringLiteral("frmEditDoc"), QStringLiteral("Update Physician Records"), kFieldsTop, parent) {
    lvDocs = new ui::ListView(this);
    lvDocs->setObjectName(QStringLiteral("lvDocs"));
    lvDocs->setGeometry(ui::twipsRect(120, kListTop, width() * ui::kTwipsPerPixel - 240, kListHeight));
    lvDocs->setToolTip(QStringLiteral(" Click to select a record "));
    addColumns(lvDocs, columns());
    sortOnColumnClick(lvDocs);
    connect(lvDocs, &ui::ListView::itemClick, this, [this](ui::ListItem*) { lvDocs_Click(); });

    lblID = new ui::Label(QString(), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->hide();

    cmdDelete = makeButton(app::ButtonKind::Delete);
    cmdDelete->setToolTip(QStringLiteral(" Removes the selected Physician record permanently! "));
    const int top = buttonsTop();
    cmdSave->setGeometry(ui::twipsRect(120, top, 1020, 390));
    cmdDelete->setGeometry(ui::twipsRect(1200, top, 1020, 390));
    cmdClear->setGeometry(ui::twipsRect(120, top + 450, 1020, 390));
    cmdExit->setGeometry(ui::twipsRect(1200, top + 450, 1020, 390));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    setTabChain({lvDocs, txtBox[0], txtBox[1], txtBox[2], txtBox[3], txtBox[4], txtBox[5], txtBox[6], txtBox[7],
                 txtBox[8], rtBox, cmdSave, cmdClear, cmdExit, cmdDelete, txtBox[9]});
}

void frmEditDoc::formLoad() {
    rt::tryStep(rt::lcPeople, [this] { lblID->setCaption(QString()); });
    rt::tryStep(rt::lcPeople, [this] { lblID->hide(); });
    LoadDocList();
    rt::tryStep(rt::lcPeople, [this] { lvDocs->setFocus(Qt::OtherFocusReason); });
}

void frmEditDoc::LoadDocList() {
    fillListView(lvDocs, [] { return currentPill().LoadDoctors(); }, columns());
}

void frmEditDoc::refill() {
    rt::tryStep(rt::lcPeople, [this] { lvDocs->clear(); });
    LoadDocList();
}

void frmEditDoc::lvDocs_Click() {
    ui::ListItem* row = nullptr;
    rt::tryStep(rt::lcPeople, [&] { row = lvDocs->selectedItem(); });
    if (!row) return;
    hourglass();
    itmCurrent = row;
    rt::tryStep(rt::lcPeople, [&] { lblID->setCaption(row->key()); });
    for (int i = 0; i < 9; ++i) rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(row->subItem(i + 1)); });
    rt::tryStep(rt::lcPeople, [&] { rtBox->setText(row->subItem(10)); });
    rt::tryStep(rt::lcPeople, [&] { txtBox[9]->setText(row->subItem(11)); });
    defaultPointer();
}

void frmEditDoc::cmdSave_Click() {
    const QString id = lblID->caption();
    if (!recordSelected(id)) return;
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
        TrimTextControls(this);
        if (!ValidateFields()) return;
        const bool ok = currentPill().UpdateDoctor(physicianFields(id)) != rt::False;
        showResult(ok, boxes);
    } catch (const rt::Error& e) {
        box(QStringLiteral("%1 _ %2").arg(e.number()).arg(e.description()), ui::vbOKOnly);
    } catch (const std::exception& e) {
        box(QStringLiteral("0 _ ") + QString::fromLocal8Bit(e.what()), ui::vbOKOnly);
    }
}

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
    runDelete(lblID->caption(), [](const QString& id) { return currentPill().DeleteDoctor(id) != rt::False; },
              boxes);
}

void frmEditDoc::clearForm() {
    emptyFields();
    rt::tryStep(rt::lcPeople, [this] { lblID->setCaption(QString()); });
    rt::tryStep(rt::lcPeople, [this] { lblID->hide(); });
    rt::tryStep(rt::lcPeople, [this] { lvDocs->setFocus(Qt::OtherFocusReason); });
}
