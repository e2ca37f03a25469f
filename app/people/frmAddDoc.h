#pragma once
// The new physician form.
#include "app/people/physicianform.h"

#include <optional>

class frmAddDoc : public PhysicianForm {
    Q_OBJECT
public:
    explicit frmAddDoc(QWidget* parent = nullptr);

    // Save: trim, the checks, a new ID, AddDoctor, the result boxes.
    void cmdSave_Click();
    // "DR-" and one more than the highest record number; none when the fetch failed.
    std::optional<QString> GetNewDocID();

protected:
    void formLoad() override;
    void clearForm() override;
};
