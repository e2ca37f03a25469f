#pragma once
// What the two physician forms share: the ten boxes and the notes with their caption labels,
// the focus colouring, the Enter walk, the five checks and the physician's field array with
// its case changes.
#include "app/recordform.h"

#include <QStringList>
#include <vector>

namespace people {
// The ten text boxes of the physician forms, top to bottom. Each but the e-mail box has its
// caption label in lblData at the same index; the notes box's caption is lblData(9).
namespace DoctorBox {
enum : int { Name, Clinic, Address1, Address2, City, State, Zip, Phone1, Phone2, Email };
}
namespace DoctorCaption {
enum : int { Name, Clinic, Address1, Address2, City, State, Zip, Phone1, Phone2, Notes };
}
// The elements of PhysicianFields, the array of AddDoctor and UpdateDoctor. The forms send
// Count + 1 elements, the last one empty.
namespace PhysicianFields {
enum : int { DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, Phone1, Phone2, Notes, Email, Count };
}
}  // namespace people

class PhysicianForm : public app::RecordForm {
    Q_OBJECT
public:
    // fieldsTop: where the first row of fields begins (below the title, or the list).
    PhysicianForm(const QString& name, const QString& title, int fieldsTop, QWidget* parent = nullptr);

    ui::Label* lblTitle = nullptr;
    ui::Label* lblEmail = nullptr;  // the e-mail box's caption: not one of lblData
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdClear = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // The five checks; true when all pass (after a failure: its box, the focus on its box).
    bool ValidateFields();

protected:
    std::vector<app::FieldCheck> checks();
    // The record field array of AddDoctor and UpdateDoctor for the physician with this ID:
    // state and postal code in upper case, e-mail in lower case, one spare element.
    QStringList physicianFields(const QString& docId) const;
    // Empties the ten boxes and the notes.
    void emptyFields();
    // The boxes from first to last, in their order.
    std::vector<QWidget*> boxes(int first, int last) const;
    // Where the buttons go: below the notes caption, left of the notes box.
    int buttonsTop() const;
    int bottom() const;

private:
    int fieldsTop_;
};
