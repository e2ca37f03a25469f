// Physicians and users who share a name, or whose names differ only in case, are told
// apart by their keys on the appointment forms; an appointment whose physician or user is
// gone keeps them; names renamed elsewhere reach the next save; and a deleted newest
// physician, user or appointment does not give its key to the next one.
#include "app/people/frmAddAppointment.h"
#include "app/people/frmAddDoc.h"
#include "app/people/frmEditAppts.h"
#include "app/people/userforms.h"
#include "people.h"
#include "tests/common/controls.h"

using namespace test::controls;

namespace {

using namespace people;
using test::Row;

// Fixture for forms where names repeat: the same name under two keys, names differing only in
// case, and appointments whose physician and user no longer exist.
class SameNames : public test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // "Dr. B" twice, "Dr. C" and "DR. C"; "Ann Lee" twice.
        const std::vector<std::pair<QString, QString>> doctors = {{"DR-1", "Mercy"},
                                                                  {"DR-2", "Grace"},
                                                                  {"DR-3", "North"},
                                                                  {"DR-4", "South"}};
        const QStringList names = {"Dr. B", "Dr. B", "Dr. C", "DR. C"};
        for (size_t i = 0; i < doctors.size(); ++i) {
            // Each physician's clinic comes from its pair and its city is the clinic plus " City".
            // Phone1 runs 555-0101 to 555-0104, from i + 1.
            Doctor d = doctor(doctors[i].first, names[int(i)], doctors[i].second + " City");
            d.clinic = doctors[i].second;
            d.phone1 = "555-010" + QString::number(i + 1);
            ASSERT_TRUE(exec(insertDoctor(d)));
        }
        ASSERT_TRUE(exec(insertUser("Cvn-0", "Olive", "Owner")));
        ASSERT_TRUE(exec(insertUser("User-2", "Ann", "Lee")));
        ASSERT_TRUE(exec(insertUser("User-3", "Ann", "Lee")));
        // A-1 and A-3 both store "Dr. B" and "Ann Lee" but under different keys. A-1 and A-4 share
        // User-2.
        addAppt("A-1", "DR-1", "Dr. B", "User-2", "Ann Lee");
        addAppt("A-2", "DR-9", "Dr. Gone", "User-9", "Cy Gone");  // both deleted since
        addAppt("A-3", "DR-2", "Dr. B", "User-3", "Ann Lee");
        addAppt("A-4", "DR-4", "DR. C", "User-2", "Ann Lee");
    }

    // Stores a fixed clinic, city and date. "Stored Clinic" and "Stored City" let a test tell
    // stored values apart from details copied from a physician.
    void addAppt(const QString& id, const QString& docId, const QString& doctor, const QString& userId,
                 const QString& user) {
        ASSERT_TRUE(
            exec(QStringLiteral("INSERT INTO tblAppts (ApptID, DocID, DocName, ClinicName, City, ApptDate, "
                                "ApptTime, UserID, UserName) VALUES (%1, %2, %3, 'Stored Clinic', 'Stored City', "
                                "julianday('2026-12-20'), '9:00', %4, %5);")
                     .arg(test::sqlText(id), test::sqlText(docId), test::sqlText(doctor), test::sqlText(userId),
                          test::sqlText(user))));
    }

    frmAddAppointment* openAddForm() {
        menu("mnuFileAddAppointment");
        return openForm<frmAddAppointment>("frmAddAppointment");
    }
    frmEditAppts* openEditForm() {
        menu("mnuUtilsUpdateAppointments");
        return openForm<frmEditAppts>("frmEditAppts");
    }

    // Boxes 0 to 5 hold the details copied from the picked physician: clinic, address, second
    // address, city and two phone boxes.
    static QStringList copied(AppointmentForm* form) {
        QStringList texts;
        for (int i = 0; i < 6; ++i) texts << txtBox(form, i)->text();
        return texts;
    }
    // Returns an empty list if the appointment does not exist.
    QList<Row> appt(const QString& id) const {
        return rows("SELECT DocID, DocName, UserID, UserName, ClinicName, ApptTime FROM tblAppts WHERE ApptID = " +
                    test::sqlText(id) + ";");
    }
};

TEST_F(SameNames, ANewAppointmentShowsAndStoresThePickedPhysiciansOwnDetails) {
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // At open, the first physician DR-1 is picked, with its clinic shown.
    EXPECT_EQ(copied(form)[0], "Mercy");  // at open: the first physician, its details and key
    EXPECT_EQ(cboBox(form, 3)->text(), "DR-1");
    struct Case {
        QString docId, clinic, phone;
    };
    // Each pair of cases switches between namesakes: DR-2 and DR-1 are both "Dr. B", and DR-4 and
    // DR-3 differ only in case. A lookup by name would show the wrong clinic or phone.
    const std::vector<Case> cases = {{"DR-2", "Grace", "555-0102"},
                                     {"DR-1", "Mercy", "555-0101"},
                                     {"DR-4", "South", "555-0104"},
                                     {"DR-3", "North", "555-0103"}};
    for (const Case& c : cases) {
        stepTo(cboBox(form, 0), cboBox(form, 3), c.docId);
        EXPECT_EQ(copied(form), QStringList({c.clinic, "1 Main St", "", c.clinic + " City", c.phone, ""}))
            << c.docId.toStdString();
        // The name combo and the key combo stay at the same index, one entry per physician.
        EXPECT_EQ(cboBox(form, 3)->listIndex(), cboBox(form, 0)->listIndex());
    }
    // "DR. C" picked, and the second "Ann Lee".
    stepTo(cboBox(form, 0), cboBox(form, 3), "DR-4");
    stepTo(cboBox(form, 1), cboBox(form, 2), "User-3");
    type(txtBox(form, 6), "10:00");
    responder.answer(ui::vbYes);
    // A-5, because four appointments already exist.
    click(form->cmdSave);
    EXPECT_EQ(
        rows("SELECT DocID, DocName, ClinicName, City, Phone1, UserID, UserName FROM tblAppts WHERE ApptID = 'A-5';"),
        QList<Row>({{"DR-4", "DR. C", "South", "South City", "555-0104", "User-3", "Ann Lee"}}));
    // Yes: the first physician again, with its own details.
    EXPECT_EQ(cboBox(form, 3)->text(), "DR-1");
    EXPECT_EQ(txtBox(form, 0)->text(), "Mercy");
    // Clear likewise.
    stepTo(cboBox(form, 0), cboBox(form, 3), "DR-2");
    // Clear also returns to the first physician and its details.
    click(form->cmdClear);
    EXPECT_EQ(cboBox(form, 3)->text(), "DR-1");
    EXPECT_EQ(txtBox(form, 0)->text(), "Mercy");
}

TEST_F(SameNames, ARowClickShowsAndASaveKeepsTheAppointmentsOwnPhysicianAndUser) {
    frmEditAppts* form = openEditForm();
    ASSERT_NE(form, nullptr);
    struct Case {
        QString appt, docId, doctor, userId;
    };
    const std::vector<Case> cases = {
        {"A-3", "DR-2", "Dr. B", "User-3"},
        {"A-1", "DR-1", "Dr. B", "User-2"},
        {"A-4", "DR-4", "DR. C", "User-2"},
        {"A-3", "DR-2", "Dr. B", "User-3"},
    };
    // Each round first clicks a different appointment, so the checks see fields refilled by this
    // click, not left over from the last one.
    QString before = "A-2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appt.toStdString());
        clickRow(form->lvAppts, rowOf(form->lvAppts, before));
        clickRow(form->lvAppts, rowOf(form->lvAppts, c.appt));
        EXPECT_EQ(cboBox(form, 3)->text(), c.docId);
        EXPECT_EQ(cboBox(form, 0)->text(), c.doctor);
        EXPECT_EQ(cboBox(form, 2)->text(), c.userId);
        EXPECT_EQ(txtBox(form, 0)->text(), "Stored Clinic");
        // For A-3 the time is "10:" + "3" + "0" = "10:30", a distinct time for each save.
        const QString time = "10:" + c.appt.mid(2) + "0";
        type(txtBox(form, 6), time);
        responder.clear();
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        // Only the Yes question appears; on failure the joined prompts show any extra box.
        ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
        // Both users are named "Ann Lee". The saved key still tells them apart.
        EXPECT_EQ(appt(c.appt), QList<Row>({{c.docId, c.doctor, c.userId, "Ann Lee", "Stored Clinic", time}}));
        before = c.appt;
    }
    // A rename reaches the appointments of that key only.
    renameDoctor("DR-2", "Dr. B-Two");
    // DR-2's new name reaches A-3 only; A-1 keeps the same old name under DR-1.
    EXPECT_EQ(appt("A-3")[0][1], "Dr. B-Two");
    EXPECT_EQ(appt("A-1")[0][1], "Dr. B");
}

TEST_F(SameNames, AnAppointmentWhosePhysicianAndUserAreGoneKeepsThem) {
    frmEditAppts* form = openEditForm();
    ASSERT_NE(form, nullptr);
    // Clicking A-1 first fills the combos, so the A-2 click must empty them.
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-1"));
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-2"));
    // No list entry is chosen. The missing names show as placeholder text instead.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cboBox(form, i)->listIndex(), -1) << i;
    EXPECT_EQ(cboBox(form, 0)->placeholderText(), "Dr. Gone");
    EXPECT_EQ(cboBox(form, 1)->placeholderText(), "Cy Gone");
    type(txtBox(form, 6), "11:00");
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    // Saving without choosing keeps the stored keys and names of the missing physician and user.
    EXPECT_EQ(appt("A-2"), QList<Row>({{"DR-9", "Dr. Gone", "User-9", "Cy Gone", "Stored Clinic", "11:00"}}));
    EXPECT_EQ(cboBox(form, 0)->placeholderText(), QString());  // cleared after Yes

    // Choosing entries still changes them.
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-2"));
    stepTo(cboBox(form, 0), cboBox(form, 3), "DR-3");
    stepTo(cboBox(form, 1), cboBox(form, 2), "User-3");
    responder.clear();
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    // The picks replaced both: DR-3 is stored with its name "Dr. C", User-3 with "Ann Lee".
    EXPECT_EQ(appt("A-2"), QList<Row>({{"DR-3", "Dr. C", "User-3", "Ann Lee", "Stored Clinic", "11:00"}}));
}

TEST_F(SameNames, NamesRenamedWhileTheFormsAreOpenAreTheOnesSaved) {
    frmAddAppointment* add = openAddForm();
    ASSERT_NE(add, nullptr);
    frmEditAppts* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    clickRow(edit->lvAppts, rowOf(edit->lvAppts, "A-3"));
    // The names change in the file while both forms stay open.
    renameDoctor("DR-1", "Dr. Bee");
    renameDoctor("DR-2", "Dr. Bea");
    renameUser("User-2", "Ann", "New");
    renameUser("User-3", "Ann", "Other");

    // The update form still lists the old names; its save stores the new ones.
    type(txtBox(edit, 6), "8:30");
    responder.clear();
    responder.answer(ui::vbYes);
    click(edit->cmdSave);
    // The save stores the current names for the keys, not the names the combos still list.
    EXPECT_EQ(appt("A-3"), QList<Row>({{"DR-2", "Dr. Bea", "User-3", "Ann Other", "Stored Clinic", "8:30"}}));
    // Read again after Yes, its lists show them too.
    EXPECT_EQ(cboBox(edit, 0)->list(0), "Dr. Bee");
    // After the Yes refill, entry 1 of the user list is User-2 under its new name.
    EXPECT_EQ(cboBox(edit, 1)->list(1), "Ann New");

    // The new-appointment form, also filled before the renames: a physician whose listed
    // name is old is found by its key, with its details.
    stepTo(cboBox(add, 0), cboBox(add, 3), "DR-2");
    // DR-2 is still found by its key, with its own clinic, although its listed name is old.
    EXPECT_EQ(txtBox(add, 0)->text(), "Grace");
    stepTo(cboBox(add, 0), cboBox(add, 3), "DR-1");
    EXPECT_EQ(txtBox(add, 0)->text(), "Mercy");
    stepTo(cboBox(add, 1), cboBox(add, 2), "User-2");
    type(txtBox(add, 6), "9:15");
    responder.clear();
    responder.answer(ui::vbNo);
    click(add->cmdSave);
    // The new appointment stores DR-1's current name, not the one listed when the form opened.
    EXPECT_EQ(rows("SELECT DocID, DocName, ClinicName, UserID, UserName FROM tblAppts WHERE ApptTime = '9:15';"),
              QList<Row>({{"DR-1", "Dr. Bee", "Mercy", "User-2", "Ann New"}}));
}

TEST_F(SameNames, APhysicianDeletedWhileTheFormIsOpenLeavesNoOtherPhysiciansDetails) {
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    deleteDoctor("DR-2");
    stepTo(cboBox(form, 0), cboBox(form, 3), "DR-2");
    // All six detail boxes are empty, not filled with another physician's details.
    EXPECT_EQ(copied(form), QStringList(6, QString()));
    stepTo(cboBox(form, 0), cboBox(form, 3), "DR-1");
    EXPECT_EQ(txtBox(form, 0)->text(), "Mercy");
}

// ---- keys of deleted records ----

TEST_F(SameNames, ADeletedNewestPhysiciansKeyIsNotGivenAgain) {
    // DR-4 is the newest physician. After deleting it, the highest left is DR-3.
    deleteDoctor("DR-4");
    menu("mnuFileAddDoctor");
    auto* add = openForm<frmAddDoc>("frmAddDoc");
    ASSERT_NE(add, nullptr);
    type(txtBox(add, 0), "Dr. New");
    type(txtBox(add, 1), "New Clinic");
    type(txtBox(add, 2), "2 Main St");
    type(txtBox(add, 4), "Town");
    type(txtBox(add, 5), "IL");
    responder.clear();
    responder.answer(ui::vbNo);
    click(add->cmdSave);
    // DR-5, not DR-4: the deleted key is not issued again.
    EXPECT_EQ(rows("SELECT DocID FROM tblDocs WHERE DocName = 'Dr. New';"), QList<Row>({{"DR-5"}}));
    // The deleted one's appointment is nobody else's: renaming the new one leaves it.
    renameDoctor("DR-5", "Dr. Newer");
    // A-4 still points at DR-4 with its old name; renaming DR-5 does not touch it.
    EXPECT_EQ(appt("A-4")[0][0], "DR-4");
    EXPECT_EQ(appt("A-4")[0][1], "DR. C");
}

TEST_F(SameNames, ADeletedNewestUsersKeyIsNotGivenAgain) {
    frmUpdateUser* users = chooseUser("User-3");
    ASSERT_NE(users, nullptr);
    responder.answer(ui::vbYes);  // the store's question
    responder.answer(ui::vbNo);   // no other
    click(users->cmdDelete);
    // Runs pending deferred deletions so the closed update form is gone before the next form
    // opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(rows("SELECT count(*) FROM tblUsers WHERE UserID = 'User-3';"), QList<Row>{{"0"}});

    menu("mnuFileAddNewUser");
    auto* add = openForm<frmAddUser>("frmAddUser");
    ASSERT_NE(add, nullptr);
    type(txtBox(add, 0), "Di");
    type(txtBox(add, 1), "New");
    responder.clear();
    click(add->cmdSave);
    // User-4, although User-3 was deleted and the highest left is User-2.
    EXPECT_EQ(rows("SELECT UserID FROM tblUsers WHERE FullName = 'Di New';"), QList<Row>({{"User-4"}}));
    renameUser("User-4", "Di", "Newer");
    // The deleted user's appointment keeps User-3 and "Ann Lee".
    EXPECT_EQ(appt("A-3")[0][2], "User-3");
    EXPECT_EQ(appt("A-3")[0][3], "Ann Lee");
}

TEST_F(SameNames, ADeletedNewestAppointmentsKeyIsNotGivenAgain) {
    frmEditAppts* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    clickRow(edit->lvAppts, rowOf(edit->lvAppts, "A-4"));
    // Yes confirms the delete; No declines deleting another.
    responder.answer(ui::vbYes);
    responder.answer(ui::vbNo);
    click(edit->cmdDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four appointments minus A-4 leaves three, with A-3 the highest.
    ASSERT_EQ(rows("SELECT count(*) FROM tblAppts;"), QList<Row>{{"3"}});

    frmAddAppointment* add = openAddForm();
    ASSERT_NE(add, nullptr);
    // Only the time is typed. It also marks the new row for the query below.
    type(txtBox(add, 6), "noon");
    responder.clear();
    responder.answer(ui::vbNo);
    click(add->cmdSave);
    // A-5, not A-4: the deleted appointment's key is not reused.
    EXPECT_EQ(rows("SELECT ApptID FROM tblAppts WHERE ApptTime = 'noon';"), QList<Row>({{"A-5"}}));
}

}  // namespace
