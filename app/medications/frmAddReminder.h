#pragma once
// The dosage schedule entry form of the File menu: one user's medication on chosen
// weekdays and hours, saved and then offered as a printout.
#include "app/medications/medications.h"

namespace medications {
// The controls of the schedule entry form by index: the two text boxes; the lists shown (the
// user, medication, dosage type, how-often and physician lists), then their hidden
// companions, each in step with its sorted list: the user's ID; the medication's refill date,
// pharmacy and ID; the physician's ID; the medication's prescribing physician and that
// physician's ID.
namespace ReminderBox {
enum : int { Quantity, Pharmacy };
}
namespace ReminderList {
enum : int {
    User,
    Medication,
    Dosage,
    HowOften,
    Doctor,
    UserId,
    RefillDate,
    Pharmacy,
    PillId,
    DocId,
    Prescriber,
    PrescriberId,
};
}
}  // namespace medications

class frmAddReminder : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmAddReminder(QWidget* parent = nullptr);

    // This form's how-often list.
    static const QStringList& howOftenList();
    // The check box of day d of the week (0 for Sunday) is chkBox(kFirstDayBox + d), that of
    // hour h of the day (0 for midnight) chkBox(kFirstHourBox + h).
    static constexpr int kDays = 7;
    static constexpr int kHours = 24;
    static constexpr int kFirstDayBox = 0;
    static constexpr int kFirstHourBox = kFirstDayBox + kDays;
    static QString hourCaption(int hour);  // "12 AM", "1 AM" ... "11 PM"

    ui::Label* Label1 = nullptr;
    ui::Label* lblNextDate = nullptr;
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // The lists, each with its companions: users with a medication; medications; physicians.
    // All three are sorted by name.
    void LoadUserCombo();
    void LoadMedicationCombo();
    void LoadDoctorCombo();
    // The seven checks; true when all pass.
    bool ValidateFields();
    // "D-" and one more than the highest record number; none when the store could not be asked.
    std::optional<QString> GetNewDailyID();
    // Asks whether to show the schedule just saved and shows it; empties the ID when done.
    void ShowScheduleReport(QString& dailyId);

    void cmdSave_Click();
    void cmdClear_Click() { clearForm(); }

protected:
    void formLoad() override;
    void clearForm() override;

private:
    std::vector<app::FieldCheck> checks();
    // The ScheduleFields array of the form, with the schedule's ID.
    pills::FieldArray scheduleArray(const QString& dailyId) const;
    // A medication chosen: its refill date, pharmacy and ID, and its own physician.
    void medicationPicked();
    void selectFirstEntries();
    QString refillDateText() const;
    QString newDailyId_;
};
