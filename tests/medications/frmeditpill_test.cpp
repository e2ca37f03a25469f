// The medication update form, driven from its menu command over the real store.
#include "app/medications/frmEditPill.h"
#include "tests/common/controls.h"
#include "tests/medications/medtest.h"

using namespace test::controls;

namespace {

using test::Row;

const QString kDeleteMedicationQuestion = "Delete this Medication Record?\r\n\r\nOnce deleted it can't be recovered!";

// Each test starts from this fixture: three physicians, two users and three medications in the
// store, and the update form opened through its menu command. Tests drive the form through `form`,
// and a test that reopens the form must reassign it.
class EditPill : public test::MedicationForms {
protected:
    void SetUp() override {
        MedicationForms::SetUp();
        // Physicians in reverse order of their names: the list sorts them, IDs beside.
        addDoctor("DR-1", "Dr. Zhou");
        addDoctor("DR-2", "Dr. O'Hara");
        addDoctor("DR-3", "Dr. Adams");
        addUser("User-1", "Zoë Ng");
        addUser("User-2", "Ann Lee");
        // The values follow Pill's field order: key, name, user, user key, physician, physician
        // key, refill date, pharmacy, quantity, cost. The cost 1234.5 is the one the list shows as
        // "1,234.50".
        addPill({"M-1", "Aspirin", "Ann Lee", "User-2", "Dr. O'Hara", "DR-2", QDate(2027, 3, 9), "St. Mary's", "10",
                 "1234.5"});
        // The Cyrillic name and the "Zoë" user carry non-ASCII text through the list, the fields
        // and the save.
        addPill({"M-2", "Бисопролол", "Zoë Ng", "User-1", "Dr. Zhou", "DR-1", QDate(2027, 1, 5), "Corner", "9", "7"});
        // M-3's refill date, 1 December 2026, is the one the checks test needs to lie before
        // today.
        addPill({"M-3", "Zinc", "Ann Lee", "User-2", "Dr. Adams", "DR-3", QDate(2026, 12, 1), "Corner", "2", "0.5"});
        // The command must come first: openForm finds the form only once the menu has shown it.
        menu("mnuUtilsEditMedicationRecords");
        form = openForm<frmEditPill>("frmEditPill");
        ASSERT_NE(form, nullptr);
    }

    // Collects fourteen texts in a fixed order: the six text boxes, the six lists, the notes, then
    // the hidden ID caption. An empty form therefore equals QStringList(14, QString()). Row M-1,
    // for example, gives "Aspirin", "RX-1", … "none", "M-1".
    QStringList fieldTexts() const {
        QStringList texts;
        for (int i = 0; i < 6; ++i) texts << txtBox(form, i)->text();
        for (int i = 0; i < 6; ++i) texts << cboBox(form, i)->text();
        texts << rtBox(form)->text() << form->lblID->caption();
        return texts;
    }

    frmEditPill* form = nullptr;
};

TEST_F(EditPill, TheMenuOpensTheListAndASaveChangesTheClickedRecord) {
    EXPECT_EQ(form->Label1->caption(), "Update Medication Record");
    EXPECT_FALSE(form->lblID->isVisible());
    EXPECT_EQ(column(form->lvPills, 0), QStringList({"M-1", "M-2", "M-3"}));
    EXPECT_EQ(form->lvPills->selectedItem(), nullptr);
    EXPECT_EQ(fieldTexts(), QStringList(14, QString()));  // nothing chosen, nothing selected
    // The names come sorted although they were inserted Zhou, O'Hara, Adams. The key list keeps
    // the same positions, so its DR-3, DR-2, DR-1 order is the names' order, not the keys'.
    EXPECT_EQ(entries(cboBox(form, 2)), QStringList({"Dr. Adams", "Dr. O'Hara", "Dr. Zhou"}));
    EXPECT_EQ(entries(cboBox(form, 5)), QStringList({"DR-3", "DR-2", "DR-1"}));
    // On failure, the message lists every prompt shown, joined by '|'.
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();

    // Row 1 is M-2: Бисопролол for Zoë Ng with Dr. Zhou.
    clickRow(form->lvPills, 1);
    EXPECT_EQ(form->lblID->caption(), "M-2");
    type(txtBox(form, 0), "Bisoprolol 5 mg — Бисопролол");
    type(txtBox(form, 4), "L'Officina");
    // Choosing a name must also move the key list beside it. The saved row expects DR-2 for "Dr.
    // O'Hara" and User-2 for "Ann Lee".
    choose(cboBox(form, 2), "Dr. O'Hara");
    choose(cboBox(form, 3), "Ann Lee");
    datBox(form)->setValue(rt::Date::fromQDate(QDate(2027, 2, 1)));
    // The queued No answers the "update another" question. The last two lines expect it to close
    // the form.
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
    EXPECT_EQ(responder.boxes()[0].prompt,
              "Medication Record Updated! \r\n\r\nDo you want to update another Medication record? ");
    EXPECT_EQ(responder.boxes()[0].title, "Record Updated Successfully");
    // Quantity and cost stay at their inserted "9" and "7" because they were not edited. date()
    // turns the stored Julian day number back into a text date for comparison.
    EXPECT_EQ(rows("SELECT PillName, Pharmacy, Doctor, DocID, UserName, UserID, date(RefillDate), Qty, Cost "
                   "FROM tblPills WHERE PillID = 'M-2';"),
              QList<Row>({{"Bisoprolol 5 mg — Бисопролол", "L'Officina", "Dr. O'Hara", "DR-2", "Ann Lee", "User-2",
                           "2027-02-01", "9", "7"}}));
    // The row count is still three: a save changes the record in place rather than adding one.
    EXPECT_EQ(count("tblPills"), 3);
    // Until deferred deletes are flushed, a closed form still exists. After the flush, a null from
    // openForm shows that No closed it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmEditPill>("frmEditPill"), nullptr);
}

TEST_F(EditPill, ARowClickFillsEveryFieldAndTheCostGoesBackAsANumber) {
    // The list formats the cost with a thousands separator and two decimals, and writes the refill
    // date as month/day/year without leading zeros.
    ASSERT_EQ(form->lvPills->item(0)->subItem(10), "1,234.50");
    EXPECT_EQ(form->lvPills->item(0)->subItem(7), "3/9/2027");
    clickRow(form->lvPills, 0);
    // Refills "2", dosage "Tablet", schedule "Daily" and notes "none" are the fixed values addPill
    // inserts for every medication.
    EXPECT_EQ(fieldTexts(), QStringList({"Aspirin", "RX-1", "10", "2", "St. Mary's", "1,234.50", "Tablet", "Daily",
                                         "Dr. O'Hara", "Ann Lee", "User-2", "DR-2", "none", "M-1"}));
    EXPECT_EQ(datBox(form)->value(), rt::Date::fromYmd(2027, 3, 9));
    // itmCurrent is a shared global; the row click sets it to the clicked item.
    EXPECT_EQ(itmCurrent, form->lvPills->item(0));

    responder.answer(ui::vbYes);
    click(form->cmdSave);
    ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
    // The cost field read "1,234.50", yet the store keeps 1234.5. The save turns the formatted
    // text back into a number instead of writing the text.
    EXPECT_EQ(rows("SELECT Cost, Refills, Qty, DocID FROM tblPills WHERE PillID = 'M-1';"),
              QList<Row>({{"1234.5", "2", "10", "DR-2"}}));
    // Yes: the fields empty, no record selected, the list read again in the rows' order.
    EXPECT_EQ(fieldTexts(), QStringList(14, QString()));
    EXPECT_EQ(column(form->lvPills, 0), QStringList({"M-1", "M-2", "M-3"}));
    // After Yes, focus returns to the list, ready for the next row click.
    EXPECT_EQ(QApplication::focusWidget(), form->lvPills);
}

TEST_F(EditPill, SaveWithoutASelectedRecordIsRefused) {
    // Text is typed, but no row has been clicked. The save must refuse with this one box before
    // any field check runs.
    type(txtBox(form, 0), "Anything");
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList({"No record selected! "}));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);

    // Nor after Clear, though the row is still highlighted.
    clickRow(form->lvPills, 2);
    // Clear empties the fields and forgets the record while the row stays highlighted. Both Delete
    // and Save then refuse as if nothing had been chosen.
    click(form->cmdClear);
    EXPECT_NE(form->lvPills->selectedItem(), nullptr);
    EXPECT_EQ(fieldTexts(), QStringList(14, QString()));
    responder.clear();
    click(form->cmdDelete);
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList({"No record selected! ", "No record selected! "}));
    // Ordered by ID, all three names are unchanged, so neither refused command touched the store.
    EXPECT_EQ(rows("SELECT PillName FROM tblPills ORDER BY ID;"), QList<Row>({{"Aspirin"}, {"Бисопролол"}, {"Zinc"}}));
}

TEST_F(EditPill, ChecksRunInTheirOwnOrderAndRefillsNeedNotBeANumber) {
    // Each check holds its expected prompt, the widget that should have focus after it, and the
    // action that makes that check fail.
    struct Check {
        QString text;
        QWidget* focus;
        std::function<void()> breakIt;
    };
    // M-3 with no physician's name stored: only a chosen entry can give it one.
    ASSERT_TRUE(exec("UPDATE tblPills SET Doctor = '' WHERE PillID = 'M-3';"));
    // The list is read when the form opens. The form is unloaded, flushed and reopened so it sees
    // M-3's emptied physician name.
    form->unloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu("mnuUtilsEditMedicationRecords");
    form = openForm<frmEditPill>("frmEditPill");
    ASSERT_NE(form, nullptr);
    // This form's order: 1, 2, 3, 6, 7, 4, 5, 9, 10, 11, 12.
    const std::vector<Check> checks =
        {
            {"Medication Name is missing! ", txtBox(form, 0), [&] { txtBox(form, 0)->setText(""); }},
            {"Medication (RX) Number is missing! ", txtBox(form, 1), [&] { txtBox(form, 1)->setText(""); }},
            {"Dosage Type is missing! ", cboBox(form, 0), [&] { cboBox(form, 0)->setText(""); }},
            {"Dosage Schedule is missing! ", cboBox(form, 1), [&] { cboBox(form, 1)->setText(""); }},
            {"Enter special instructions for this medication dosage in the Notes area! ", cboBox(form, 1),
             [&] {
        // The schedule "Other (See Notes)" with empty notes fails the notes check. Focus then goes
        // to the schedule list, not to the notes.
        cboBox(form, 1)->setText("Other (See Notes)");
        rtBox(form)->setText("");
             }},
            {"Dosage Quantity is missing! ", txtBox(form, 2), [&] { txtBox(form, 2)->setText(""); }},
            {"Dosage Quantity must be a number! ", txtBox(form, 2), [&] { txtBox(form, 2)->setText("x"); }},
            {"Pharmacy Name is missing! ", txtBox(form, 4), [&] { txtBox(form, 4)->setText(""); }},
            // No entry chosen, and the record holds no name of its own.
            {"Doctor's Name is missing! ", cboBox(form, 2), [&] { cboBox(form, 2)->setListIndex(-1); }},
            {"Medication Cost must contain numbers! ", txtBox(form, 5), [&] { txtBox(form, 5)->setText("x"); }},
            // The row's refill date, 1 December 2026, lies before today.
            {"The Refill date must be later than the current date! ", datBox(form), [] {}},
    };
    // Round k breaks check k and every check after it, so check k's prompt must be the only one.
    // This proves check k runs before all later checks. The breaks run from last to k, so where
    // two checks share a widget, the earlier check's break wins. For example, quantity "x" is
    // overwritten by an empty quantity when k is 5.
    for (size_t k = 0; k < checks.size(); ++k) {
        // Clicking the row again each round refills the fields, so no earlier round's break
        // carries over.
        clickRow(form->lvPills, 2);
        for (size_t j = checks.size(); j-- > k;) checks[j].breakIt();
        // Refills is set to "many" in every round, and no check ever names it.
        txtBox(form, 3)->setText("many");
        responder.clear();
        click(form->cmdSave);
        // Exactly one box appears: the first failing check stops the save.
        ASSERT_EQ(responder.boxes().size(), 1u) << checks[k].text.toStdString() << prompts().join('|').toStdString();
        EXPECT_EQ(responder.boxes()[0].prompt, checks[k].text);
        EXPECT_EQ(QApplication::focusWidget(), checks[k].focus) << checks[k].text.toStdString();
        // Every refused save must leave the stored record untouched.
        EXPECT_EQ(rows("SELECT PillName, Refills FROM tblPills WHERE PillID = 'M-3';"), QList<Row>({{"Zinc", "2"}}));
    }
    // With a later date it goes through, the refills as 0.
    clickRow(form->lvPills, 2);
    txtBox(form, 3)->setText("many");
    // A date one day after today passes the last check, so nothing else blocks the save.
    datBox(form)->setValue(rt::Date::fromQDate(today().addDays(1)));
    responder.clear();
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    // The non-numeric refills text "many" reaches the store as 0.
    EXPECT_EQ(rows("SELECT Refills FROM tblPills WHERE PillID = 'M-3';"), QList<Row>({{"0"}}));
}

TEST_F(EditPill, ColumnClicksAlternateTheDirectionComparingTexts) {
    struct Click {
        int column;
        QStringList ids;
    };
    // Rows are compared as texts, so "10" sorts before "2", which sorts before "9". The first
    // click on a column sorts descending. The direction flips on every header click, even when the
    // column changes.
    const std::vector<Click> clicks = {
        {4, {"M-2", "M-3", "M-1"}},   // Quantity, descending first: "9", "2", "10"
        {4, {"M-1", "M-3", "M-2"}},   // then ascending: "10" before "2" before "9"
        {1, {"M-2", "M-3", "M-1"}},   // another column goes on alternating: descending by name
        {10, {"M-3", "M-1", "M-2"}},  // ascending by the cost's text: "0.50", "1,234.50", "7.00"
    };
    for (const Click& c : clicks) {
        clickHeader(form->lvPills, c.column);
        EXPECT_EQ(column(form->lvPills, 0), c.ids) << "column " << c.column;
    }
    // A row click after sorting still fills the fields from its own record.
    clickRow(form->lvPills, 0);
    EXPECT_EQ(form->lblID->caption(), "M-3");
    EXPECT_EQ(txtBox(form, 0)->text(), "Zinc");
    EXPECT_EQ(cboBox(form, 5)->text(), "DR-3");
}

TEST_F(EditPill, DeletingAsksTheStoreWhichAsksTheUser) {
    clickRow(form->lvPills, 1);
    responder.answer(ui::vbNo);  // the store's own question
    click(form->cmdDelete);
    // Two boxes appear in order: the store's confirmation, then the form's own result message.
    EXPECT_EQ(prompts(), QStringList({kDeleteMedicationQuestion, "Medication Record was NOT Deleted! "}));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[1].title, "Corvane");
    // After No, the table and the list keep all three rows, and the fields are cleared.
    EXPECT_EQ(count("tblPills"), 3);
    EXPECT_EQ(form->lvPills->itemCount(), 3);
    EXPECT_EQ(fieldTexts(), QStringList(14, QString()));

    clickRow(form->lvPills, 1);
    responder.clear();
    // The first Yes confirms the store's question. The second asks for another deletion, which
    // keeps the form open.
    responder.answer(ui::vbYes);
    responder.answer(ui::vbYes);
    click(form->cmdDelete);
    EXPECT_EQ(prompts(),
              QStringList({kDeleteMedicationQuestion,
                           "Medication Record Deleted! \r\n\r\nDo you want to delete another Medication record? "}));
    EXPECT_EQ(responder.boxes()[1].title, "Record Removed Successfully");
    // Ordered by ID, M-2 is gone from the store, and the re-read list agrees.
    EXPECT_EQ(rows("SELECT PillID FROM tblPills ORDER BY ID;"), QList<Row>({{"M-1"}, {"M-3"}}));
    EXPECT_EQ(column(form->lvPills, 0), QStringList({"M-1", "M-3"}));
    EXPECT_EQ(form->lblID->caption(), "");
}

TEST_F(EditPill, ARowNamingAPhysicianNoLongerListedChoosesNoEntry) {
    // Dr. Gone and DR-9 are not in tblDocs, so neither list can choose them. The NULL refill date
    // tests a row without a date.
    ASSERT_TRUE(
        exec("UPDATE tblPills SET Doctor = 'Dr. Gone', DocID = 'DR-9', RefillDate = NULL WHERE PillID = 'M-3';"));
    form->unloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu("mnuUtilsEditMedicationRecords");
    form = openForm<frmEditPill>("frmEditPill");
    ASSERT_NE(form, nullptr);
    // Row 0 first chooses the O'Hara entries, and the date is then set to 1 June 2027. Clicking
    // M-3 must clear those choices.
    clickRow(form->lvPills, 0);
    datBox(form)->setValue(rt::Date::fromYmd(2027, 6, 1));
    clickRow(form->lvPills, 2);
    EXPECT_EQ(txtBox(form, 0)->text(), "Zinc");
    // Nothing of the row before stays chosen; the stored name stands in the list's place.
    EXPECT_EQ(cboBox(form, 2)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 5)->listIndex(), -1);
    // The stored name is shown as the list's placeholder, since no entry matches it.
    EXPECT_EQ(cboBox(form, 2)->placeholderText(), "Dr. Gone");
    EXPECT_EQ(cboBox(form, 3)->text(), "Ann Lee");
    // The NULL refill date leaves the date box as it was before the click.
    EXPECT_EQ(datBox(form)->value(), rt::Date::fromYmd(2027, 6, 1));
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();
}

}  // namespace
