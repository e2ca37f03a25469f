#pragma once
// What the medication and schedule forms share: the value lists, the layouts of the record
// field arrays they send, and the fields of the two medication forms.
#include "app/recordform.h"
#include "store/ipill.h"

#include <QStringList>
#include <initializer_list>
#include <optional>

namespace medications {

// How a medication is taken, as the lists offer it (unsorted).
inline const QStringList DosageTypes = {
    QStringLiteral("Application"), QStringLiteral("Applicator"),  QStringLiteral("Caplet"),
    QStringLiteral("Capsule"),     QStringLiteral("Drops"),       QStringLiteral("Gelcap"),
    QStringLiteral("Injection"),   QStringLiteral("Oral"),        QStringLiteral("Spoon"),
    QStringLiteral("Tea Spoon"),   QStringLiteral("Table Spoon"), QStringLiteral("Tablet"),
    QStringLiteral("Other"),
};

// How often it is taken, as the medication forms offer it.
inline const QStringList DosageSchedules = {
    QStringLiteral("Daily"),         QStringLiteral("1 Time A Day"),      QStringLiteral("2 Times A Day"),
    QStringLiteral("3 Times A Day"), QStringLiteral("4 Times A Day"),     QStringLiteral("5 Times A Day"),
    QStringLiteral("After Meals"),   QStringLiteral("As Needed"),         QStringLiteral("Bedtime"),
    QStringLiteral("Before Meals"),  QStringLiteral("Bi-Monthly"),        QStringLiteral("Bi-Weekly"),
    QStringLiteral("Hourly"),        QStringLiteral("Monthly"),           QStringLiteral("Quarterly"),
    QStringLiteral("Weekly"),        QStringLiteral("Other (See Notes)"),
};

// The schedule that needs notes, exactly so written.
inline const QString kOtherSeeNotes = QStringLiteral("Other (See Notes)");

// The elements of MedicationFields, the array of AddPill and UpdatePill. The forms send
// Count + 1 elements, the last one empty.
namespace MedicationFields {
enum : int { PillID, PillName, PillNumber, Dosage, Schedule, Pharmacy, Doctor, Notes, UserName, UserID, DocID, Count };
}

// The elements of ScheduleFields, the array of AddReminder: exactly Count elements. Day d
// (0 for Sunday) is Sun + d, hour h of the day (0 for midnight) is AM12 + h.
namespace ScheduleFields {
enum : int {
    UserName = 0,
    Med = 1,
    Dosage = 2,
    Schedule = 3,
    Sun = 4,
    AM12 = 11,
    PM12 = 23,
    DocName = 35,
    Pharmacy = 36,
    RefillDate = 37,
    DailyID = 38,
    PillID = 39,
    UserID = 40,
    DocID = 41,
    Count = 42,
};
}

// The controls of the two medication forms by index: the text boxes, the lists (the last two
// the hidden ID companions of the user and physician lists) and the caption labels (the user
// list's caption is lblData(11) on the update form only, Label2 on the new-medication form).
namespace PillBox {
enum : int { Name, RxNumber, Quantity, Refills, Pharmacy, Cost };
}
namespace PillList {
enum : int { Dosage, Schedule, Doctor, User, UserId, DocId };
}
namespace PillCaption {
enum : int { Name, RxNumber, Dosage, Quantity, Schedule, Refills, RefillDate, Pharmacy, Doctor, Cost, Notes, User };
}

// The stored yes and no of the weekday and hour columns.
inline const QString kYes = QStringLiteral("YES");
inline const QString kNo = QStringLiteral("NO");

// The box of an unexpected error on the schedule forms: "Error: 6  -  Description: Overflow",
// shown by the form's window while it is there.
void errorBox(app::FormWindow* window, const rt::Error& error, const QString& separator = QStringLiteral("  -  "));

}  // namespace medications

// The fields of a medication record, as the new-medication and update forms both show them:
// the user, name, prescription number, dosage type and quantity, schedule, refills and
// refill date on the left; pharmacy, physician, cost and notes on the right; the buttons
// below. The update form puts its list of medications above them.
class PillForm : public app::RecordForm {
    Q_OBJECT
public:
    ui::Label* Label1 = nullptr;  // the title across the top
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;
    ui::GraphicalButton* cmdDelete = nullptr;  // the update form's only

    // Physicians into their list with the IDs in its companion; users likewise.
    void LoadDoctorCombo();
    void LoadUserCombo();

protected:
    enum class Kind { New, Update };
    PillForm(const QString& name, const QString& title, Kind kind, QWidget* parent = nullptr);

    // The store member a save calls: AddPill or UpdatePill.
    using PillWrite = rt::Boolean (pills::_Pill::*)(const pills::FieldArray&, const rt::Date&, const int16_t&,
                                                    const int16_t&, const float&);

    // The field checks of the medication forms; each form runs its own choice in its own order.
    enum class Check {
        NameMissing,
        RxNumberMissing,
        DosageMissing,
        QuantityMissing,
        QuantityNotNumber,
        ScheduleMissing,
        NotesMissingForOther,  // "Other (See Notes)" needs notes
        RefillsNotNumber,
        PharmacyMissing,
        DoctorMissing,
        CostNotNumber,
        RefillDateNotLater,
        RefillsTooLarge,  // where RefillsNotNumber is not run: a number the column cannot hold
    };
    std::vector<app::FieldCheck> fieldChecks(std::initializer_list<Check> chosen);

    // The MedicationFields array of the fields, with the record's ID in element 0.
    virtual pills::FieldArray medicationArray(const QString& id) const;
    // Sends the fields to the member with the ID and the converted numbers; true when committed.
    bool sendMedication(PillWrite member, const QString& id);

    // Where the fields begin, below what the form shows above them (twips).
    int fieldsTop() const { return fieldsTop_; }
    // The Tab order: first (when given), then the fields top to bottom, the left column
    // first, then the buttons.
    void orderTabs(QWidget* first);

private:
    app::FieldCheck fieldCheck(Check check);
    int fieldsTop_;
};
