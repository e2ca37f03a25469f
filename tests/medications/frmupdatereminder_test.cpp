// The schedule deletion list, driven from its menu command over the real store.
#include "app/medications/frmUpdateReminder.h"
#include "tests/common/controls.h"
#include "tests/medications/medtest.h"

using namespace test::controls;

namespace {

using test::Row;

// This is the store's own confirmation, compared as one whole text including its CR-LF pairs.
const QString kDeleteScheduleQuestion = "Delete this Schedule Record?\r\n\r\nOnce deleted it can't be recovered!";
// This is the form's result question. The tests expect Yes to keep the form open and No to close
// it.
const QString kDeleted = "Schedule Record Deleted! \r\n\r\nDo you want to delete another Schedule record? ";

class UpdateReminder : public test::MedicationForms {
protected:
    // Every schedule gets the same physician, dosage, schedule "Bedtime" and Monday mark; only the
    // key, user and medication vary. The physician's quote is doubled by hand because sqlText is
    // not used for it.
    void addSchedule(const QString& id, const QString& user, const QString& med) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblDaily (DailyID, UserName, Med, DocName, Dosage, Schedule, Mon) "
                                        "VALUES (%1, %2, %3, 'Dr. O''Hara', 'Tablet', 'Bedtime', 'YES');")
                             .arg(test::sqlText(id), test::sqlText(user), test::sqlText(med))));
    }
    // This uses EXPECT rather than ASSERT, because an ASSERT cannot return a value here. Each
    // caller asserts on the result again.
    frmUpdateReminder* open() {
        menu("mnuUtilDeleteSchedules");
        auto* form = openForm<frmUpdateReminder>("frmUpdateReminder");
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Returns the captions of the four data labels: key, user, medication and physician of the
    // clicked row.
    QStringList values(frmUpdateReminder* form) const {
        QStringList texts;
        for (int i = 0; i < 4; ++i) texts << lblData(form, i)->caption();
        return texts;
    }
};

TEST_F(UpdateReminder, TheMenuListsSchedulesByUserAndDeletesTheClickedOne) {
    addSchedule("D-1", "Zoë Ng", "Zinc");
    addSchedule("D-2", "Ann Lee", "Aspirin d'Or");
    addSchedule("D-3", "Zoë Ng", "Бисопролол");
    frmUpdateReminder* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblHeader->caption(), "Delete Medication Schedule");
    // Ordered by user name: the two schedules of one user stand together.
    EXPECT_EQ(column(form->lvSchedule, 0), QStringList({"D-2", "D-1", "D-3"}));
    // Column 5 holds the schedule text, the same for every row.
    EXPECT_EQ(column(form->lvSchedule, 5), QStringList(3, "Bedtime"));
    EXPECT_EQ(values(form), QStringList(4, QString()));

    clickRow(form->lvSchedule, 2);
    EXPECT_EQ(values(form), QStringList({"D-3", "Zoë Ng", "Бисопролол", "Dr. O'Hara"}));
    responder.answer(ui::vbYes);  // the store's question
    responder.answer(ui::vbYes);  // another
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({kDeleteScheduleQuestion, kDeleted}));
    // The "another" question defaults to its second button.
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(responder.boxes()[1].title, "Record Removed Successfully");
    // D-3 has left the store. The list, read again in user order, keeps D-2 before D-1.
    EXPECT_EQ(rows("SELECT DailyID FROM tblDaily ORDER BY ID;"), QList<Row>({{"D-1"}, {"D-2"}}));
    EXPECT_EQ(column(form->lvSchedule, 0), QStringList({"D-2", "D-1"}));
    EXPECT_EQ(values(form), QStringList(4, QString()));

    // The last one but one, and No: the form closes.
    clickRow(form->lvSchedule, 0);
    responder.clear();
    responder.answer(ui::vbYes);
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({kDeleteScheduleQuestion, kDeleted}));
    EXPECT_EQ(rows("SELECT DailyID FROM tblDaily;"), QList<Row>({{"D-1"}}));
    // After the flush, a null from openForm shows that the No answer closed the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmUpdateReminder>("frmUpdateReminder"), nullptr);
}

TEST_F(UpdateReminder, NothingIsDeletedWithoutAClickedRowNorWhenTheStoreIsToldNo) {
    addSchedule("D-1", "Ann Lee", "Zinc");
    addSchedule("D-2", "Ann Lee", "Aspirin");
    frmUpdateReminder* form = open();
    ASSERT_NE(form, nullptr);
    // No row has been clicked, so the delete is refused before the store is asked.
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({"No record selected! "}));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);

    // After Clear, though the row is still highlighted.
    clickRow(form->lvSchedule, 1);
    // Clear empties the labels and puts focus on the list. The highlight stays, yet Delete still
    // refuses.
    click(form->cmdClear);
    EXPECT_NE(form->lvSchedule->selectedItem(), nullptr);
    EXPECT_EQ(values(form), QStringList(4, QString()));
    EXPECT_EQ(QApplication::focusWidget(), form->lvSchedule);
    responder.clear();
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({"No record selected! "}));

    clickRow(form->lvSchedule, 1);
    responder.clear();
    // No answers the store's question, so the form reports that nothing was deleted.
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({kDeleteScheduleQuestion, "Schedule Record was NOT Deleted! "}));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[1].title, "Corvane");
    // A refusal still clears the labels, and both the list and the table keep two rows.
    EXPECT_EQ(values(form), QStringList(4, QString()));
    EXPECT_EQ(form->lvSchedule->itemCount(), 2);
    EXPECT_EQ(count("tblDaily"), 2);
}

// With the only row deleted, the list is empty and itmCurrent is null, so no removed item is left
// in use.
TEST_F(UpdateReminder, DeletingTheOnlyScheduleLeavesAnEmptyListAndNoError) {
    addSchedule("D-1", "Ann Lee", "Zinc");
    frmUpdateReminder* form = open();
    ASSERT_NE(form, nullptr);
    clickRow(form->lvSchedule, 0);
    responder.answer(ui::vbYes);
    responder.answer(ui::vbYes);
    click(form->cmdDelete);
    EXPECT_EQ(prompts(), QStringList({kDeleteScheduleQuestion, kDeleted}));
    EXPECT_EQ(form->lvSchedule->itemCount(), 0);
    EXPECT_EQ(itmCurrent, nullptr);
    EXPECT_EQ(count("tblDaily"), 0);
}

TEST_F(UpdateReminder, ARowThatCannotBeListedStopsTheListWithItsBox) {
    addSchedule("D-1", "Ann Lee", "Zinc");
    // Sorted by user, Ann's row is listed first. Bob's row repeats key D-1 and raises the error
    // box. Cy's row is never read.
    addSchedule("D-1", "Bob Roy", "Aspirin");  // the same key twice
    addSchedule("D-3", "Cy Wu", "Iron");
    frmUpdateReminder* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(prompts(), QStringList({"Error: 35602  Description: Key is not unique in collection"}));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(responder.boxes()[0].title, "Corvane");
    // The rows read before it stay; the form can still delete them.
    EXPECT_EQ(column(form->lvSchedule, 0), QStringList({"D-1"}));
    EXPECT_EQ(column(form->lvSchedule, 1), QStringList({"Ann Lee"}));
    // The shared record set is released even though listing stopped at an error.
    EXPECT_EQ(rsShared, nullptr);
}

}  // namespace
