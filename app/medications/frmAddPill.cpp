// The new medication form.
#include "app/medications/frmAddPill.h"

#include "app/global.h"

frmAddPill::frmAddPill(QWidget* parent)
    : PillForm(QStringLiteral("frmAddPill"), QStringLiteral("New Medication Record"), Kind::New, parent) {
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void frmAddPill::formLoad() {
    app::steps(rt::lcMedications, [this] { datBox->setToday(); }, [this] { LoadDoctorCombo(); }, [this] { LoadUserCombo(); },
               [this] { selectFirstEntries(); });
}

void frmAddPill::selectFirstEntries() {
    // In index order, so that each hidden companion follows its list and then is set itself.
    for (int i = 0; i <= 5; ++i) {
        rt::tryStep(rt::lcMedications, [&] {
            cboBox[i]->setListIndex(-1);
            if (cboBox[i]->listCount() > 0) cboBox[i]->setListIndex(0);
        });
    }
}

void frmAddPill::clearForm() {
    app::steps(rt::lcMedications, [this] { selectFirstEntries(); }, [this] { rtBox->setText(QString()); },
               [this] { datBox->setToday(); }, [this] { txtBox[0]->setFocus(Qt::OtherFocusReason); });
}

std::vector<app::FieldCheck> frmAddPill::checks() { return fieldChecks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); }

bool frmAddPill::ValidateFields() { return runChecks(checks()); }

std::optional<QString> frmAddPill::GetNewPillID() {
    return newRecordId(QStringLiteral("M-"), [] { return currentPill().FetchNewPillID(); }, QStringLiteral("NewPillID"));
}

void frmAddPill::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("New Medication Record Saved! ");
    boxes.question = QStringLiteral("Do you want to add another Medication record? ");
    boxes.successTitle = app::kTitleSaved;
    boxes.failure = QStringLiteral("Medication Record was NOT Saved! ");
    runSave(checks(), [this] {
        // Without a new ID nothing is saved, rather than a record under "M-0".
        const std::optional<QString> id = GetNewPillID();
        return id && sendMedication(&pills::_Pill::AddPill, *id);
    }, boxes);
}
