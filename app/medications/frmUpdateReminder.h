#pragma once
// The schedule deletion list of the Utilities menu.
#include "app/medications/medications.h"

namespace medications {
// The value labels lblData(0) to (3) under the list, and the list's columns.
namespace ScheduleValue {
enum : int { Id, User, Medication, Physician };
}
namespace ScheduleColumn {
enum : int { Id, User, Medication, Physician, Dosage, HowOften };
}
}  // namespace medications

class frmUpdateReminder : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmUpdateReminder(QWidget* parent = nullptr);

    ui::Label* lblHeader = nullptr;
    ui::ListView* lvSchedule = nullptr;
    ui::GraphicalButton* cmdDelete = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;
    // The value labels show the clicked schedule's ID, user, medication and physician. An
    // empty ID means that no schedule is selected.

    static const app::ListViewColumns& scheduleColumns();

    // Fills the list from LoadSchedules; an error while filling stops it with its box.
    void LoadScheduleList();
    void lvSchedule_Click();
    void cmdDelete_Click();
    void cmdClear_Click() { clearForm(); }

protected:
    void formLoad() override { LoadScheduleList(); }
    // Empties the value labels; the list keeps its rows and its highlighted row.
    void clearForm() override;
};
