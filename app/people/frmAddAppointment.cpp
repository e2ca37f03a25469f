// The new appointment form: one appointment at a time.
#include "app/people/frmAddAppointment.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

namespace {
constexpr int kFieldsTop = 450;
constexpr int kNotesHeight = 1290;
}  // namespace

frmAddAppointment::frmAddAppointment(QWidget* parent)
    : AppointmentForm(QStringLiteral("frmAddAppointment"), QStringLiteral("Add Appointment"), kFieldsTop,
                      kNotesHeight, Style::New, parent) {
    const int top = buttonsTop();
    cmdSave->setGeometry(ui::twipsRect(kLeft, top, 2715, 420));
    cmdClear->setGeometry(ui::twipsRect(kLeft, top + 480, 1327, 420));
    cmdExit->setGeometry(ui::twipsRect(kLeft + 1388, top + 480, 1327, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { clearForm(); });

    // The physician list is a stop too: without it no keyboard could pick a physician.
    setTabChain({cboBox[1], cboBox[0], datBox, txtBox[6], rtBox, cmdSave, cmdClear, cmdExit});

    setFixedSize(ui::twipsSize(kWidth, notesBottom() + 90));
}

void frmAddAppointment::formLoad() {
    rt::tryStep(rt::lcPeople, [this] { datBox->setToday(); });
    LoadDoctorCombo();
    LoadUserCombo();
    selectFirstEntries();
    rt::tryStep(rt::lcPeople, [this] { cboBox[1]->setFocus(Qt::OtherFocusReason); });
}

void frmAddAppointment::selectFirstEntries() {
    for (int i = 0; i < 4; ++i) selectFirst(cboBox[i]);
}

std::optional<QString> frmAddAppointment::GetNewApptID() {
    return newRecordId(QStringLiteral("A-"), [] { return currentPill().FetchNewApptID(); },
                       QStringLiteral("NewApptID"));
}

void frmAddAppointment::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Appointment Record Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Appointment record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Appointment Record was NOT Saved! ");
    runSave(checks(), [this] {
        // Without a number from the store no ID is made up.
        const std::optional<QString> id = GetNewApptID();
        if (!id) return false;
        QStringList fields;
        fields << *id << cboBox[0]->text();
        for (int i = 0; i < 7; ++i) fields << txtBox[i]->text();
        fields << rtBox->text() << cboBox[1]->text() << cboBox[2]->text() << cboBox[3]->text();
        fields << QString();  // element 13, read by no member
        const rt::Date date = datBox->value();
        return currentPill().AddAppt(fields, date) != rt::False;
    }, boxes);
}

void frmAddAppointment::clearForm() {
    emptyTextBoxes();
    selectFirstEntries();
    rt::tryStep(rt::lcPeople, [this] { rtBox->setText(QString()); });
    rt::tryStep(rt::lcPeople, [this] { datBox->setToday(); });
}
