#pragma once
// What the two appointment forms share: the user and physician lists with their hidden ID
// lists, the physician's six copied details, the date, time and notes, the focus colouring,
// the Enter step, the two checks, the list loaders and the physician and user picks.
#include "app/recordform.h"

#include <QStringList>

namespace people {
// The controls of the two appointment forms by index: the six boxes the physician pick fills
// and the time box; the physician and user lists with their hidden ID lists; the caption
// labels.
namespace ApptBox {
enum : int { Clinic, Address1, Address2, City, Phone1, Phone2, Time };
}
namespace ApptList {
enum : int { Doctor, User, UserId, DocId };
}
namespace ApptCaption {
enum : int { Doctor, Clinic, Address1, Address2, City, Phone1, Phone2, Date, Time, Notes, User };
}
// The elements of AppointmentFields (AddAppt) and AppointmentUpdateFields (UpdateAppt). The
// forms send Count + 1 elements, the last one empty.
namespace AppointmentFields {
enum : int {
    ApptID,
    DocName,
    ClinicName,
    Address1,
    Address2,
    City,
    Phone1,
    Phone2,
    ApptTime,
    Notes,
    UserName,
    UserID,
    DocID,
    Count,
};
}
namespace AppointmentUpdateFields {
enum : int { ApptID, ApptTime, Notes, DocName, UserName, UserID, DocID, Count };
}
}  // namespace people

class AppointmentForm : public app::RecordForm {
    Q_OBJECT
public:
    // How a pick ends. New: the focus goes to the date (unless the list is being stepped
    // through with the keys). Update: the focus stays.
    enum class Style { New, Update };

    // fieldsTop: where the first row (the user list) begins; notesHeight: the notes box's.
    AppointmentForm(const QString& name, const QString& title, int fieldsTop, int notesHeight, Style style,
                    QWidget* parent = nullptr);

    ui::Label* Label1 = nullptr;  // the title
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // Physician names into their list with the IDs in its companion; users' full names
    // likewise. Neither empties its lists.
    void LoadDoctorCombo();
    void LoadUserCombo();
    // The two checks; true when both pass.
    bool ValidateFields();

protected:
    // A change or click of the physician list: the details of the physician picked, found
    // by its key, from the store.
    void physicianPick();

    std::vector<app::FieldCheck> checks();
    // Selects the first entry so that its click runs even when it was selected already.
    static void selectFirst(ui::ComboBox* list);
    void emptyTextBoxes();
    // The six boxes the physician pick fills.
    void emptyCopiedBoxes();
    void focusDatePicker();
    int buttonsTop() const { return buttonsTop_; }
    int notesBottom() const { return notesBottom_; }
    static constexpr int kLeft = 60;
    static constexpr int kFieldLeft = 2835;
    static constexpr int kFieldWidth = 3255;
    static constexpr int kWidth = 6135;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The six boxes (and the record's user) from the row of rsShared with that key; false
    // when no row has it.
    bool showPhysician(const QString& docId);
    Style style_;
    bool stepping_ = false;
    int buttonsTop_ = 0;
    int notesBottom_ = 0;
};
