#pragma once
// What the two appointment forms share: the user and physician lists with their hidden ID
// lists, the physician's six copied details, the date, time and notes, the focus colouring,
// the Enter step, the two checks, the list loaders and the physician and user picks.
#include "app/recordform.h"

#include <QStringList>

class AppointmentForm : public app::RecordForm {
    Q_OBJECT
public:
    // How a pick ends. New: the hidden physician ID is the one the physician rows name and
    // the focus goes to the date (unless the list is being stepped through with the keys). Update: the hidden physician ID follows the physician
    // list by position and the focus stays.
    enum class Style { New, Update };

    // fieldsTop: where the first row (the user list) begins; notesHeight: the notes box's.
    AppointmentForm(const QString& name, const QString& title, int fieldsTop, int notesHeight, Style style,
                    QWidget* parent = nullptr);

    ui::Label* Label1 = nullptr;  // the title
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // Physician names into cboBox(0), their IDs into cboBox(3); users' full names into
    // cboBox(1), their IDs into cboBox(2). Neither empties its lists.
    void LoadDoctorCombo();
    void LoadUserCombo();
    // The two checks; true when both pass.
    bool ValidateFields();

    // A change or click of the physician list: the physician's details from the store.
    void physicianPick();

protected:
    std::vector<app::FieldCheck> checks();
    // Selects the entry of that text; an empty text, or one the list does not hold, leaves
    // the selection as it was.
    static void selectEntry(ui::ComboBox* list, const QString& text);
    // Selects the first entry so that its click runs even when it was selected already.
    static void selectFirst(ui::ComboBox* list);
    void emptyTextBoxes();
    void focusDatePicker();
    int buttonsTop() const { return buttonsTop_; }
    int notesBottom() const { return notesBottom_; }
    static constexpr int kLeft = 60;
    static constexpr int kFieldLeft = 2835;
    static constexpr int kFieldWidth = 3255;
    static constexpr int kWidth = 6135;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Style style_;
    bool stepping_ = false;
    int buttonsTop_ = 0;
    int notesBottom_ = 0;
};
