// The user forms.
#include "app/people/userforms.h"

#include "app/global.h"
#include "platform/runtime/error.h"
#include "platform/ui/units.h"

using namespace people;

namespace {

// The same message is used by Update and Delete when no user is selected.
const QString kNoUserSelected = QStringLiteral("No User selected! ");

constexpr int kLeft = 120;
constexpr int kLabelWidth = 1320;
constexpr int kFieldLeft = 1500;
constexpr int kFieldWidth = 3240;
constexpr int kRowHeight = 315;
constexpr int kRowStep = 420;
// kWidth = 1500 + 3240 + 120 = 4860 twips, so the form has a 120-twip margin on the right.
constexpr int kWidth = kFieldLeft + kFieldWidth + kLeft;

// The title spans the full width between the margins: 4860 − 240 = 4620 twips.
QRect titlePlace() { return ui::twipsRect(kLeft, 90, kWidth - 2 * kLeft, kRowHeight); }

// A name box with its caption label left of it, in row `row` below the title.
void addNameBox(QWidget* form, ui::ControlArray<ui::TextBox>& boxes, ui::ControlArray<ui::Label>& labels, int index,
                const QString& caption, int row) {
    // Rows are 420 twips apart from 570: row 0 at 570, row 1 at 990, row 2 at 1410. The update
    // form starts its names at row 1 because the user list takes row 0.
    const int top = 570 + row * kRowStep;
    auto* box = boxes.add(index, new ui::TextBox(form));
    box->setObjectName(QStringLiteral("txtBox%1").arg(index));
    box->setMaxLength(35);
    box->setGeometry(ui::twipsRect(kFieldLeft, top, kFieldWidth, kRowHeight));
    auto* label = labels.add(index, new ui::Label(caption, form));
    label->setObjectName(QStringLiteral("lblData%1").arg(index));
    label->setGeometry(ui::twipsRect(kLeft, top, kLabelWidth, kRowHeight));
    app::FormWindow::captionOf(box, label);
}

}  // namespace

// Count is 4, so five elements are sent and index 4 stays empty. First name "A" and last name "B"
// give the full name "A B"; two empty names give " ".
QStringList userFields(const QString& firstName, const QString& lastName, const QString& userId) {
    QStringList fields(UserFields::Count + 1);
    fields[UserFields::LName] = lastName;
    fields[UserFields::FName] = firstName;
    fields[UserFields::FullName] = firstName + QLatin1Char(' ') + lastName;
    fields[UserFields::UserID] = userId;
    return fields;
}

// ---- frmAddUser ----

frmAddUser::frmAddUser(QWidget* parent) : app::RecordForm(QStringLiteral("frmAddUser"), parent) {
    lblTitle = frame.titleLabel(QStringLiteral("lblTitle"), QStringLiteral("Add New Users"), titlePlace());
    addNameBox(this, txtBox, lblData, UserBox::FirstName, QStringLiteral("First Name"), 0);
    addNameBox(this, txtBox, lblData, UserBox::LastName, QStringLiteral("Last Name"), 1);

    // Two name rows end at 570 + 840; the buttons start 60 twips lower, at 1470.
    const int top = 570 + 2 * kRowStep + 60;
    cmdSave = frame.button(app::ButtonKind::Save);
    cmdSave->setGeometry(ui::twipsRect(kFieldLeft, top, 1335, 420));
    cmdExit = frame.button(app::ButtonKind::Exit);
    // Exit starts 1455 twips right of Save, leaving a 120-twip gap after Save's 1335-twip width.
    cmdExit->setGeometry(ui::twipsRect(kFieldLeft + 1455, top, 1335, 420));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });

    frame.tabChain({txtBox[UserBox::FirstName], txtBox[UserBox::LastName], cmdSave, cmdExit});
    // The height is the bottom of the buttons plus a 120-twip margin: 1470 + 420 + 120 = 2010.
    setFixedSize(ui::twipsSize(kWidth, top + 420 + 120));
}

std::optional<QString> frmAddUser::GetNewUserID() {
    return app::newRecordId(
        QStringLiteral("User-"), [] { return currentPill().FetchNewUserID(); }, QStringLiteral("NewUserID"));
}

void frmAddUser::cmdSave_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("User Information Saved! ");
    boxes.successTitle = app::kTitleSaved;
    boxes.singleOkIcon = ui::vbExclamation;
    boxes.failure = QStringLiteral("User Record was NOT Saved! ");
    boxes.failureIcon = ui::vbCritical;
    boxes.failureTitle = QString();  // the program title
    // Either way the names stay and the form stays open.
    boxes.afterOk = [] {};
    boxes.afterFailure = [] {};
    // No name is required: empty names are saved as they are.
    saving.save(
        {},
        [this] {
        // The new ID is fetched only inside the save step. If no ID comes back, the step returns
        // false and the failure box is shown without calling AddUser.
        const std::optional<QString> id = GetNewUserID();
        if (!id) return false;
        return currentPill().AddUser(
                   userFields(txtBox[UserBox::FirstName]->text(), txtBox[UserBox::LastName]->text(), *id)) != rt::False;
        },
        boxes);
}

// ---- frmUpdateUser ----

frmUpdateUser::frmUpdateUser(QWidget* parent) : app::RecordForm(QStringLiteral("frmUpdateUser"), parent) {
    lblTitle = frame.titleLabel(QStringLiteral("lblTitle"), QStringLiteral("Update Users"), titlePlace());

    // Full names are shown in a drop-down list the user can pick from but not type into.
    auto* users = cboBox.add(UserList::User, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
    users->setObjectName(QStringLiteral("cboBox%1").arg(UserList::User));
    users->setToolTip(QStringLiteral(" Click to select user "));
    users->setGeometry(ui::twipsRect(kFieldLeft, 570, kFieldWidth, kRowHeight));
    lblUserList = new ui::Label(QStringLiteral(" User List"), this);
    lblUserList->setObjectName(QStringLiteral("lblUserList"));
    lblUserList->setGeometry(ui::twipsRect(kLeft, 570, kLabelWidth, kRowHeight));
    frame.captionOf(users, lblUserList);
    // The hidden list holds the user IDs. LoadUserCombo fills both lists from the same LoadUsers
    // result, and selectedUserId reads the ID from this one.
    auto* ids = cboBox.add(UserList::UserId, new ui::ComboBox(ui::ComboBox::vbComboDropdownList, this));
    ids->setObjectName(QStringLiteral("cboBox%1").arg(UserList::UserId));
    ids->hide();
    companions.pair(users, ids);

    // The name boxes take rows 1 and 2, under the user list in row 0.
    addNameBox(this, txtBox, lblData, UserBox::FirstName, QStringLiteral(" First Name"), 1);
    addNameBox(this, txtBox, lblData, UserBox::LastName, QStringLiteral(" Last Name"), 2);

    const int top = 570 + 3 * kRowStep + 60;
    cmdUpdate = frame.button(app::ButtonKind::Update);
    cmdDelete = frame.button(app::ButtonKind::Delete);
    cmdExit = frame.button(app::ButtonKind::Exit);
    // Three buttons share the width between the margins with two 120-twip gaps: (4860 − 240 − 240)
    // / 3 = 1460. They start at 120, 1700 and 3280, and the last ends at 4740.
    const int width = (kWidth - 2 * kLeft - 2 * 120) / 3;
    cmdUpdate->setGeometry(ui::twipsRect(kLeft, top, width, 420));
    cmdDelete->setGeometry(ui::twipsRect(kLeft + width + 120, top, width, 420));
    cmdExit->setGeometry(ui::twipsRect(kLeft + 2 * (width + 120), top, width, 420));
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });

    frame.tabChain({users, txtBox[UserBox::FirstName], txtBox[UserBox::LastName], cmdUpdate, cmdDelete, cmdExit});
    // The height is the bottom of the buttons plus a 120-twip margin: 570 + 1260 + 60 + 420 + 120
    // = 2430.
    setFixedSize(ui::twipsSize(kWidth, top + 420 + 120));
}

// The lists are filled before an index is set, and each list is set to 0 only when it has entries.
void frmUpdateUser::formLoad() {
    LoadUserCombo();
    // The first user, unless there is none.
    for (int i : {UserList::User, UserList::UserId})
        if (cboBox[i]->listCount() > 0) cboBox[i]->setListIndex(0);
    cboBox[UserList::User]->setFocus(Qt::OtherFocusReason);
}

// Each list is paired with the record field it shows: FullName for the visible list, UserID for
// the hidden one.
void frmUpdateUser::LoadUserCombo() {
    companions.fill([] { return currentPill().LoadUsers(); }, {{cboBox[UserList::User], QStringLiteral("FullName")},
                                                               {cboBox[UserList::UserId], QStringLiteral("UserID")}});
}

// Both lists are emptied too, so after this no user is selected and selectedUserId is empty.
void frmUpdateUser::ClearFields() {
    for (const auto& [index, box] : txtBox) box->setText(QString());
    for (const auto& [index, list] : cboBox) list->clear();
}

// The lists are cleared first because LoadUserCombo does not empty them; reloading without this
// would repeat every user.
void frmUpdateUser::clearAndReload() {
    ClearFields();
    LoadUserCombo();
}

// Both names are required here, unlike on the add form, which saves empty names as they are.
std::vector<app::FieldCheck> frmUpdateUser::checks() {
    return {
        app::missing(txtBox[UserBox::FirstName], QStringLiteral("User's First Name is missing! ")),
        app::missing(txtBox[UserBox::LastName], QStringLiteral("User's Last Name is missing! ")),
    };
}

bool frmUpdateUser::ValidateFields() { return validation.run(checks()); }

QString frmUpdateUser::selectedUserId() const { return cboBox[UserList::UserId]->text(); }

// The ID is read once at click time and captured, so UpdateUser is sent the user chosen when
// Update was clicked.
void frmUpdateUser::cmdUpdate_Click() {
    app::ResultBoxes boxes;
    boxes.success = QStringLiteral("User Record Updated! ");
    boxes.question = QStringLiteral("Do you want to update another User record? ");
    boxes.successTitle = app::kTitleUpdated;
    boxes.failure = QStringLiteral("User Record was NOT Updated! ");
    boxes.afterYes = [this] { clearAndReload(); };
    const QString id = selectedUserId();
    saving.saveSelected(
        id, checks(),
        [this, id] {
        return currentPill().UpdateUser(
                   userFields(txtBox[UserBox::FirstName]->text(), txtBox[UserBox::LastName]->text(), id)) != rt::False;
        },
        boxes, kNoUserSelected);
}

// The selected ID is passed to deleteRecord. With no user chosen, kNoUserSelected is the message
// given.
void frmUpdateUser::cmdDelete_Click() {
    app::ResultBoxes boxes;
    boxes.kind = app::ResultBoxes::Kind::Delete;
    boxes.success = QStringLiteral("User Record Deleted! ");
    boxes.question = QStringLiteral("Do you want to delete another User record? ");
    boxes.successTitle = app::kTitleRemoved;
    boxes.failure = QStringLiteral("User Record was NOT Deleted! ");
    boxes.afterYes = [this] { clearAndReload(); };
    saving.deleteRecord(
        selectedUserId(), [](const QString& id) { return currentPill().DeleteUser(id) != rt::False; }, boxes,
        kNoUserSelected);
}
