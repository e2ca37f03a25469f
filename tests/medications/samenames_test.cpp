// Physicians and users who share a name, or whose names differ only in case, are told
// apart by their keys on the medication and schedule forms; a record whose physician or
// user is gone keeps them; names renamed elsewhere reach the next save; and a deleted
// newest medication or schedule does not give its key to the next one.
#include "app/medications/frmAddPill.h"
#include "app/medications/frmAddReminder.h"
#include "app/medications/frmEditPill.h"
#include "app/medications/frmUpdateReminder.h"
#include "tests/common/controls.h"
#include "tests/medications/medtest.h"

using namespace test::controls;

namespace {

using test::Row;

class SameNames : public test::MedicationForms {
protected:
    void SetUp() override {
        MedicationForms::SetUp();
        // "Dr. A" twice, "Dr. C" and "DR. C"; "Ann Lee" twice.
        addFullDoctor("DR-1", "Dr. C");
        addFullDoctor("DR-2", "DR. C");
        addFullDoctor("DR-3", "Dr. A");
        addFullDoctor("DR-4", "Dr. Z");
        addFullDoctor("DR-5", "Dr. A");
        addUser("User-1", "Ann Lee");
        addUser("User-2", "Ann Lee");
        addUser("User-3", "Bo Chen");
        addPill({"M-1", "Aspirin", "Ann Lee", "User-1", "Dr. A", "DR-3"});
        addPill({"M-2", "Bisoprolol", "Ann Lee", "User-2", "Dr. A", "DR-5"});
        addPill({"M-3", "Calcium", "Bo Chen", "User-3", "DR. C", "DR-2"});
        addPill({"M-4", "Digoxin", "Cy Gone", "User-9", "Dr. Gone", "DR-9"});  // both deleted since
        addPill({"M-5", "Eplerenone", "Ann Lee", "User-1", "Dr. C", "DR-1"});
    }

    // A physician with every field the update form requires.
    void addFullDoctor(const QString& id, const QString& name) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, City, State) "
                                        "VALUES (%1, %2, 'Clinic', '1 Main St', 'Town', 'IL');")
                             .arg(test::sqlText(id), test::sqlText(name))));
    }

    frmEditPill* openEditPill() {
        menu("mnuUtilsEditMedicationRecords");
        return openForm<frmEditPill>("frmEditPill");
    }
    frmAddReminder* openAddReminder() {
        menu("mnuFileAddReminder");
        return openForm<frmAddReminder>("frmAddReminder");
    }

    // Ticks a day or hour box with the space bar.
    static void tick(QWidget* box) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        QApplication::processEvents();
    }
    // What a schedule needs besides its lists: a dosage type, a quantity, a day and an hour.
    static void fillSchedule(frmAddReminder* form, int day, int hour) {
        type(cboBox(form, 2), "Tablet");
        type(txtBox(form, 0), "1");
        tick(chkBox(form, day));
        tick(chkBox(form, frmAddReminder::kFirstHourBox + hour));
    }

    QList<Row> people(const QString& pillId) const {
        return rows("SELECT DocID, Doctor, UserID, UserName FROM tblPills WHERE PillID = " + test::sqlText(pillId) +
                    ";");
    }
};

TEST_F(SameNames, ARowClickShowsAndASaveKeepsTheRecordsOwnPhysicianAndUser) {
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    // The sorted physician list holds each name once per physician, its key beside it.
    EXPECT_EQ(entries(cboBox(form, 2)), QStringList({"Dr. A", "Dr. A", "Dr. C", "DR. C", "Dr. Z"}));
    struct Case {
        QString pill, docId, doctor, userId, user;
    };
    const std::vector<Case> cases = {
        {"M-2", "DR-5", "Dr. A", "User-2", "Ann Lee"}, {"M-1", "DR-3", "Dr. A", "User-1", "Ann Lee"},
        {"M-3", "DR-2", "DR. C", "User-3", "Bo Chen"}, {"M-5", "DR-1", "Dr. C", "User-1", "Ann Lee"},
        {"M-2", "DR-5", "Dr. A", "User-2", "Ann Lee"},
    };
    QString before = "M-4";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill.toStdString());
        // Another row first: nothing of its choice may stay.
        clickRow(form->lvPills, rowOf(form->lvPills, before));
        clickRow(form->lvPills, rowOf(form->lvPills, c.pill));
        EXPECT_EQ(cboBox(form, 5)->text(), c.docId);
        EXPECT_EQ(cboBox(form, 2)->text(), c.doctor);
        EXPECT_EQ(cboBox(form, 4)->text(), c.userId);
        EXPECT_EQ(cboBox(form, 3)->text(), c.user);
        type(txtBox(form, 4), "Pharmacy of " + c.pill);
        responder.clear();
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
        EXPECT_EQ(rows("SELECT DocID, Doctor, UserID, UserName, Pharmacy FROM tblPills WHERE PillID = " +
                       test::sqlText(c.pill) + ";"),
                  QList<Row>({{c.docId, c.doctor, c.userId, c.user, "Pharmacy of " + c.pill}}));
        before = c.pill;
    }
}

TEST_F(SameNames, ChoosingTheOtherOfOneNameStoresThatOne) {
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-1"));
    stepTo(cboBox(form, 2), cboBox(form, 5), "DR-5");
    stepTo(cboBox(form, 3), cboBox(form, 4), "User-2");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(people("M-1"), QList<Row>({{"DR-5", "Dr. A", "User-2", "Ann Lee"}}));
    EXPECT_EQ(people("M-2"), QList<Row>({{"DR-5", "Dr. A", "User-2", "Ann Lee"}}));

    // "DR. C" is not "Dr. C".
    form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-5"));
    stepTo(cboBox(form, 2), cboBox(form, 5), "DR-2");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(people("M-5"), QList<Row>({{"DR-2", "DR. C", "User-1", "Ann Lee"}}));
}

TEST_F(SameNames, ARenameReachesOnlyTheRecordsOfThatKey) {
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-2"));
    type(txtBox(form, 4), "Corner");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    renameDoctor("DR-5", "Dr. A-Five");
    EXPECT_EQ(people("M-2"), QList<Row>({{"DR-5", "Dr. A-Five", "User-2", "Ann Lee"}}));
    EXPECT_EQ(people("M-1"), QList<Row>({{"DR-3", "Dr. A", "User-1", "Ann Lee"}}));
}

TEST_F(SameNames, APhysicianAndUserNoLongerListedAreShownUnchosenAndKept) {
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-1"));
    clickRow(form->lvPills, rowOf(form->lvPills, "M-4"));
    // No entry chosen, neither beside; the stored names stay in sight.
    EXPECT_EQ(cboBox(form, 2)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 5)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 2)->placeholderText(), "Dr. Gone");
    EXPECT_EQ(cboBox(form, 3)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 4)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 3)->placeholderText(), "Cy Gone");
    type(txtBox(form, 4), "Corner");
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    EXPECT_EQ(prompts(),
              QStringList({"Medication Record Updated! \r\n\r\nDo you want to update another Medication record? "}));
    EXPECT_EQ(people("M-4"), QList<Row>({{"DR-9", "Dr. Gone", "User-9", "Cy Gone"}}));
    EXPECT_EQ(rows("SELECT Pharmacy FROM tblPills WHERE PillID = 'M-4';"), QList<Row>({{"Corner"}}));
    // Cleared after Yes: nothing stands in the lists any more.
    EXPECT_EQ(cboBox(form, 2)->placeholderText(), QString());
    EXPECT_EQ(cboBox(form, 3)->placeholderText(), QString());

    // Choosing an entry still changes them.
    clickRow(form->lvPills, rowOf(form->lvPills, "M-4"));
    stepTo(cboBox(form, 2), cboBox(form, 5), "DR-4");
    stepTo(cboBox(form, 3), cboBox(form, 4), "User-3");
    responder.clear();
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(people("M-4"), QList<Row>({{"DR-4", "Dr. Z", "User-3", "Bo Chen"}}));
}

TEST_F(SameNames, AMedicationWhosePhysicianHasNoNameNeedsOneChosen) {
    ASSERT_TRUE(exec("UPDATE tblPills SET Doctor = '' WHERE PillID = 'M-4';"));
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-4"));
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList({"Doctor's Name is missing! "}));
    EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 2));
    EXPECT_EQ(people("M-4"), QList<Row>({{"DR-9", "", "User-9", "Cy Gone"}}));
}

TEST_F(SameNames, NamesRenamedWhileAFormIsOpenAreTheOnesSaved) {
    frmEditPill* form = openEditPill();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvPills, rowOf(form->lvPills, "M-1"));
    renameDoctor("DR-3", "Dr. New");
    renameUser("User-1", "Ann", "New");
    // The open form still lists the old names; its save stores the new ones.
    EXPECT_EQ(cboBox(form, 2)->text(), "Dr. A");
    type(txtBox(form, 4), "Corner");
    responder.clear();
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    EXPECT_EQ(people("M-1"), QList<Row>({{"DR-3", "Dr. New", "User-1", "Ann New"}}));
    // Its list, read again after Yes, shows them too.
    const int row = rowOf(form->lvPills, "M-1");
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->lvPills->item(row)->subItem(9), "Dr. New");
    EXPECT_EQ(form->lvPills->item(row)->subItem(12), "Ann New");
}

TEST_F(SameNames, ASchedulesPhysicianIsItsMedicationsOwnByKey) {
    frmAddReminder* form = openAddReminder();
    ASSERT_NE(form, nullptr);
    struct Case {
        QString pill, docId;
    };
    for (const Case& c : std::vector<Case>{{"M-2", "DR-5"}, {"M-1", "DR-3"}, {"M-3", "DR-2"}, {"M-5", "DR-1"}}) {
        stepTo(cboBox(form, 1), cboBox(form, 8), c.pill);
        EXPECT_EQ(cboBox(form, 9)->text(), c.docId) << c.pill.toStdString();
        EXPECT_EQ(cboBox(form, 9)->listIndex(), cboBox(form, 4)->listIndex()) << c.pill.toStdString();
    }
    // M-5 chosen last; the second "Ann Lee" and the other "Dr. A" chosen by hand.
    stepTo(cboBox(form, 0), cboBox(form, 5), "User-2");
    stepTo(cboBox(form, 4), cboBox(form, 9), "DR-5");
    fillSchedule(form, 1, 8);
    responder.answer(ui::vbNo);  // no other
    responder.answer(ui::vbNo);  // no printout
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT PillID, Med, UserID, UserName, DocID, DocName FROM tblDaily;"),
              QList<Row>({{"M-5", "Eplerenone", "User-2", "Ann Lee", "DR-5", "Dr. A"}}));
}

TEST_F(SameNames, ASchedulesNamesAreThoseOfItsKeysAtTheSave) {
    frmAddReminder* form = openAddReminder();
    ASSERT_NE(form, nullptr);
    stepTo(cboBox(form, 1), cboBox(form, 8), "M-2");
    stepTo(cboBox(form, 0), cboBox(form, 5), "User-2");
    // Renamed elsewhere while this form stays open: the physician, the user, the medication.
    renameDoctor("DR-5", "Dr. Five");
    renameUser("User-2", "Ann", "Other");
    frmEditPill* pills = openEditPill();
    ASSERT_NE(pills, nullptr);
    clickRow(pills->lvPills, rowOf(pills->lvPills, "M-2"));
    type(txtBox(pills, 0), "Bisoprolol 5 mg");
    responder.answer(ui::vbNo);
    click(pills->cmdSave);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(cboBox(form, 1)->text(), "Bisoprolol");
    fillSchedule(form, 0, 0);
    responder.clear();
    responder.answer(ui::vbNo);
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT Med, UserName, DocName FROM tblDaily WHERE PillID = 'M-2';"),
              QList<Row>({{"Bisoprolol 5 mg", "Ann Other", "Dr. Five"}}));
}

TEST_F(SameNames, ANewMedicationTakesThePhysiciansNameAtTheSave) {
    menu("mnuFileAddMedication");
    auto* form = openForm<frmAddPill>("frmAddPill");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(cboBox(form, 5)->text(), "DR-1");  // the first physician, as the store lists them
    renameDoctor("DR-1", "Dr. Cee");
    renameUser("User-1", "Ann", "Cee");
    type(txtBox(form, 0), "Folic acid");
    type(txtBox(form, 1), "RX-9");
    type(txtBox(form, 2), "1");
    // Digits alone, part after part: 1/20/2027.
    datBox(form)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(datBox(form), "01202027");
    ASSERT_EQ(datBox(form)->value(), rt::Date::fromYmd(2027, 1, 20));
    type(txtBox(form, 4), "Corner");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT PillID, DocID, Doctor, UserID, UserName FROM tblPills WHERE PillName = 'Folic acid';"),
              QList<Row>({{"M-6", "DR-1", "Dr. Cee", "User-1", "Ann Cee"}}));
}

// ---- keys of deleted records ----

TEST_F(SameNames, ADeletedNewestMedicationsKeyIsNotGivenAgain) {
    // A schedule of the newest medication, which is then deleted: its schedule stays.
    ASSERT_TRUE(exec("INSERT INTO tblDaily (DailyID, PillID, Med) VALUES ('D-1', 'M-5', 'Eplerenone');"));
    frmEditPill* edit = openEditPill();
    ASSERT_NE(edit, nullptr);
    clickRow(edit->lvPills, rowOf(edit->lvPills, "M-5"));
    responder.answer(ui::vbYes);  // the store's question
    responder.answer(ui::vbNo);   // no other
    click(edit->cmdDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(count("tblPills"), 4);

    menu("mnuFileAddMedication");
    auto* add = openForm<frmAddPill>("frmAddPill");
    ASSERT_NE(add, nullptr);
    type(txtBox(add, 0), "Folic acid");
    type(txtBox(add, 1), "RX-9");
    type(txtBox(add, 2), "1");
    datBox(add)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(datBox(add), "01202027");
    type(txtBox(add, 4), "Corner");
    responder.clear();
    responder.answer(ui::vbNo);
    click(add->cmdSave);
    EXPECT_EQ(rows("SELECT PillID FROM tblPills WHERE PillName = 'Folic acid';"), QList<Row>({{"M-6"}}));
    // The deleted one's schedule is nobody else's: changing the new medication leaves it.
    edit = openEditPill();
    ASSERT_NE(edit, nullptr);
    clickRow(edit->lvPills, rowOf(edit->lvPills, "M-6"));
    type(txtBox(edit, 0), "Folic acid 5 mg");
    responder.clear();
    responder.answer(ui::vbNo);
    click(edit->cmdSave);
    EXPECT_EQ(rows("SELECT DailyID, PillID, Med FROM tblDaily;"), QList<Row>({{"D-1", "M-5", "Eplerenone"}}));
}

TEST_F(SameNames, ADeletedNewestSchedulesKeyIsNotGivenAgain) {
    frmAddReminder* form = openAddReminder();
    ASSERT_NE(form, nullptr);
    auto save = [&] {
        fillSchedule(form, 2, 9);
        responder.clear();
        responder.answer(ui::vbYes);  // another
        responder.answer(ui::vbNo);   // no printout
        click(form->cmdSave);
    };
    save();
    save();
    ASSERT_EQ(rows("SELECT DailyID FROM tblDaily ORDER BY ID;"), QList<Row>({{"D-1"}, {"D-2"}}));

    menu("mnuUtilDeleteSchedules");
    auto* list = openForm<frmUpdateReminder>("frmUpdateReminder");
    ASSERT_NE(list, nullptr);
    clickRow(list->lvSchedule, rowOf(list->lvSchedule, "D-2"));
    responder.clear();
    responder.answer(ui::vbYes);
    responder.answer(ui::vbNo);
    click(list->cmdDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(rows("SELECT DailyID FROM tblDaily;"), QList<Row>({{"D-1"}}));

    save();
    EXPECT_EQ(rows("SELECT DailyID FROM tblDaily ORDER BY ID;"), QList<Row>({{"D-1"}, {"D-3"}}));
}

}  // namespace
