// The user forms, driven as a user drives them over a real database file.
#include "app/people/userforms.h"
#include "people.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"

using namespace test::controls;

namespace {

using namespace people;
using test::Row;

// Each test starts with a database holding exactly one tblUsers row, the owner's, under UserID
// "Cvn-0". The helpers exec, rows, menu, openForm and responder come from test::FormTest, and
// responder records every message box that is shown.
class Users : public test::FormTest {
protected:
    // The base SetUp runs before the insert so the owner row goes into the database the base
    // fixture prepared. An ASSERT here stops the test if that row cannot be written.
    void SetUp() override {
        FormTest::SetUp();
        // The owner's own user row comes first, as the first-use form writes it.
        ASSERT_TRUE(exec(insertUser("Cvn-0", "Olive", "Owner")));
    }
    // Reaches the form through its menu command, as a user would, then looks it up by object name.
    // Callers check the result against nullptr because the lookup can find nothing.
    frmAddUser* openAddForm() {
        menu("mnuFileAddNewUser");
        return openForm<frmAddUser>("frmAddUser");
    }
    frmUpdateUser* openUpdateForm() {
        menu("mnuUtilsUpdateUser");
        return openForm<frmUpdateUser>("frmUpdateUser");
    }
    // Ordered by ID, which is insertion order. Before and after snapshots therefore compare row by
    // row, and last() is the newest user.
    QList<Row> userRows() {
        return rows(QStringLiteral("SELECT UserID, LName, FName, FullName FROM tblUsers ORDER BY ID;"));
    }
    // Copies a combo's entries in index order. It gives an empty list when listCount is 0, as
    // after a refused delete.
    static QStringList entries(ui::ComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->listCount(); ++i) texts << list->list(i);
        return texts;
    }
};

// Names with non-Latin letters, an apostrophe and kInjection must reach tblUsers exactly as typed,
// apart from the outer blanks.
TEST_F(Users, TypedFromTheFileMenuReachTheFileAsTyped) {
    frmAddUser* form = openAddForm();
    ASSERT_NE(form, nullptr);
    const QString first = QStringLiteral("Zoë-Łódź 東京");
    const QString last = QStringLiteral("O'Neil") + kInjection;
    // The padding typed here (a leading blank, and two trailing blanks on the next line) must not
    // survive, because the expected row uses the unpadded strings.
    type(txtBox(form, 0), QStringLiteral(" ") + first);
    type(txtBox(form, 1), last + QStringLiteral("  "));
    click(form->cmdSave);

    // Exactly one box is shown, the success message, with no follow-up question.
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("User Information Saved! "));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    // The last name is filed as the last name, the first as the first.
    EXPECT_EQ(rows("SELECT UserID, LName, FName, FullName, AddDate IS NOT NULL, ModDate, Reminder FROM tblUsers "
                   "WHERE UserID <> 'Cvn-0';"),
              (QList<Row>{{"User-2", last, first, first + " " + last, "1", "<null>", "<null>"}}));
    // Adding a user writes nothing to tblDocs.
    EXPECT_EQ(rows("SELECT count(*) FROM tblDocs;"), QList<Row>{{"0"}});

    // The names stay and the form stays open: Save again adds the next user.
    ASSERT_EQ(openForm<frmAddUser>("frmAddUser"), form);
    // The names are not cleared after a save, so a second Save sends the same names again.
    EXPECT_EQ(txtBox(form, 0)->text(), first);
    EXPECT_EQ(txtBox(form, 1)->text(), last);
    // The repeated save adds a second row rather than updating the first, so the newest row by ID
    // gets the next UserID, "User-3".
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT UserID, FullName FROM tblUsers WHERE ID = (SELECT MAX(ID) FROM tblUsers);"),
              (QList<Row>{{"User-3", first + " " + last}}));
}

// The add form does not reject blank names, unlike the update form in UpdateNeedsBothNames.
TEST_F(Users, EmptyNamesAreSavedToo) {
    frmAddUser* form = openAddForm();
    ASSERT_NE(form, nullptr);
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("User Information Saved! ")});
    // The single blank between the names is trimmed by the store.
    EXPECT_EQ(userRows().last(), (Row{"User-2", "", "", ""}));
}

// Runs with no database: FakePillFactory scripts the data calls. FetchNewUserID is made to fail
// while AddUser would succeed, so the failure message can only come from the fetch.
TEST(UserIds, AFailedFetchSavesNothingAndKeepsTheNames) {
    test::FakePillFactory factory;
    factory.script->failing << QStringLiteral("FetchNewUserID");
    factory.script->writes[QStringLiteral("AddUser")] = true;
    ui::ScriptedResponder responder;
    frmAddUser form;
    // The form is built directly rather than from the menu, so its load step is run by hand before
    // the boxes are filled.
    form.runLoad();
    txtBox(&form, 0)->setText(QStringLiteral("Ann"));
    txtBox(&form, 1)->setText(QStringLiteral("Lee"));
    form.cmdSave_Click();
    // A zero count for AddUser shows the failed fetch stops the save before any write is
    // attempted.
    EXPECT_EQ(factory.script->calls.value(QStringLiteral("AddUser")), 0);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("User Record was NOT Saved! "));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
    // The typed names stay in place after the failure, so the user can press Save again.
    EXPECT_EQ(txtBox(&form, 0)->text(), QStringLiteral("Ann"));

    // With a number the array holds last name, first name, full name and ID.
    factory.script->failing.clear();
    // A one-column, one-row recordset that answers the fetch with the number 4.
    factory.script->reads[QStringLiteral("FetchNewUserID")] =
        data::Recordset::create({QStringLiteral("NewUserID")}, {{rt::Variant(int32_t(4))}});
    form.cmdSave_Click();
    ASSERT_EQ(factory.script->arrays.size(), 1);
    // Only one array is recorded, so the failed attempt recorded none. The fetched 4 turns into
    // "User-5", meaning the ID is "User-" plus the fetched number plus one. The fifth element is
    // empty.
    EXPECT_EQ(factory.script->arrays[0], (QStringList{"Lee", "Ann", "Ann Lee", "User-5", ""}));
}

// tabWalk follows the focus chain from the given widget. The expected lists fix the complete
// order, including where the buttons come in.
TEST_F(Users, TabVisitsTheFieldsInTheirOrder) {
    frmAddUser* add = openAddForm();
    frmUpdateUser* update = openUpdateForm();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(tabWalk(txtBox(add, 0)), (QList<QWidget*>{txtBox(add, 0), txtBox(add, 1), add->cmdSave, add->cmdExit}));
    EXPECT_EQ(tabWalk(cboBox(update, 0)), (QList<QWidget*>{cboBox(update, 0), txtBox(update, 0), txtBox(update, 1),
                                                           update->cmdUpdate, update->cmdDelete, update->cmdExit}));
}

TEST_F(Users, EveryFieldIsKnownByItsCaption) {
    frmAddUser* add = openAddForm();
    frmUpdateUser* update = openUpdateForm();
    ASSERT_NE(add, nullptr);
    ASSERT_NE(update, nullptr);
    // Both forms are handled through their app::RecordForm base, so txtBox indexes 0 and 1 must
    // stand for First Name and Last Name on each.
    for (app::RecordForm* form : std::initializer_list<app::RecordForm*>{add, update}) {
        EXPECT_EQ(labelledBy(txtBox(form, 0)).trimmed(), QStringLiteral("First Name"));
        EXPECT_EQ(labelledBy(txtBox(form, 1)).trimmed(), QStringLiteral("Last Name"));
    }
    EXPECT_EQ(labelledBy(cboBox(update, 0)).trimmed(), QStringLiteral("User List"));
}

// ---- frmUpdateUser ----

class UserUpdates : public Users {
protected:
    // Two users share the full name "Ann Lee" (User-2 and User-3), so the name list holds
    // duplicate texts. tblOwner gets a profile row for the owner. Each of the four users gets one
    // row in tblPills, tblDaily and tblAppts with UserName 'Old', so a rename can be seen in those
    // copies.
    void SetUp() override {
        Users::SetUp();
        ASSERT_TRUE(exec(insertUser("User-2", "Ann", "Lee") + insertUser("User-3", "Ann", "Lee") +
                         insertUser("User-4", "Bo", "Chen")));
        ASSERT_TRUE(
            exec("INSERT INTO tblOwner (OwnerID, LName, FName, FullName, Reminder) "
                 "VALUES ('Cvn-0', 'Owner', 'Olive', 'Olive Owner', 'NO');"));
        // Each user's name copied into a medication, a schedule and an appointment.
        for (const char* id : {"Cvn-0", "User-2", "User-3", "User-4"})
            ASSERT_TRUE(
                exec(QStringLiteral("INSERT INTO tblPills (PillID, UserID, UserName) VALUES ('M-%1', '%1', 'Old');"
                                    "INSERT INTO tblDaily (DailyID, UserID, UserName) VALUES ('D-%1', '%1', 'Old');"
                                    "INSERT INTO tblAppts (ApptID, UserID, UserName) VALUES ('A-%1', '%1', 'Old');")
                         .arg(QString::fromLatin1(id))));
        form = openUpdateForm();
        ASSERT_NE(form, nullptr);
    }
    void choose(int index) {
        // Moves the selection with arrow keys, not by setting listIndex, so the form's own change
        // handling runs. The loops step either way until the index is reached.
        cboBox(form, 0)->setFocus(Qt::TabFocusReason);
        while (cboBox(form, 0)->listIndex() < index) QTest::keyClick(cboBox(form, 0), Qt::Key_Down);
        while (cboBox(form, 0)->listIndex() > index) QTest::keyClick(cboBox(form, 0), Qt::Key_Up);
        // Delivers the events the key presses queued before the test reads the form.
        QApplication::processEvents();
    }
    // Returns the copied UserName for the user from each table, always in the order pills, daily,
    // appts. A table with no row for the id adds nothing to the list.
    QList<Row> copies(const QString& id) {
        QList<Row> found;
        for (const char* table : {"tblPills", "tblDaily", "tblAppts"})
            found << rows(
                QStringLiteral("SELECT UserName FROM %1 WHERE UserID = '%2';").arg(QString::fromLatin1(table), id));
        return found;
    }
    frmUpdateUser* form = nullptr;
};

// Combo 0 shows full names and the hidden combo 1 holds the UserIDs at the same positions, owner
// first. The form opens on position 0 with empty name boxes and focus on the name list.
TEST_F(UserUpdates, OpensOnTheFirstUserTheOwnerIncluded) {
    EXPECT_EQ(entries(cboBox(form, 0)), (QStringList{"Olive Owner", "Ann Lee", "Ann Lee", "Bo Chen"}));
    EXPECT_EQ(entries(cboBox(form, 1)), (QStringList{"Cvn-0", "User-2", "User-3", "User-4"}));
    EXPECT_EQ(cboBox(form, 0)->listIndex(), 0);
    EXPECT_EQ(cboBox(form, 1)->text(), QStringLiteral("Cvn-0"));
    EXPECT_FALSE(cboBox(form, 1)->isVisible());
    EXPECT_EQ(txtBox(form, 0)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 0));
}

// Position 3 is "Bo Chen", whose ID in the hidden list is "User-4".
TEST_F(UserUpdates, NewNamesFromTheUtilitiesMenuReachTheUserAndItsCopies) {
    choose(3);
    EXPECT_EQ(cboBox(form, 1)->text(), QStringLiteral("User-4"));
    EXPECT_EQ(txtBox(form, 0)->text(), QString());  // choosing a user fills no name
    const QString first = QStringLiteral("Bo-") + kNonLatin.left(12);
    const QString last = QStringLiteral("Ch'en") + kInjection;
    type(txtBox(form, 0), first);
    type(txtBox(form, 1), last);
    // The queued Yes answers the "update another" question. Yes keeps the form open and reloads
    // both lists.
    responder.answer(ui::vbYes);
    click(form->cmdUpdate);

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("User Record Updated! \r\n\r\n"
                                                    "Do you want to update another User record? ")});
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Updated Successfully"));
    const QString full = first + " " + last;
    EXPECT_EQ(rows("SELECT LName, FName, FullName, ModDate IS NOT NULL FROM tblUsers WHERE UserID = 'User-4';"),
              (QList<Row>{{last, first, full, "1"}}));
    // The new full name reaches all three copies of User-4 only. User-3's copies keep 'Old'.
    EXPECT_EQ(copies("User-4"), (QList<Row>{{full}, {full}, {full}}));
    EXPECT_EQ(copies("User-3"), (QList<Row>{{"Old"}, {"Old"}, {"Old"}}));

    // Yes fills the lists again with nobody chosen: Update and Delete then refuse.
    EXPECT_EQ(entries(cboBox(form, 0)).last(), full);
    // After the reload no position is chosen, so the hidden ID list holds no current UserID.
    EXPECT_EQ(cboBox(form, 0)->listIndex(), -1);
    EXPECT_EQ(txtBox(form, 0)->text(), QString());
    // Snapshot used to prove that the refused Update and Delete below change no row.
    const QList<Row> before = userRows();
    responder.clear();
    type(txtBox(form, 0), QStringLiteral("Nobody"));
    type(txtBox(form, 1), QStringLiteral("Chosen"));
    click(form->cmdUpdate);
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), (QStringList{"No User selected! ", "No User selected! "}));
    for (const ui::ShownBox& box : responder.boxes()) EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(userRows(), before);
}

// Whitespace-only names count as missing. The first name is checked before the last, so "" and ""
// reports the first name. Focus moves to the box of the missing name, index 0 for first and 1 for
// last. A user is selected throughout, since the form opens on position 0.
TEST_F(UserUpdates, UpdateNeedsBothNames) {
    struct Case {
        QString first, last, message;
        int focus;
    };
    const std::vector<Case> cases = {
        {"", "", "User's First Name is missing! ", 0},
        {"  ", "Lee", "User's First Name is missing! ", 0},
        {"Ann", " ", "User's Last Name is missing! ", 1},
    };
    const QList<Row> before = userRows();
    // The responder is cleared each round, so exactly one box is expected per case.
    for (const Case& c : cases) {
        responder.clear();
        txtBox(form, 0)->setText(c.first);
        txtBox(form, 1)->setText(c.last);
        click(form->cmdUpdate);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt, c.message);
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), txtBox(form, c.focus));
    }
    EXPECT_EQ(userRows(), before);
}

// Which row changes is decided by the chosen position, through the hidden ID list, not by the
// shown text. Position 2 is the second "Ann Lee", User-3.
TEST_F(UserUpdates, UsersOfOneNameAreToldApartByPosition) {
    choose(2);  // the second "Ann Lee"
    type(txtBox(form, 0), QStringLiteral("Anna"));
    type(txtBox(form, 1), QStringLiteral("Lee"));
    responder.answer(ui::vbYes);
    click(form->cmdUpdate);
    EXPECT_EQ(rows("SELECT UserID, FullName FROM tblUsers WHERE UserID IN ('User-2', 'User-3') ORDER BY ID;"),
              (QList<Row>{{"User-2", "Ann Lee"}, {"User-3", "Anna Lee"}}));

    // The first "Ann Lee" is now the only one; delete it and keep its copies.
    ASSERT_EQ(entries(cboBox(form, 0)).indexOf("Ann Lee"), 1);
    choose(1);
    responder.clear();
    // Two Yes answers: the first confirms the delete, the second answers "delete another" and
    // reloads the lists with nobody chosen.
    responder.answer(ui::vbYes);
    responder.answer(ui::vbYes);
    click(form->cmdDelete);
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_TRUE(responder.boxes()[0].prompt.startsWith(QStringLiteral("Delete this User Record?")));
    EXPECT_EQ(responder.boxes()[1].prompt, QStringLiteral("User Record Deleted! \r\n\r\n"
                                                          "Do you want to delete another User record? "));
    EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Record Removed Successfully"));
    // Deleting removes only the tblUsers row, and its copies in the three tables keep 'Old'.
    EXPECT_EQ(rows("SELECT UserID FROM tblUsers ORDER BY ID;"), (QList<Row>{{"Cvn-0"}, {"User-3"}, {"User-4"}}));
    EXPECT_EQ(copies("User-2"), (QList<Row>{{"Old"}, {"Old"}, {"Old"}}));
    EXPECT_EQ(entries(cboBox(form, 1)), (QStringList{"Cvn-0", "User-3", "User-4"}));
    EXPECT_EQ(cboBox(form, 0)->listIndex(), -1);
}

// Answering No to the delete question shows a second, "NOT Deleted" box and keeps all four rows.
// It also empties both lists, so a further Delete finds no user selected.
TEST_F(UserUpdates, NoToTheDeleteQuestionKeepsTheUserAndEmptiesTheLists) {
    choose(1);
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_EQ(responder.boxes()[1].prompt, QStringLiteral("User Record was NOT Deleted! "));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(rows("SELECT count(*) FROM tblUsers;"), QList<Row>{{"4"}});
    EXPECT_EQ(cboBox(form, 0)->listCount(), 0);
    EXPECT_EQ(cboBox(form, 1)->listCount(), 0);
    responder.clear();
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("No User selected! ")});
}

TEST_F(UserUpdates, TheOwnersUserRowIsRenamedLikeAnyOtherButNotTheProfile) {
    // The window caption is saved so the test can show that renaming the owner's user row leaves
    // it unchanged.
    const QString caption = window->windowTitle();
    ASSERT_EQ(cboBox(form, 1)->text(), QStringLiteral("Cvn-0"));
    type(txtBox(form, 0), QStringLiteral("Olivia"));
    type(txtBox(form, 1), QStringLiteral("Owens"));
    // No to "update another" closes the form after the update has been written.
    responder.answer(ui::vbNo);
    click(form->cmdUpdate);
    EXPECT_EQ(rows("SELECT FullName FROM tblUsers WHERE UserID = 'Cvn-0';"), QList<Row>{{"Olivia Owens"}});
    EXPECT_EQ(copies("Cvn-0"), (QList<Row>{{"Olivia Owens"}, {"Olivia Owens"}, {"Olivia Owens"}}));
    EXPECT_EQ(rows("SELECT FullName FROM tblOwner;"), QList<Row>{{"Olive Owner"}});
    EXPECT_EQ(window->windowTitle(), caption);
    // No closes the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmUpdateUser>("frmUpdateUser"), nullptr);
}

}  // namespace
