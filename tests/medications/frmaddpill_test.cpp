// The new medication form, driven from its menu command over the real store.
#include "app/medications/frmAddPill.h"
#include "platform/ui/pointer.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"
#include "tests/medications/medtest.h"

using namespace test::controls;

namespace {

using test::Row;

// Each test starts with two doctors and two users stored, in that order, and the new medication
// form opened through its menu command. Tests reach the form's fields by kind and index, such as
// txtBox(form, 2) or cboBox(form, 1), not by name.
class AddPill : public test::MedicationForms {
protected:
    void SetUp() override {
        MedicationForms::SetUp();
        addDoctor("DR-1", "Dr. Zhou");
        addDoctor("DR-2", "Dr. O'Hara");
        addUser("User-1", "Zoë Ng");
        addUser("User-2", "Ann Lee");
        // The form has to be opened from the menu, not built here, so that it loads its lists from
        // the rows added just above.
        menu("mnuFileAddMedication");
        form = openForm<frmAddPill>("frmAddPill");
        ASSERT_NE(form, nullptr);
    }

    // Every field filled so that every check passes.
    void fillValid() {
        // fillValid sets a value that passes every check, and each test then breaks only the
        // fields it is about. The refill date is tomorrow because today is refused. The schedule
        // is "Daily", so empty notes pass. List index 0 picks the first doctor in store order.
        type(txtBox(form, 0), "Aspirin 32 mg");
        type(txtBox(form, 1), "RX-100");
        cboBox(form, 0)->setText("Tablet");
        type(txtBox(form, 2), "1");
        cboBox(form, 1)->setText("Daily");
        type(txtBox(form, 3), "2");
        datBox(form)->setValue(rt::Date::fromQDate(today().addDays(1)));
        type(txtBox(form, 4), "Main Street Pharmacy");
        cboBox(form, 2)->setListIndex(0);
        type(txtBox(form, 5), "9.50");
        rtBox(form)->setText(QString());
    }

    // ORDER BY ID gives rows in the order they were saved, so last() in the tests below is the
    // newest record.
    QList<Row> saved(const QString& columns) const { return rows("SELECT " + columns + " FROM tblPills ORDER BY ID;"); }

    // Set in SetUp and left null if opening fails, in which case ASSERT_NE ends the test before it
    // is used.
    frmAddPill* form = nullptr;
};

TEST_F(AddPill, TheMenuOpensItFreshAndASaveStoresWhatWasTyped) {
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Corvane  -  7.0.2");
    EXPECT_EQ(form->Label1->caption(), "New Medication Record");
    EXPECT_EQ(datBox(form)->value(), rt::Date::fromQDate(today()));
    EXPECT_EQ(cboBox(form, 0)->text(), "Application");
    EXPECT_EQ(cboBox(form, 1)->text(), "Daily");
    // The lists come in the store's order, unsorted, each ID beside its name.
    EXPECT_EQ(entries(cboBox(form, 2)), QStringList({"Dr. Zhou", "Dr. O'Hara"}));
    EXPECT_EQ(cboBox(form, 2)->text(), "Dr. Zhou");
    // cboBox 5 and cboBox 4 hold the IDs that match the name lists cboBox 2 and cboBox 3. Choosing
    // a name moves its ID along, which is why the saved row further down has DR-2 and User-2.
    EXPECT_EQ(cboBox(form, 5)->text(), "DR-1");
    EXPECT_EQ(cboBox(form, 3)->text(), "Zoë Ng");
    EXPECT_EQ(cboBox(form, 4)->text(), "User-1");
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();

    // The name has spaces at both ends and the notes have a trailing space. The saved row shows
    // both trimmed, while the apostrophes and non-Latin text are stored unchanged.
    type(txtBox(form, 0), "  Ointment d'Arnica 32 mg ");
    type(txtBox(form, 1), "RX-7'A");
    type(cboBox(form, 0), "Tea Spoon");
    type(txtBox(form, 2), "1.5");
    choose(cboBox(form, 1), "Other (See Notes)");
    type(rtBox(form), "Nach dem Essen — 食後 ");
    // An empty Refills field passes the check and is stored as 0.
    type(txtBox(form, 3), "");
    datBox(form)->setFocus();
    datBox(form)->setValue(rt::Date::fromQDate(QDate(2027, 3, 9)));
    type(txtBox(form, 4), "St. Mary's Apotheke");
    choose(cboBox(form, 2), "Dr. O'Hara");
    // The group separator is read through the locale, so "1,234.5" is stored as 1234.5.
    type(txtBox(form, 5), "1,234.5");
    choose(cboBox(form, 3), "Ann Lee");
    // The scripted answer No to "add another" closes the form. Sending the deferred deletes makes
    // the close final, so the registry no longer returns it.
    responder.answer(ui::vbNo);
    click(form->cmdSave);

    ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
    const ui::ShownBox& box = responder.boxes()[0];
    EXPECT_EQ(box.prompt, "New Medication Record Saved! \r\n\r\nDo you want to add another Medication record? ");
    EXPECT_EQ(box.buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(box.title, "Record Saved Successfully");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmAddPill>("frmAddPill"), nullptr);  // No closes it

    // Qty is "2" because 1.5 rounds half to even. The ID is "M-1" because the table was empty.
    const QList<Row> expected = {{"M-1", "Ointment d'Arnica 32 mg", "RX-7'A", "Tea Spoon", "2", "Other (See Notes)",
                                  "DR-2", "St. Mary's Apotheke", "Dr. O'Hara", "0", "1234.5", "2027-03-09", "Ann Lee",
                                  "User-2", "Nach dem Essen — 食後"}};
    EXPECT_EQ(saved("PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, Doctor, Refills, Cost, "
                    "date(RefillDate), UserName, UserID, Notes"),
              expected);
}

TEST_F(AddPill, OnlyTheFirstFailingCheckIsShownWithTheFocusOnItsField) {
    struct Check {
        QString text;
        QWidget* focus;
        std::function<void()> breakIt;
    };
    // Each check broken along with every check after it: only the first may speak.
    const std::vector<Check> checks =
        {
            {"Medication Name is missing! ", txtBox(form, 0), [&] { txtBox(form, 0)->setText(""); }},
            {"Medication (RX) Number is missing! ", txtBox(form, 1), [&] { txtBox(form, 1)->setText("   "); }},
            {"Dosage Type is missing! ", cboBox(form, 0), [&] { cboBox(form, 0)->setText(""); }},
            {"Dosage Quantity is missing! ", txtBox(form, 2), [&] { txtBox(form, 2)->setText(""); }},
            {"Dosage Quantity must be a number! ", txtBox(form, 2), [&] { txtBox(form, 2)->setText("two"); }},
            {"Dosage Schedule is missing! ", cboBox(form, 1), [&] { cboBox(form, 1)->setText(""); }},
            {"Enter special instructions for this medication dosage in the Notes area! ", cboBox(form, 1),
             [&] {
        cboBox(form, 1)->setText("Other (See Notes)");
        rtBox(form)->setText("  ");
             }},
            {"Refills Remaining must contain numbers! ", txtBox(form, 3), [&] { txtBox(form, 3)->setText("some"); }},
            {"Pharmacy Name is missing! ", txtBox(form, 4), [&] { txtBox(form, 4)->setText(""); }},
            {"Doctor's Name is missing! ", cboBox(form, 2), [&] { cboBox(form, 2)->setListIndex(-1); }},
            {"Medication Cost must contain numbers! ", txtBox(form, 5), [&] { txtBox(form, 5)->setText("$9"); }},
            {"The Refill date must be later than the current date! ", datBox(form),
             [&] { datBox(form)->setValue(rt::Date::fromQDate(today())); }},
    };
    // For round k, checks k through the last are all broken, and the checks before k still pass.
    // So the box must carry check k's text and move the focus to that check's field.
    for (size_t k = 0; k < checks.size(); ++k) {
        fillValid();
        // Breaking runs from the last check down to k, so an earlier check's break wins on a
        // shared field. For example, with k = 3 the quantity ends up "" (missing), not "two". With
        // k = 5 the schedule ends up "", not "Other (See Notes)".
        for (size_t j = checks.size(); j-- > k;) checks[j].breakIt();
        // Focus is parked on Clear first, so the focus assertion proves that the failing check
        // moved it.
        form->cmdClear->setFocus();
        responder.clear();
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u)
            << checks[k].text.toStdString() << ": " << prompts().join('|').toStdString();
        EXPECT_EQ(responder.boxes()[0].prompt, checks[k].text);
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
        EXPECT_EQ(responder.boxes()[0].title, "Corvane");
        EXPECT_EQ(QApplication::focusWidget(), checks[k].focus) << checks[k].text.toStdString();
        // No failed check may write a row.
        EXPECT_EQ(count("tblPills"), 0);
    }
}

TEST_F(AddPill, NumbersAreReadByTheLocaleAndHalvesGoToTheEvenWhole) {
    struct Case {
        QString quantity, refills, cost;
        QString storedQty, storedRefills, storedCost;
    };
    // Whole-number fields round halves to even: 1.5→2, 2.5→2, 3.5→4, -2.5→-2, and refills "-.5"→0.
    // The cost is kept with its fraction.
    const std::vector<Case> cases = {
        {"1.5", "", "", "2", "0", "0"},
        {"2.5", "2.5", "1,234.5", "2", "2", "1234.5"},
        {"3.5", "3.5", "0.25", "4", "4", "0.25"},
        {"-2.5", "-.5", "12", "-2", "0", "12"},
    };
    // A Yes answer keeps the form open, so one form saves all four cases in turn.
    for (const Case& c : cases) {
        fillValid();
        type(txtBox(form, 2), c.quantity);
        type(txtBox(form, 3), c.refills);
        type(txtBox(form, 5), c.cost);
        responder.clear();
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
        EXPECT_EQ(saved("Qty, Refills, Cost").last(), Row({c.storedQty, c.storedRefills, c.storedCost}))
            << c.quantity.toStdString();
    }
    // Each save took the next ID.
    EXPECT_EQ(saved("PillID"), QList<Row>({{"M-1"}, {"M-2"}, {"M-3"}, {"M-4"}}));
}

TEST_F(AddPill, TheNewIdFollowsTheHighestRecordNumber) {
    // A row with ID 41 makes the next save take ID 42, and its PillID is built from that number as
    // "M-42".
    ASSERT_TRUE(exec("INSERT INTO tblPills (ID, PillID, PillName) VALUES (41, 'M-41', 'Old');"));
    fillValid();
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT PillID FROM tblPills WHERE ID = 42;"), QList<Row>({{"M-42"}}));
}

TEST_F(AddPill, OnlyTheExactOtherSeeNotesNeedsNotes) {
    struct Case {
        QString schedule, notes;
        bool refused;
    };
    // Only the exact, case-sensitive "Other (See Notes)" with empty notes is refused. Different
    // case, a trailing space, or any notes text lets the record save.
    const std::vector<Case> cases = {
        {"Other (See Notes)", "", true},
        {"other (see notes)", "", false},
        {"Other (See Notes) ", "", false},  // the lists' texts are not trimmed
        {"Other (See Notes)", "Twice on Sundays", false},
    };
    for (const Case& c : cases) {
        fillValid();
        cboBox(form, 1)->setText(c.schedule);
        rtBox(form)->setText(c.notes);
        responder.clear();
        responder.answer(ui::vbYes);
        const int before = count("tblPills");
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt.startsWith("Enter special instructions"), c.refused)
            << c.schedule.toStdString();
        EXPECT_EQ(count("tblPills"), before + (c.refused ? 0 : 1));
    }
}

TEST_F(AddPill, TheRefillDateMustLieAfterToday) {
    struct Case {
        int days;
        bool refused;
    };
    // Today and yesterday are refused. Tomorrow and 400 days ahead are saved, in that order.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{400, false}}) {
        fillValid();
        datBox(form)->setValue(rt::Date::fromQDate(today().addDays(c.days)));
        responder.clear();
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt == "The Refill date must be later than the current date! ", c.refused)
            << c.days;
    }
    // These two stored dates are today plus 1 and today plus 400. The literals hold only because
    // today() in the fixture is a fixed day.
    EXPECT_EQ(rows("SELECT date(RefillDate) FROM tblPills ORDER BY ID;"), QList<Row>({{"2026-12-16"}, {"2028-01-19"}}));
}

TEST_F(AddPill, AnotherRecordStartsFromTheTextsOfTheLastOne) {
    // Another doctor, user, dosage type and notes are picked so the reset after Yes can be told
    // apart from what was typed.
    fillValid();
    choose(cboBox(form, 2), "Dr. O'Hara");
    choose(cboBox(form, 3), "Ann Lee");
    cboBox(form, 0)->setText("Drops");
    rtBox(form)->setText("Shake well");
    responder.answer(ui::vbYes);
    click(form->cmdSave);
    ASSERT_EQ(count("tblPills"), 1);

    // After Yes, the six text boxes keep the last record's texts. The lists go back to their
    // defaults, the notes are emptied, the date returns to today and the focus goes to the first
    // field.
    const QStringList texts = {"Aspirin 32 mg", "RX-100", "1", "2", "Main Street Pharmacy", "9.50"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(txtBox(form, i)->text(), texts[i]) << i;
    EXPECT_EQ(cboBox(form, 0)->text(), "Application");
    EXPECT_EQ(cboBox(form, 1)->text(), "Daily");
    EXPECT_EQ(cboBox(form, 2)->text(), "Dr. Zhou");
    EXPECT_EQ(cboBox(form, 5)->text(), "DR-1");
    EXPECT_EQ(cboBox(form, 3)->text(), "Zoë Ng");
    EXPECT_EQ(cboBox(form, 4)->text(), "User-1");
    EXPECT_EQ(rtBox(form)->text(), "");
    EXPECT_EQ(datBox(form)->value(), rt::Date::fromQDate(today()));
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 0));
}

TEST_F(AddPill, EnterWalksTheFieldsInTwoRunsAndEachCaptionLightsUpWithItsField) {
    struct Step {
        QWidget* from;
        QWidget* to;  // nullptr: the focus stays
    };
    // Enter moves through the fields in two runs. The refill date ends the first run and keeps the
    // focus. The pharmacy starts the second run, which ends at the notes. The user list keeps the
    // focus on Enter.
    const std::vector<Step> steps = {
        {txtBox(form, 0), txtBox(form, 1)},
        {txtBox(form, 1), cboBox(form, 0)},
        {cboBox(form, 0), txtBox(form, 2)},
        {txtBox(form, 2), cboBox(form, 1)},
        {cboBox(form, 1), txtBox(form, 3)},
        {txtBox(form, 3), datBox(form)},
        {datBox(form), nullptr},
        {txtBox(form, 4), cboBox(form, 2)},
        {cboBox(form, 2), txtBox(form, 5)},
        {txtBox(form, 5), rtBox(form)},
        {cboBox(form, 3), nullptr},
    };
    for (const Step& s : steps) {
        enter(s.from);
        EXPECT_EQ(QApplication::focusWidget(), s.to ? s.to : s.from) << s.from->objectName().toStdString();
    }
    // Enter in the notes starts a new line there.
    rtBox(form)->setText("a");
    // With the cursor at the end, Enter adds a newline to the notes instead of moving the focus.
    rtBox(form)->moveCursor(QTextCursor::End);
    enter(rtBox(form));
    EXPECT_EQ(QApplication::focusWidget(), rtBox(form));
    EXPECT_EQ(rtBox(form)->text(), "a\n");

    // Each field is paired with the index of its caption label. Focusing a field makes only that
    // label bold and blue (0, 0, 255), and every other label stays plain black.
    const std::vector<std::pair<QWidget*, int>> pairs = {
        {txtBox(form, 0), 0}, {txtBox(form, 1), 1}, {cboBox(form, 0), 2}, {txtBox(form, 2), 3},
        {cboBox(form, 1), 4}, {txtBox(form, 3), 5}, {datBox(form), 6},    {txtBox(form, 4), 7},
        {cboBox(form, 2), 8}, {txtBox(form, 5), 9}, {rtBox(form), 10},
    };
    for (const auto& [field, label] : pairs) {
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        for (int i = 0; i <= 10; ++i) {
            EXPECT_EQ(lblData(form, i)->bold(), i == label) << field->objectName().toStdString() << " label " << i;
            EXPECT_EQ(lblData(form, i)->foreColor(), i == label ? QColor(0, 0, 255) : QColor(0, 0, 0));
        }
        // Each field is known by its caption.
        EXPECT_EQ(labelledBy(field), lblData(form, label)->caption());
        EXPECT_TRUE(lblData(form, label)->caption().startsWith(' '));
    }
    // The user list has no colouring but is known by its caption too.
    cboBox(form, 3)->setFocus();
    QApplication::processEvents();
    for (int i = 0; i <= 10; ++i) EXPECT_FALSE(lblData(form, i)->bold());
    EXPECT_EQ(labelledBy(cboBox(form, 3)), " User Name");
}

TEST_F(AddPill, AltAndALetterPressTheFormsButtonAheadOfTheMainMenu) {
    // "&Save" and the main window's "&Schedules" share the letter.
    type(txtBox(form, 0), "Aspirin");
    // Alt+S presses the form's Save button instead of opening the Schedules menu. With only a name
    // typed, the save stops at the RX number check.
    QTest::keyClick(txtBox(form, 0), Qt::Key_S, Qt::AltModifier);
    // The box may come after the key event has returned, so this polls for up to about half a
    // second.
    for (int i = 0; i < 50 && responder.boxes().empty(); ++i) QTest::qWait(10);
    EXPECT_EQ(prompts(), QStringList({"Medication (RX) Number is missing! "}));
    EXPECT_EQ(txtBox(form, 0)->text(), "Aspirin");  // the letter is not typed
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Letters the form has no button for still open the main window's menus.
    txtBox(form, 1)->setFocus();
    // The form has no button with F as its key, so Alt+F falls through to the main window and
    // opens its File menu.
    QTest::keyClick(txtBox(form, 1), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), "mnuFile");
    QApplication::activePopupWidget()->close();
}

TEST_F(AddPill, EnterSelectsTheNextFieldsTextSoTypingReplacesIt) {
    // Enter selects all the text of the next field, so typed keys replace "Application" and the
    // date rather than adding to them.
    txtBox(form, 1)->setText("RX-1");
    enter(txtBox(form, 1));
    ASSERT_EQ(QApplication::focusWidget(), cboBox(form, 0));
    QTest::keyClicks(cboBox(form, 0), "Caplet");
    EXPECT_EQ(cboBox(form, 0)->text(), "Caplet");
    txtBox(form, 3)->setText("2");
    enter(txtBox(form, 3));
    ASSERT_EQ(QApplication::focusWidget(), datBox(form));
    QTest::keyClicks(datBox(form), "1/20/2027");
    EXPECT_EQ(datBox(form)->value(), rt::Date::fromYmd(2027, 1, 20));
}

// Against a store that cannot be asked for the new number.
TEST(AddPillWithoutNewId, NothingIsSavedAndTheFailureBoxIsShown) {
    // A scripted store replaces the real one. LoadDocs returns one doctor, the call for a new ID
    // fails, and AddPill would succeed if it were ever reached.
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    factory.script->reads["LoadDocs"] = test::PillScript::rows(
        {"DocID", "DocName"}, {{rt::Variant(QStringLiteral("DR-1")), rt::Variant(QStringLiteral("Dr. Zhou"))}});
    factory.script->failing << "FetchNewPillID";
    factory.script->writes["AddPill"] = true;
    frmAddPill form;
    // The form is built directly, not through the menu, so runLoad has to fill its lists before
    // the fields are set.
    form.runLoad();
    txtBox(&form, 0)->setText("Aspirin");
    txtBox(&form, 1)->setText("RX-1");
    txtBox(&form, 2)->setText("1");
    txtBox(&form, 4)->setText("Pharmacy");
    datBox(&form)->setValue(rt::Date::today().addDays(1));
    // Every check passes with the values above, so the save reaches the ID request. That request
    // fails, and the tests just below show AddPill is never called.
    form.cmdSave_Click();
    EXPECT_EQ(factory.script->calls.value("FetchNewPillID"), 1);
    EXPECT_EQ(factory.script->calls.value("AddPill"), 0);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, "Medication Record was NOT Saved! ");
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(responder.boxes()[0].title, " ERROR");
    // Even a failed save resets the form, and the date back at today shows it.
    EXPECT_EQ(datBox(&form)->value(), rt::Date::today());  // cleared for another try
}

}  // namespace
