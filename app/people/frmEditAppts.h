#pragma once
// The appointment update form: the list of appointments, their fields, update and delete.
#include "app/people/appointmentform.h"

namespace people {
// The columns of the list of appointments. Beyond the shown ones each row keeps its
// physician's key.
namespace ApptColumn {
enum : int {
    Id,
    Doctor,
    Date,
    Time,
    Clinic,
    Address1,
    Address2,
    City,
    Phone1,
    Phone2,
    Notes,
    UserName,
    UserId,
    DocId,  // not shown
};
}
}  // namespace people

class frmEditAppts : public AppointmentForm {
    Q_OBJECT
public:
    explicit frmEditAppts(QWidget* parent = nullptr);

    ui::ListView* lvAppts = nullptr;
    ui::Label* lblID = nullptr;  // the selected appointment's ApptID, never shown
    ui::GraphicalButton* cmdDelete = nullptr;
    QWidget* Picture1 = nullptr;

    static const app::ListViewColumns& columns();

    // The appointments into the list view, then the physicians into their lists.
    void LoadApptList();
    void lvAppts_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

protected:
    void formLoad() override;
    void clearForm() override;

private:
    // After a Yes: every list emptied and filled again.
    void refill();
    // The clicked row's physician and user, kept for a save that chooses no other.
    app::StoredPeople stored_;
};
