#pragma once
// The dosage schedule entry form of the File menu: one user's medication on chosen
// weekdays and hours, saved and then offered as a printout.
#include "app/medications/medications.h"

class frmAddReminder : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmAddReminder(QWidget* parent = nullptr);

    // This form's how-often list.
    static const QStringList& howOftenList();
    // The check box of hour h of the day (0 for midnight) is chkBox(kFirstHourBox + h).
    static constexpr int kFirstHourBox = 7;
    static QString hourCaption(int hour);  // "12 AM", "1 AM" ... "11 PM"

    ui::Label* Label1 = nullptr;
    ui::Label* lblNextDate = nullptr;
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // The lists: users with a medication (cboBox(0), IDs in cboBox(5)); medications
    // (cboBox(1), with refill date, pharmacy, ID, physician and physician ID in cboBox(6) to (8),
    // (10) and (11));
    // physicians (cboBox(4), IDs in cboBox(9)). All three are sorted by name.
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
