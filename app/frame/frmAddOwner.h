#pragma once
// The owner profile forms: frmAddOwner at first use, frmUpdateOwner later (in its own file).
#include "app/recordform.h"

#include <QStringList>

namespace owner {
// The controls of the owner forms by index: the seven boxes, each with its caption label at
// the same index, and the two options of the daily pop-up choice.
namespace OwnerBox {
enum : int { LastName, FirstName, Address, City, State, Zip, Email };
}
namespace PopUpOption {
enum : int { Yes, No };
}
// The elements of OwnerFields (AddOwner) and OwnerUpdateFields (UpdateOwner): the first eight
// are the same. The forms send one element more than each layout, empty.
namespace OwnerFields {
enum : int { LName, FName, Address, City, State, Zip, Email, FullName, OwnerID, Reminder, Count };
}
namespace OwnerUpdateFields {
enum : int { Reminder = OwnerFields::OwnerID, Count };
}
}  // namespace owner

// What both owner forms share: the seven boxes with their labels, the pop-up choice,
// the checks, the Enter walk and the save.
class OwnerForm : public app::RecordForm {
    Q_OBJECT
public:
    OwnerForm(const QString& name, const QString& title, int insideHeightTwips, QWidget* parent = nullptr);

    ui::Label* lblTitle = nullptr;
    ui::Label* lblPopUp = nullptr;
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // The field checks; true when all pass (after a failure: its box, the focus on the box).
    bool ValidateFields();
    // Save: trim, check, the array, the store's member, the program-wide owner settings,
    // the one result box.
    void cmdSave_Click();

protected:
    // The record field array for the store's member (the first eight elements are shared).
    virtual QStringList ownerArray() const = 0;
    virtual bool callMember(const QStringList& fields) = 0;
    // After the success box.
    virtual void afterSaved() = 0;
    // The shared elements: boxes, case changes and the full name.
    QStringList sharedElements() const;
    QString reminderText() const;
};

class frmAddOwner : public OwnerForm {
    Q_OBJECT
public:
    explicit frmAddOwner(QWidget* parent = nullptr);

    ui::Label* lblFirstUse = nullptr;
    bool saved() const { return saved_; }

protected:
    QStringList ownerArray() const override;
    bool callMember(const QStringList& fields) override;
    void afterSaved() override;
    // Every close request until the profile is saved asks whether to end the program.
    void closeEvent(QCloseEvent* event) override;

private:
    bool saved_ = false;
};
