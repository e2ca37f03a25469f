// The appointment update form.
#include "app/people/frmEditAppts.h"

#include "app/global.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

namespace {
constexpr int kListTop = 450;
constexpr int kListHeight = 1875;
constexpr int kFieldsTop = kListTop + kListHeight + 75;
constexpr int kNotesHeight = 1455;
}  // namespace

const app::ListViewColumns& frmEditAppts::columns() {
    static const app::ListViewColumns table = {
        {QStringLiteral("ID"), 800, ui::vbLeftJustify, QStringLiteral("ApptID")},
        {QStringLiteral("Doctor"), 2000, ui::vbLeftJustify, QStringLiteral("DocName")},
        {QStringLiteral("Appt Date"), 1500, ui::vbLeftJustify, QStringLiteral("ApptDate"), app::shortDateOf},
        {QStringLiteral("Appt Time"), 1500, ui::vbLeftJustify, QStringLiteral("ApptTime")},
        {QStringLiteral("Clinic / Hospital"), 2500, ui::vbLeftJustify, QStringLiteral("ClinicName")},
        {QStringLiteral("Address"), 2000, ui::vbLeftJustify, QStringLiteral("Address1")},
        {QStringLiteral("Address"), 1500, ui::vbLeftJustify, QStringLiteral("Address2")},
        {QStringLiteral("City"), 1500, ui::vbLeftJustify, QStringLiteral("City")},
        {QStringLiteral("Telephone"), 1500, ui::vbLeftJustify, QStringLiteral("Phone1")},
        {QStringLiteral("Telephone"), 1440, ui::vbLeftJustify, QStringLiteral("Phone2")},
        {QStringLiteral("Notes"), 2000, ui::vbLeftJustify, QStringLiteral("Notes")},
        {QStringLiteral("User Name"), 1440, ui::vbLeftJustify, QStringLiteral("UserName")},
        {QStringLiteral("User ID"), 1440, ui::vbLeftJustify, QStringLiteral("UserID")},
    };
    return table;
}

frmEditAppts::frmEditAppts(QWidget* parent)
    : AppointmentForm(QStringLiteral("frmEditAppts"), QStringLiteral("Update Appointments"), kFieldsTop,
                      kNotesHeight, Style::Update, parent) {
    lvAppts = new ui::ListView(this);
    lvAppts->setObjectName(QStringLiteral("lvAppts"));
    lvAppts->setGeometry(ui::twipsRect(kLeft, kListTop, 6015, kListHeight));
    addColumns(lvAppts, columns());
    sortOnColumnClick(lvAppts);
    connect(lvAppts, &ui::ListView::itemClick, this, [this](ui::ListItem*) { lvAppts_Click(); });

    // Beside the time box, never shown.
    lblID = new ui::Label(QString(), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblID->setGeometry(txtBox[6]->geometry().translated(txtBox[6]->width() + 4, 0));
    lblID->hide();

    cmdDelete = makeButton(app::ButtonKind::Delete);
    cmdDelete->setToolTip(QStringLiteral(" Delete selected appointment record "));
    cmdDelete->setFocusPolicy(Qt::ClickFocus);  // no Tab stop; Alt+D reaches it
    const int top = buttonsTop();
    cmdSave->setGeometry(ui::twipsRect(kLeft, top, 1327, 420));
    cmdDelete->setGeometry(ui::twipsRect(kLeft + 1388, top, 1327, 420));
    cmdClear->setGeometry(ui::twipsRect(kLeft, top + 480, 1327, 420));
    cmdExit->setGeometry(ui::twipsRect(kLeft + 1388, top + 480, 1327, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(ui::twipsRect(0, notesBottom() + 60, kWidth, 480));

    // The list is a stop too, ahead of the user list: without it no keyboard could choose
    // an appointment.
    setTabChain({lvAppts, cboBox[1], cboBox[0], datBox, txtBox[6], rtBox, cmdSave, cmdClear, cmdExit});

    setFixedSize(ui::twipsSize(kWidth, notesBottom() + 60 + 480));
}

void frmEditAppts::formLoad() {
    rt::tryStep(rt::lcPeople, [this] { lblID->setCaption(QString()); });
    rt::tryStep(rt::lcPeople, [this] { lblID->hide(); });
    rt::tryStep(rt::lcPeople, [this] { datBox->setToday(); });
    LoadApptList();
    LoadUserCombo();
    rt::tryStep(rt::lcPeople, [this] { cboBox[1]->setFocus(Qt::OtherFocusReason); });
}

namespace {

// Beyond the shown columns each row keeps its physician's key.
constexpr int kDocIdCell = 13;

}  // namespace

void frmEditAppts::LoadApptList() {
    std::vector<app::ListColumn> cells;
    for (size_t i = 1; i < columns().size(); ++i) cells.push_back({columns()[i].field, columns()[i].format});
    cells.push_back({QStringLiteral("DocID")});
    fillListView(lvAppts, [] { return currentPill().LoadAppts(); }, columns().front().field, cells);
    LoadDoctorCombo();
}

void frmEditAppts::refill() {
    for (int i = 0; i < 4; ++i) rt::tryStep(rt::lcPeople, [&] { cboBox[i]->clear(); });
    rt::tryStep(rt::lcPeople, [this] { lvAppts->clear(); });
    LoadApptList();
    LoadUserCombo();
}

void frmEditAppts::lvAppts_Click() {
    ui::ListItem* row = nullptr;
    rt::tryStep(rt::lcPeople, [&] { row = lvAppts->selectedItem(); });
    if (!row) return;
    hourglass();
    itmCurrent = row;
    rt::tryStep(rt::lcPeople, [&] { lblID->setCaption(row->key()); });
    // The appointment's own physician and user, by their keys: names repeat. One no longer
    // listed is chosen in neither list and keeps its stored name in sight. The picks run as
    // the lists move; then the details stored with the appointment replace the physician's
    // present ones.
    stored_ = {row->subItem(kDocIdCell), row->subItem(1), row->subItem(12), row->subItem(11)};
    selectByKey(cboBox[0], cboBox[3], stored_.docId, stored_.doctor);
    selectByKey(cboBox[1], cboBox[2], stored_.userId, stored_.userName);
    for (int i = 0; i < 6; ++i) rt::tryStep(rt::lcPeople, [&] { txtBox[i]->setText(row->subItem(i + 4)); });
    rt::tryStep(rt::lcPeople, [&] { txtBox[6]->setText(row->subItem(3)); });
    rt::tryStep(rt::lcPeople, [&] {
        rt::Date date;
        if (rt::parseDate(row->subItem(2), &date)) datBox->setValue(date);
    });
    rt::tryStep(rt::lcPeople, [&] { rtBox->setText(row->subItem(10)); });
    defaultPointer();
}

void frmEditAppts::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Appointment Record Updated! ");
    boxes.question = QStringLiteral("Do you want to update another Appointment record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Appointment Record was NOT Updated! ");
    boxes.afterYes = [this] {
        clearForm();
        refill();
    };
    runSaveSelected(lblID->caption(), checks(), [this] {
        // No entry chosen: the appointment keeps the physician and the user it has.
        const bool doctorChosen = cboBox[0]->listIndex() >= 0;
        const bool userChosen = cboBox[1]->listIndex() >= 0;
        QStringList fields;
        fields << lblID->caption() << txtBox[6]->text() << rtBox->text();
        fields << (doctorChosen ? cboBox[0]->text() : stored_.doctor)
               << (userChosen ? cboBox[1]->text() : stored_.userName)
               << (userChosen ? cboBox[2]->text() : stored_.userId)
               << (doctorChosen ? cboBox[3]->text() : stored_.docId);
        fields << QString();  // element 7, read by no member
        const rt::Date date = datBox->value();
        return currentPill().UpdateAppt(fields, date) != rt::False;
    }, boxes);
}

void frmEditAppts::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("Appointment Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another Appointment record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("Appointment Record was NOT Deleted! ");
    boxes.afterYes = [this] {
        clearForm();
        refill();
    };
    runDelete(lblID->caption(), [](const QString& id) { return currentPill().DeleteAppt(id) != rt::False; },
              boxes);
}

void frmEditAppts::clearForm() {
    stored_ = {};
    for (int i : {0, 1}) forgetUnlisted(cboBox[i]);
    emptyTextBoxes();
    rt::tryStep(rt::lcPeople, [this] { lblID->setCaption(QString()); });
    rt::tryStep(rt::lcPeople, [this] { lblID->hide(); });
    for (int i = 0; i < 4; ++i) rt::tryStep(rt::lcPeople, [&] { cboBox[i]->setListIndex(-1); });
    rt::tryStep(rt::lcPeople, [this] { rtBox->setText(QString()); });
    rt::tryStep(rt::lcPeople, [this] { datBox->setToday(); });
}
