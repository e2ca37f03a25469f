#pragma once
// The new medication form of the File menu.
#include "app/medications/medications.h"

#include <optional>

class frmAddPill : public PillForm {
    Q_OBJECT
public:
    explicit frmAddPill(QWidget* parent = nullptr);

    // The new medication's ID: "M-" and one more than the highest record number; none when
    // the store could not be asked.
    std::optional<QString> GetNewPillID();
    // The twelve checks in their order; true when all pass.
    bool ValidateFields();

    void cmdSave_Click();
    void cmdClear_Click() { clearForm(); }

protected:
    void formLoad() override;
    // Lists back at their first entries, notes empty, the date today; the text boxes keep
    // their texts for the next record.
    void clearForm() override;

private:
    std::vector<app::FieldCheck> checks();
    void selectFirstEntries();
};
