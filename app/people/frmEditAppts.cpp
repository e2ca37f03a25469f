// The appointment update form.
#include "app/people/frmEditAppts.h"

#include "app/global.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {
// The appointment list runs from 450 to 2325 twips, and the fields start 75 below it at 2400.
constexpr int kListTop = 450;
constexpr int kListHeight = 1875;
constexpr int kFieldsTop = kListTop + kListHeight + 75;
// The notes start at row 10, 2400 + 3600 = 6000, and end at 7455. The buttons take 6390 to 7290
// beside them.
constexpr int kNotesHeight = 1455;

// The box each column of a clicked row goes to: the details stored with the appointment, then
// its time.
constexpr std::pair<int, int> kColumnBoxes[] = {
    {ApptColumn::Clinic, ApptBox::Clinic},     {ApptColumn::Address1, ApptBox::Address1},
    {ApptColumn::Address2, ApptBox::Address2}, {ApptColumn::City, ApptBox::City},
    {ApptColumn::Phone1, ApptBox::Phone1},     {ApptColumn::Phone2, ApptBox::Phone2},
    {ApptColumn::Time, ApptBox::Time},
};
}  // namespace

// The table is built once; each entry gives a header, width, alignment, the record field it shows
// and, for the date, a formatter.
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
    // There are 13 headed columns, so ApptColumn::DocId is the first index past them: the extra,
    // headerless cell that LoadApptList appends.
    Q_ASSERT(table.size() == size_t(ApptColumn::DocId));
    return table;
}

frmEditAppts::frmEditAppts(QWidget* parent)
    : AppointmentForm(QStringLiteral("frmEditAppts"), QStringLiteral("Update Appointments"), kFieldsTop, kNotesHeight,
                      Style::Update, parent) {
    lvAppts = new ui::ListView(this);
    lvAppts->setObjectName(QStringLiteral("lvAppts"));
    lvAppts->setGeometry(ui::twipsRect(kLeft, kListTop, 6015, kListHeight));
    lists.addColumns(lvAppts, columns());
    lists.sortOnColumnClick(lvAppts);
    // The clicked item is ignored, because lvAppts_Click reads the selection itself.
    connect(lvAppts, &ui::ListView::itemClick, this, [this](ui::ListItem*) { lvAppts_Click(); });

    // Beside the time box, never shown.
    lblID = new ui::Label(QString(), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    ui::TextBox* time = txtBox[ApptBox::Time];
    // This label holds the selected appointment's key for save and delete. It sits 4 pixels right
    // of the 1755-twip time box, which leaves it room in the field column.
    lblID->setGeometry(time->geometry().translated(time->width() + 4, 0));
    lblID->hide();

    cmdDelete = frame.button(app::ButtonKind::Delete);
    cmdDelete->setToolTip(QStringLiteral(" Delete selected appointment record "));
    cmdDelete->setFocusPolicy(Qt::ClickFocus);  // no Tab stop; Alt+D reaches it
    const int top = buttonsTop();
    // The buttons form two rows of two, save and delete above clear and exit, each 1327 wide with
    // a 61-twip gap.
    cmdSave->setGeometry(ui::twipsRect(kLeft, top, 1327, 420));
    cmdDelete->setGeometry(ui::twipsRect(kLeft + 1388, top, 1327, 420));
    cmdClear->setGeometry(ui::twipsRect(kLeft, top + 480, 1327, 420));
    cmdExit->setGeometry(ui::twipsRect(kLeft + 1388, top + 480, 1327, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // This strip is 480 twips high and starts 60 below the notes, and the form's fixed height ends
    // with it.
    Picture1->setGeometry(ui::twipsRect(0, notesBottom() + 60, kWidth, 480));

    // The list is a stop too, ahead of the user list: without it no keyboard could choose
    // an appointment.
    frame.tabChain(
        {lvAppts, cboBox[ApptList::User], cboBox[ApptList::Doctor], datBox, time, rtBox, cmdSave, cmdClear, cmdExit});

    setFixedSize(ui::twipsSize(kWidth, notesBottom() + 60 + 480));
}

void frmEditAppts::formLoad() {
    // No appointment is selected at load, so the key that save and delete read is emptied.
    lblID->setCaption(QString());
    lblID->hide();
    datBox->setToday();
    // LoadApptList also loads the physician list, so only the users are loaded here.
    LoadApptList();
    LoadUserCombo();
    cboBox[ApptList::User]->setFocus(Qt::OtherFocusReason);
}

void frmEditAppts::LoadApptList() {
    std::vector<app::ListColumn> cells;
    // Column 0 (ApptID) is the row key and is passed separately below, so the cells start at
    // column 1. The physician key is appended last, with no header.
    for (size_t i = 1; i < columns().size(); ++i) cells.push_back({columns()[i].field, columns()[i].format});
    cells.push_back({QStringLiteral("DocID")});  // ApptColumn::DocId
    lists.fill(
        lvAppts, [] { return currentPill().LoadAppts(); }, columns().front().field, cells);
    LoadDoctorCombo();
}

void frmEditAppts::refill() {
    // The loaders append without emptying, so the lists are cleared first; otherwise every entry
    // would appear twice after a refill.
    for (const auto& [index, list] : cboBox) list->clear();
    app::ListFiller::empty(lvAppts);
    LoadApptList();
    LoadUserCombo();
}

void frmEditAppts::lvAppts_Click() {
    ui::ListItem* row = nullptr;
    row = lvAppts->selectedItem();
    // With nothing selected, the form keeps what it shows.
    if (!row) return;
    frame.hourglass();
    itmCurrent = row;
    // The row key is the ApptID that save and delete send.
    lblID->setCaption(row->key());
    // The appointment's own physician and user, by their keys: names repeat. One no longer
    // listed is chosen in neither list and keeps its stored name in sight. The picks run as
    // the lists move; then the details stored with the appointment replace the physician's
    // present ones.
    stored_ = {row->subItem(ApptColumn::DocId), row->subItem(ApptColumn::Doctor), row->subItem(ApptColumn::UserId),
               row->subItem(ApptColumn::UserName)};
    companions.selectByKey(cboBox[ApptList::Doctor], cboBox[ApptList::DocId], stored_.docId, stored_.doctor);
    companions.selectByKey(cboBox[ApptList::User], cboBox[ApptList::UserId], stored_.userId, stored_.userName);
    // This overwrites the six copied boxes the pick just filled, and also sets the time.
    for (const auto& [column, box] : kColumnBoxes) txtBox[box]->setText(row->subItem(column));
    // A date that does not parse leaves the picker at its previous value.
    if (rt::Date date; rt::parseDate(row->subItem(ApptColumn::Date), &date)) datBox->setValue(date);
    rtBox->setText(row->subItem(ApptColumn::Notes));
    frame.defaultPointer();
}

void frmEditAppts::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("Appointment Record Updated! ");
    boxes.question = QStringLiteral("Do you want to update another Appointment record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Appointment Record was NOT Updated! ");
    // After Yes, the form is emptied and the lists reloaded, so the updated row shows its new
    // values.
    boxes.afterYes = [this] {
        clearForm();
        refill();
    };
    saving.saveSelected(
        lblID->caption(), checks(),
        [this] {
        // No entry chosen: the appointment keeps the physician and the user it has.
        const bool doctorChosen = cboBox[ApptList::Doctor]->listIndex() >= 0;
        const bool userChosen = cboBox[ApptList::User]->listIndex() >= 0;
        QStringList fields(AppointmentUpdateFields::Count + 1);
        fields[AppointmentUpdateFields::ApptID] = lblID->caption();
        fields[AppointmentUpdateFields::ApptTime] = txtBox[ApptBox::Time]->text();
        fields[AppointmentUpdateFields::Notes] = rtBox->text();
        // For example, for a physician no longer listed, the name and key read from the row at the
        // click are sent unchanged.
        fields[AppointmentUpdateFields::DocName] = doctorChosen ? cboBox[ApptList::Doctor]->text() : stored_.doctor;
        fields[AppointmentUpdateFields::UserName] = userChosen ? cboBox[ApptList::User]->text() : stored_.userName;
        fields[AppointmentUpdateFields::UserID] = userChosen ? cboBox[ApptList::UserId]->text() : stored_.userId;
        fields[AppointmentUpdateFields::DocID] = doctorChosen ? cboBox[ApptList::DocId]->text() : stored_.docId;
        const rt::Date date = datBox->value();
        // Any result but rt::False counts as updated.
        return currentPill().UpdateAppt(fields, date) != rt::False;
        },
        boxes);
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
    // The key is the one the last row click put in lblID, and any result but rt::False counts as
    // deleted.
    saving.deleteRecord(
        lblID->caption(), [](const QString& id) { return currentPill().DeleteAppt(id) != rt::False; }, boxes);
}

void frmEditAppts::clearForm() {
    // The stored keys and names are dropped so they cannot reach a later save.
    stored_ = {};
    for (int i : {ApptList::Doctor, ApptList::User}) companions.forgetUnlisted(cboBox[i]);
    emptyTextBoxes();
    lblID->setCaption(QString());
    lblID->hide();
    // Every list, the hidden ones too, ends with nothing chosen.
    for (const auto& [index, list] : cboBox) list->setListIndex(-1);
    rtBox->setText(QString());
    datBox->setToday();
}
