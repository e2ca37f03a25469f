// The new medication form.
#include "app/medications/frmAddPill.h"

#include "app/global.h"

using namespace medications;

// Kind::New sets up PillForm for adding a record. The Save and Clear buttons are connected here,
// after the base constructor has built them.
frmAddPill::frmAddPill(QWidget* parent)
    : PillForm(QStringLiteral("frmAddPill"), QStringLiteral("New Medication Record"), Kind::New, parent) {
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

// The physician and user lists are filled before selectFirstEntries, which can only choose an
// entry in a list that has one.
void frmAddPill::formLoad() {
    datBox->setToday();
    LoadDoctorCombo();
    LoadUserCombo();
    selectFirstEntries();
}

// An empty list ends at index -1 with nothing chosen. A list with entries ends at its first entry,
// even when another was chosen before.
void frmAddPill::selectFirstEntries() {
    // In index order, so that each hidden companion follows its list and then is set itself.
    for (const auto& [index, list] : cboBox) {
        list->setListIndex(-1);
        if (list->listCount() > 0) list->setListIndex(0);
    }
}

void frmAddPill::clearForm() {
    selectFirstEntries();
    rtBox->setText(QString());
    datBox->setToday();
    // Focus goes back to the name box, the field of the first check, so the next record starts at
    // the top.
    txtBox[PillBox::Name]->setFocus(Qt::OtherFocusReason);
}

// The Check enumerators pick which of PillForm's checks apply to a new record and set their order.
// The list is built afresh on each call, so each check reads the controls as they are now.
std::vector<app::FieldCheck> frmAddPill::checks() {
    using enum Check;
    return fieldChecks({NameMissing, RxNumberMissing, DosageMissing, QuantityMissing, QuantityNotNumber,
                        ScheduleMissing, NotesMissingForOther, RefillsNotNumber, PharmacyMissing, DoctorMissing,
                        CostNotNumber, RefillDateNotLater});
}

bool frmAddPill::ValidateFields() { return validation.run(checks()); }

std::optional<QString> frmAddPill::GetNewPillID() {
    return app::newRecordId(
        QStringLiteral("M-"), [] { return currentPill().FetchNewPillID(); }, QStringLiteral("NewPillID"));
}

// saving.save gets the checks, the writing step and the texts of the boxes to show afterwards. The
// step's result tells a written record from one that was not written.
void frmAddPill::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Medication Record Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Medication record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Medication Record was NOT Saved! ");
    saving.save(
        checks(),
        [this] {
        // Without a new ID nothing is saved, rather than a record under "M-0".
        const std::optional<QString> id = GetNewPillID();
        // The && stops before sendMedication when no ID came back, so the step returns false and
        // the failure text applies.
        return id && sendMedication(&pills::_Pill::AddPill, *id);
        },
        boxes);
}
