#pragma once
// The save and delete sequences of a record form: trim the fields, run the checks, send the
// record (a new one under a new ID), then the result boxes and what follows each answer;
// deletes and changes need a selected record.
#include "platform/data/recordset.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace app {

class FieldChecks;
class FormWindow;
struct FieldCheck;

// The titles of the result boxes.
inline const QString kTitleSaved = QStringLiteral("Record Saved Successfully");
inline const QString kTitleUpdated = QStringLiteral("Record Updated Successfully");
inline const QString kTitleRemoved = QStringLiteral("Record Removed Successfully");
inline const QString kTitleError = QStringLiteral(" ERROR");
inline const QString kNoRecordSelected = QStringLiteral("No record selected! ");

// The boxes that follow a save, update or delete.
struct ResultBoxes {
    enum class Kind { Save, Delete };
    Kind kind = Kind::Save;
    QString success;   // "New Medication Record Saved! "
    QString question;  // "Do you want to add another Medication record? "; empty: one OK box
    QString successTitle = kTitleSaved;
    int32_t singleOkIcon = ui::vbExclamation;  // the icon of the one-OK-box variant
    QString failure;                           // "Medication Record was NOT Saved! "
    // Failure box: critical with " ERROR" after a save, exclamation with the program title
    // after a delete, unless set here.
    std::optional<int32_t> failureIcon;
    std::optional<QString> failureTitle;
    // What follows each box. Unset: Yes clears, No unloads, OK unloads, failure clears.
    std::function<void()> afterYes, afterNo, afterOk, afterFailure;
    // Set: an error raised while the save performs ends the save here, with this (the
    // form's own error box) in place of any result box. Unset: it counts as a failure.
    std::function<void(const rt::Error&)> onError = {};
};

// The ID of a new record: prefix and the fetch member's highest number plus one (1 when that
// is empty or 0), read through rsShared. No value when the fetch gave no recordset.
std::optional<QString> newRecordId(const QString& prefix, const std::function<data::RecordsetPtr()>& fetch,
                                   const QString& field);

class SaveSequence {
public:
    // The form whose text boxes are trimmed, its window and checks, and its Clear.
    SaveSequence(QWidget* form, FormWindow& window, FieldChecks& checks, std::function<void()> clear);

    // Trim, the checks in order, then perform (new ID, array, scalars, member call; true
    // when committed), then the result boxes.
    void save(const std::vector<FieldCheck>& checks, const std::function<bool()>& perform, const ResultBoxes& boxes);
    // The save of a form that changes the selected record: with none selected (an empty id)
    // it shows noSelection with the critical icon and does nothing else.
    void saveSelected(const QString& id, const std::vector<FieldCheck>& checks, const std::function<bool()>& perform,
                      const ResultBoxes& boxes, const QString& noSelection = kNoRecordSelected);
    // True when a record is selected (id not empty); else noSelection is shown, critical.
    bool recordSelected(const QString& id, const QString& noSelection = kNoRecordSelected);
    // Delete: an empty ID shows noSelection (critical) and calls nothing; otherwise the
    // member (which asks its own question) and the result boxes.
    void deleteRecord(const QString& id, const std::function<bool(const QString&)>& member, const ResultBoxes& boxes,
                      const QString& noSelection = kNoRecordSelected);
    // The result boxes alone, and what follows the answer.
    void showResult(bool ok, const ResultBoxes& boxes);

private:
    QWidget* form_;
    FormWindow& window_;
    FieldChecks& checks_;
    std::function<void()> clear_;
};

}  // namespace app
