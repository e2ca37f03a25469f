#pragma once
// The physician update form: the list of physicians, their fields, update and delete.
#include "app/people/physicianform.h"

namespace people {
// The columns of the list of physicians.
namespace DoctorColumn {
enum : int { Id, Name, Clinic, Address1, Address2, City, State, Zip, Phone1, Phone2, Notes, Email };
}
}  // namespace people

class frmEditDoc : public PhysicianForm {
    Q_OBJECT
public:
    explicit frmEditDoc(QWidget* parent = nullptr);

    ui::ListView* lvDocs = nullptr;
    ui::Label* lblID = nullptr;  // the selected physician's DocID, never shown
    ui::GraphicalButton* cmdDelete = nullptr;

    static const app::ListViewColumns& columns();

    void LoadDocList();
    void lvDocs_Click();
    // Save stops at the first failing step with the error's number and description.
    void cmdSave_Click();
    void cmdDelete_Click();

protected:
    void formLoad() override;
    void clearForm() override;

private:
    void refill();
};
