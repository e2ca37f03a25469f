// The new appointment form: one appointment at a time.
#include "app/people/frmAddAppointment.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {
// The user list's row starts 450 twips down, just below the title label, which runs from 60 to
// 390. Rows then step 360, putting the date at 3330, the time at 3690 and the notes at 4050.
constexpr int kFieldsTop = 450;
// With the notes at 4050 and this height, the notes box ends at 5340. The buttons fit beside it:
// save from 4440 to 4860, clear and exit from 4920 to 5340.
constexpr int kNotesHeight = 1290;
}  // namespace

frmAddAppointment::frmAddAppointment(QWidget* parent)
    : AppointmentForm(QStringLiteral("frmAddAppointment"), QStringLiteral("Add Appointment"), kFieldsTop, kNotesHeight,
                      Style::New, parent) {
    const int top = buttonsTop();
    // Save spans the caption column, and clear and exit halve it with a 61-twip gap (1327 + 61 +
    // 1327 = 2715).
    cmdSave->setGeometry(ui::twipsRect(kLeft, top, 2715, 420));
    cmdClear->setGeometry(ui::twipsRect(kLeft, top + 480, 1327, 420));
    cmdExit->setGeometry(ui::twipsRect(kLeft + 1388, top + 480, 1327, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    // The physician list is a stop too: without it no keyboard could pick a physician.
    frame.tabChain({cboBox[ApptList::User], cboBox[ApptList::Doctor], datBox, txtBox[ApptBox::Time], rtBox, cmdSave,
                    cmdClear, cmdExit});

    // This leaves 90 twips of margin below the notes box, whose bottom edge the clear and exit
    // buttons share.
    setFixedSize(ui::twipsSize(kWidth, notesBottom() + 90));
}

void frmAddAppointment::formLoad() {
    datBox->setToday();
    LoadDoctorCombo();
    LoadUserCombo();
    // This runs after both loaders because selecting needs filled lists, and the physician pick it
    // fires fills the copied boxes. The user list takes the focus last.
    selectFirstEntries();
    cboBox[ApptList::User]->setFocus(Qt::OtherFocusReason);
}

// Each list is set to -1 and then to 0, so a list already at 0 still reports a change. An empty
// list stays at -1.
void frmAddAppointment::selectFirstEntries() {
    // In index order, the hidden lists after their visible ones.
    for (const auto& [index, list] : cboBox) selectFirst(list);
}

std::optional<QString> frmAddAppointment::GetNewApptID() {
    return app::newRecordId(
        QStringLiteral("A-"), [] { return currentPill().FetchNewApptID(); }, QStringLiteral("NewApptID"));
}

void frmAddAppointment::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Appointment Record Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Appointment record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Appointment Record was NOT Saved! ");
    saving.save(
        checks(),
        [this] {
        // Without a number from the store no ID is made up.
        const std::optional<QString> id = GetNewApptID();
        if (!id) return false;
        auto text = [this](int box) { return txtBox[box]->text(); };
        // The list is indexed by AppointmentFields, so the order of the assignments below does not
        // matter.
        QStringList fields(AppointmentFields::Count + 1);
        fields[AppointmentFields::ApptID] = *id;
        fields[AppointmentFields::DocName] = cboBox[ApptList::Doctor]->text();
        fields[AppointmentFields::ClinicName] = text(ApptBox::Clinic);
        fields[AppointmentFields::Address1] = text(ApptBox::Address1);
        fields[AppointmentFields::Address2] = text(ApptBox::Address2);
        fields[AppointmentFields::City] = text(ApptBox::City);
        fields[AppointmentFields::Phone1] = text(ApptBox::Phone1);
        fields[AppointmentFields::Phone2] = text(ApptBox::Phone2);
        fields[AppointmentFields::ApptTime] = text(ApptBox::Time);
        fields[AppointmentFields::Notes] = rtBox->text();
        fields[AppointmentFields::UserName] = cboBox[ApptList::User]->text();
        fields[AppointmentFields::UserID] = cboBox[ApptList::UserId]->text();
        // The hidden ID lists give the keys at the positions picked in the visible name lists.
        fields[AppointmentFields::DocID] = cboBox[ApptList::DocId]->text();
        const rt::Date date = datBox->value();
        // Any result but rt::False counts as saved.
        return currentPill().AddAppt(fields, date) != rt::False;
        },
        boxes);
}

void frmAddAppointment::clearForm() {
    // The boxes are emptied before the lists are re-picked, because the physician pick then
    // refills the six copied boxes; emptying them afterwards would blank those details.
    emptyTextBoxes();
    selectFirstEntries();
    rtBox->setText(QString());
    datBox->setToday();
}
