#pragma once
// The medication update form of the Utilities menu: every medication in a list, the
// fields of the one clicked below it.
#include "app/medications/medications.h"

namespace medications {
// The columns of the list of medications. Beyond the shown ones each row keeps its
// physician's key.
namespace PillColumn {
enum : int {
    Id,
    Name,
    RxNumber,
    Dosage,
    Quantity,
    Schedule,
    Refills,
    RefillDate,
    Pharmacy,
    Doctor,
    Cost,
    Notes,
    UserName,
    UserId,
    DocId,  // not shown
};
}
}  // namespace medications

class frmEditPill : public PillForm {
    Q_OBJECT
public:
    explicit frmEditPill(QWidget* parent = nullptr);

    ui::ListView* lvPills = nullptr;
    // The selected record's PillID; empty when none is selected. Never shown.
    ui::Label* lblID = nullptr;

    // The list view's shown columns: header, width, alignment and the tblPills column shown.
    static const app::ListViewColumns& pillColumns();

    // Fills lvPills from LoadPills, in the order the rows come.
    void LoadPillList();
    // The checks of the new medication form but the refills check, in this form's order.
    bool ValidateFields();

    void lvPills_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClear_Click() { clearForm(); }

protected:
    // The fields, and where no physician or user is chosen, the record's own.
    pills::FieldArray medicationArray(const QString& id) const override;
    void formLoad() override;
    // Every field empty, no record selected; the list keeps its rows.
    void clearForm() override;

private:
    std::vector<app::FieldCheck> checks();
    // The clicked row's physician and user, kept for a save that chooses no other.
    app::StoredPeople stored_;
    // After a change the user follows with another: cleared, and the list read again.
    void clearAndReload();
};
