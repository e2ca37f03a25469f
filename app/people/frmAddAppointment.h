#pragma once
// The new appointment form.
#include "app/people/appointmentform.h"

#include <optional>

class frmAddAppointment : public AppointmentForm {
    Q_OBJECT
public:
    explicit frmAddAppointment(QWidget* parent = nullptr);

    // Save: trim, the checks, a new ID, AddAppt, the result boxes.
    void cmdSave_Click();
    // "A-" and one more than the highest record number; none when the fetch failed.
    std::optional<QString> GetNewApptID();

protected:
    void formLoad() override;
    void clearForm() override;

private:
    // The first physician (with its details), the first user and their IDs.
    void selectFirstEntries();
};
