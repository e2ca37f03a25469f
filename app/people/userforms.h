#pragma once
// The two user forms: frmAddUser adds a user from a first and a last name, frmUpdateUser
// gives a chosen user new names or deletes the user.
#include "app/recordform.h"

#include <QStringList>
#include <optional>

namespace people {
// The controls of the user forms by index: the two name boxes; on the update form the user
// list and its hidden ID list.
namespace UserBox {
enum : int { FirstName, LastName };
}
namespace UserList {
enum : int { User, UserId };
}
// The elements of UserFields, the array of AddUser and UpdateUser. The forms send Count + 1
// elements, the last one empty.
namespace UserFields {
enum : int { LName, FName, FullName, UserID, Count };
}
}  // namespace people

// The UserFields array: the full name is the first name, a blank and the last name.
QStringList userFields(const QString& firstName, const QString& lastName, const QString& userId);

class frmAddUser : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmAddUser(QWidget* parent = nullptr);

    ui::Label* lblTitle = nullptr;
    ui::GraphicalButton* cmdSave = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // Save: trim, a new ID, AddUser, one OK box; the names stay for another save.
    void cmdSave_Click();
    // "User-" and one more than the highest record number; none when the fetch failed.
    std::optional<QString> GetNewUserID();
};

class frmUpdateUser : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmUpdateUser(QWidget* parent = nullptr);

    ui::Label* lblTitle = nullptr;
    ui::Label* lblUserList = nullptr;
    ui::GraphicalButton* cmdUpdate = nullptr;
    ui::GraphicalButton* cmdDelete = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    // Full names into the user list, their IDs into its companion; the lists are not emptied.
    void LoadUserCombo();
    // Empties both name boxes and both lists.
    void ClearFields();
    bool ValidateFields();
    void cmdUpdate_Click();
    void cmdDelete_Click();

protected:
    void formLoad() override;
    void clearForm() override { ClearFields(); }

private:
    std::vector<app::FieldCheck> checks();
    // The selected user's ID: the hidden list's text, empty when no user is chosen.
    QString selectedUserId() const;
    void clearAndReload();
};
