#pragma once
// The two user forms: frmAddUser adds a user from a first and a last name, frmUpdateUser
// gives a chosen user new names or deletes the user.
#include "app/recordform.h"

#include <QStringList>
#include <optional>

// The record field array of AddUser and UpdateUser: the last name, the first name, the
// full name (first name, blank, last name), the user ID and one spare element.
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

    // Full names into cboBox(0), their IDs into cboBox(1); the lists are not emptied.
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
