// The dosage schedule entry form, driven from its menu command over the real store, with
// the printout of each new schedule.
#include "app/medications/frmAddReminder.h"
#include "app/reports/layouts.h"
#include "platform/report/preview.h"
#include "platform/ui/units.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"
#include "tests/medications/medtest.h"

using namespace test::controls;

namespace {

using reports::ReportId;
using test::Row;

// The exact prompt of the first box after a successful save, CR-LF pairs and trailing space
// included; every save test compares it character for character.
const QString kSaved = "New Daily Reminder Saved! \r\n\r\nDo you want to add another Daily Remindor? ";
// The second box after a save; answering Yes opens the printout, No skips it.
const QString kReview = "Do you want to review or print this schedule now? ";

// The 31 flag columns of tblDaily, in the order of the array's elements 4 to 34.
const QStringList kFlagColumns = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",  "AM12", "AM1",  "AM2", "AM3",
                                  "AM4", "AM5", "AM6", "AM7", "AM8", "AM9", "AM10", "AM11", "PM12", "PM1", "PM2",
                                  "PM3", "PM4", "PM5", "PM6", "PM7", "PM8", "PM9",  "PM10", "PM11"};

// Runs the form against the real store that MedicationForms sets up. Three physicians and three
// medications are seeded so that each sorted list can be checked against the ID list that must
// move in step with it.
class AddReminder : public test::MedicationForms {
protected:
    void SetUp() override {
        // The base SetUp runs first so that the store exists before any physician or medication is
        // added.
        MedicationForms::SetUp();
        addDoctor("DR-1", "Dr. Zhou");
        addDoctor("DR-2", "Dr. O'Hara");
        addDoctor("DR-3", "Dr. Adams");
        // Medications in reverse alphabetical order, each with its own physician, date and pharmacy.
        addPill({"M-1", "Zinc", "Zoë Ng", "User-1", "Dr. Adams", "DR-3", QDate(2027, 3, 7), "Corner Drugs"});
        addPill({"M-2", "Warfarin", "Ann Lee", "User-2", "Dr. Zhou", "DR-1", QDate(2027, 1, 20), "Main Street"});
        // DR-9 / Dr. Nobody is never added as a physician, so this medication names a physician
        // the physician list cannot select.
        addPill({"M-3", "Aspirin d'Or", "Zoë Ng", "User-1", "Dr. Nobody", "DR-9", QDate(2026, 12, 24), "L'Apotheke"});
    }

    // Opens the form the way a user does, through its menu command. EXPECT is used here because a
    // helper cannot end the test; each test follows with its own ASSERT_NE.
    frmAddReminder* open() {
        menu("mnuFileAddReminder");
        auto* form = openForm<frmAddReminder>("frmAddReminder");
        EXPECT_NE(form, nullptr);
        return form;
    }

    // Gives each box focus and then clicks it with the mouse, so that the form's own click
    // handling runs as it would for a user. processEvents lets queued events settle before the
    // test goes on.
    static void check(frmAddReminder* form, std::initializer_list<int> boxes) {
        for (int i : boxes) {
            chkBox(form, i)->setFocus();
            QTest::mouseClick(chkBox(form, i), Qt::LeftButton);
        }
        QApplication::processEvents();
    }
    // Maps an hour of 0 to 23 to its check box index; for example, hourBox(20) is the 8 PM box.
    static int hourBox(int hour) { return frmAddReminder::kFirstHourBox + hour; }

    // The flag columns of a schedule that say YES.
    QStringList yesColumns(const QString& dailyId) const {
        // Reads one row's 31 flags in kFlagColumns order. When no row matches, value(0) gives an
        // empty Row, the loop does not run, and the list is empty. Any flag other than YES or NO
        // fails the test and names its column.
        const Row flags =
            rows("SELECT " + kFlagColumns.join(", ") + " FROM tblDaily WHERE DailyID = '" + dailyId + "';").value(0);
        QStringList yes;
        for (int i = 0; i < flags.size(); ++i) {
            if (flags[i] == "YES") yes << kFlagColumns[i];
            else EXPECT_EQ(flags[i], "NO") << kFlagColumns[i].toStdString();
        }
        return yes;
    }
};

// Follows one schedule end to end: the loaded lists, the defaults, the user's choices, the save,
// both prompts, the stored row, the printout and the closing of the form.
TEST_F(AddReminder, TheMenuOpensItAndASavedScheduleHoldsExactlyWhatWasChosen) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1->caption(), "Medication  Schedule");
    EXPECT_EQ(form->size(), ui::twipsSize(7140, 7485));
    // Users who have a medication, medications and physicians, each sorted with its companions in step.
    EXPECT_EQ(entries(cboBox(form, 0)), QStringList({"Ann Lee", "Zoë Ng"}));
    EXPECT_EQ(entries(cboBox(form, 5)), QStringList({"User-2", "User-1"}));
    EXPECT_EQ(entries(cboBox(form, 1)), QStringList({"Aspirin d'Or", "Warfarin", "Zinc"}));
    EXPECT_EQ(entries(cboBox(form, 8)), QStringList({"M-3", "M-2", "M-1"}));
    // Refill dates use month/day/year without leading zeros and follow the sorted medications:
    // Aspirin d'Or, then Warfarin, then Zinc.
    EXPECT_EQ(entries(cboBox(form, 6)), QStringList({"12/24/2026", "1/20/2027", "3/7/2027"}));
    EXPECT_EQ(entries(cboBox(form, 4)), QStringList({"Dr. Adams", "Dr. O'Hara", "Dr. Zhou"}));
    EXPECT_EQ(entries(cboBox(form, 9)), QStringList({"DR-3", "DR-2", "DR-1"}));
    // The frequency list has 16 entries; the tests use only "Daily" and free text.
    EXPECT_EQ(entries(cboBox(form, 3)).size(), 16);
    // The first user, the first medication with its date and pharmacy, "Daily"; no dosage type.
    EXPECT_EQ(cboBox(form, 0)->text(), "Ann Lee");
    EXPECT_EQ(cboBox(form, 1)->text(), "Aspirin d'Or");
    EXPECT_EQ(form->lblNextDate->caption(), "12/24/2026");
    EXPECT_EQ(txtBox(form, 1)->text(), "L'Apotheke");
    EXPECT_EQ(cboBox(form, 3)->text(), "Daily");
    EXPECT_EQ(cboBox(form, 2)->text(), "");
    EXPECT_EQ(cboBox(form, 4)->listIndex(), -1);  // its physician is not in the list
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();

    choose(cboBox(form, 0), "Zoë Ng");
    choose(cboBox(form, 1), "Zinc");
    // Choosing Zinc selects its own physician, Dr. Adams, because that name is in the list.
    EXPECT_EQ(cboBox(form, 4)->text(), "Dr. Adams");  // the medication's own physician
    choose(cboBox(form, 4), "Dr. O'Hara");            // and the user may choose another
    // Dosage type and frequency accept typed text that is not in their lists, and it is stored as
    // typed.
    type(cboBox(form, 2), "Löffel");
    // "2.5" is stored as "2", because halves round to the even whole number.
    type(txtBox(form, 0), "2.5");
    type(cboBox(form, 3), "Nach Bedarf");
    check(form, {1, 4, hourBox(0), hourBox(20)});  // Mon, Thu, 12 AM, 8 PM
    // Queued answers are used in the order the boxes appear: first "another schedule", then
    // "review or print".
    responder.answer(ui::vbNo);                    // no other schedule
    responder.answer(ui::vbYes);                   // but the printout
    click(form->cmdSave);

    EXPECT_EQ(prompts(), QStringList({kSaved, kReview}));
    // The "another" box defaults to No, while the printout box below defaults to Yes.
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(responder.boxes()[0].title, "Record Saved Successfully");
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1);
    EXPECT_EQ(responder.boxes()[1].title, "Corvane");
    // Pharmacy and refill date come from the chosen medication (Corner Drugs, 2027-03-07), not
    // from what is shown. DocID DR-2 follows the physician the user picked. PillID M-1 and UserID
    // User-1 follow the medication and the user.
    EXPECT_EQ(rows("SELECT DailyID, UserName, Med, Dosage, Schedule, Qty, DocName, Pharmacy, date(RefillDate), "
                   "PillID, UserID, DocID FROM tblDaily;"),
              QList<Row>({{"D-1", "Zoë Ng", "Zinc", "Löffel", "Nach Bedarf", "2", "Dr. O'Hara", "Corner Drugs",
                           "2027-03-07", "M-1", "User-1", "DR-2"}}));
    // The YES flags come back in column order, days first and then hours: 12 AM is AM12 and 8 PM
    // is PM8.
    EXPECT_EQ(yesColumns("D-1"), QStringList({"Mon", "Thu", "AM12", "PM8"}));

    // The printout of the new schedule, and the form gone.
    report::PreviewWindow* preview = reports::reportWindow(ReportId::Generic);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Corvane  -  New Medication Schedule");
    // The form is removed through a deferred delete, so those events are flushed before the test
    // checks that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmAddReminder>("frmAddReminder"), nullptr);
}

// Answering Yes to "another" keeps the form open and clears it. Two rounds show that the saves
// take D-1 and then D-2.
TEST_F(AddReminder, AnotherScheduleGetsTheNextIdAndNoPrintoutWhenNoneIsWanted) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    for (const QString id : {"D-1", "D-2"}) {
        type(cboBox(form, 2), "Tablet");
        type(txtBox(form, 0), "1");
        check(form, {0, hourBox(8)});
        // Clears both the recorded boxes and the queued answers, so prompts() holds only this
        // round's boxes.
        responder.clear();
        responder.answer(ui::vbYes);  // another
        responder.answer(ui::vbNo);   // no printout
        click(form->cmdSave);
        EXPECT_EQ(prompts(), QStringList({kSaved, kReview})) << id.toStdString();
        EXPECT_EQ(rows("SELECT COUNT(*) FROM tblDaily WHERE DailyID = '" + id + "';"), QList<Row>({{"1"}}));
        EXPECT_EQ(reports::reportWindow(ReportId::Generic), nullptr);
        // Cleared for the next: boxes unchecked, lists at their first entries, the dosage type empty.
        EXPECT_EQ(txtBox(form, 0)->text(), "");
        // Checks every day box and every hour box, indices 0 to kFirstHourBox + 23.
        for (int index = 0; index < frmAddReminder::kFirstHourBox + 24; ++index)
            EXPECT_EQ(chkBox(form, index)->value(), ui::CheckBox::vbUnchecked) << index;
        EXPECT_EQ(cboBox(form, 0)->text(), "Ann Lee");
        EXPECT_EQ(cboBox(form, 1)->text(), "Aspirin d'Or");
        EXPECT_EQ(txtBox(form, 1)->text(), "L'Apotheke");
        EXPECT_EQ(cboBox(form, 3)->text(), "Daily");
        EXPECT_EQ(cboBox(form, 2)->text(), "");
        // Focus goes back to the user list, ready for the next entry.
        EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 0));
    }
}

TEST_F(AddReminder, EachMedicationBringsItsOwnDatePharmacyIdAndPhysician) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    struct Case {
        QString name, date, pharmacy, id, doctor, docId;
    };
    // Dr. Nobody is not a listed physician: the list keeps what it holds.
    choose(cboBox(form, 1), "Zinc");
    choose(cboBox(form, 1), "Aspirin d'Or");
    // Dr. Adams and DR-3 are left over from choosing Zinc. Aspirin d'Or's physician, Dr. Nobody,
    // cannot be selected, so the selection stays as it was.
    EXPECT_EQ(cboBox(form, 4)->text(), "Dr. Adams");
    EXPECT_EQ(cboBox(form, 9)->text(), "DR-3");

    // Each save is followed by another (Clear empties the physician list).
    const std::vector<Case> cases = {
        {"Warfarin", "1/20/2027", "Main Street", "M-2", "Dr. Zhou", "DR-1"},
        {"Zinc", "3/7/2027", "Corner Drugs", "M-1", "Dr. Adams", "DR-3"},
        {"Aspirin d'Or", "12/24/2026", "L'Apotheke", "M-3", "", ""},
    };
    // Counts the saves, because each save takes the next ID (D-1, D-2, D-3). The third case
    // expects an empty physician: the clear after the Zinc save empties the list, Dr. Nobody
    // cannot refill it, and an empty DocID is stored.
    int saved = 0;
    for (const Case& c : cases) {
        choose(cboBox(form, 1), c.name);
        EXPECT_EQ(form->lblNextDate->caption(), c.date) << c.name.toStdString();
        EXPECT_EQ(txtBox(form, 1)->text(), c.pharmacy);
        EXPECT_EQ(cboBox(form, 8)->text(), c.id);
        EXPECT_EQ(cboBox(form, 4)->text(), c.doctor);
        EXPECT_EQ(cboBox(form, 9)->text(), c.docId);

        type(cboBox(form, 2), "Tablet");
        type(txtBox(form, 0), "1");
        // Saturday and 11 PM.
        check(form, {6, hourBox(23)});
        responder.clear();
        responder.answer(ui::vbYes);
        responder.answer(ui::vbNo);
        click(form->cmdSave);
        ++saved;
        EXPECT_EQ(
            rows(
                QStringLiteral("SELECT Med, PillID, DocID, Pharmacy FROM tblDaily WHERE DailyID = 'D-%1';").arg(saved)),
            QList<Row>({{c.name, c.id, c.docId, c.pharmacy}}));
    }
}

// In round k, check k and every later check are broken while the earlier ones pass. This shows the
// form reports only the first failing check in its order.
TEST_F(AddReminder, OnlyTheFirstFailingCheckIsShown) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    struct Check {
        QString text;
        QWidget* focus;
        std::function<void()> breakIt;
        std::function<void()> after;  // what the failure leaves, checked
    };
    // The order of the vector is the order in which the form validates. After an empty dosage type
    // or frequency, the form refills that box ("Application" or "Daily"). After a quantity that is
    // not a number, the text is left selected for retyping.
    const std::vector<Check> checks = {
        {"Please a Medication! If your medication is not in the list you must add it using the Add New Medication "
         "option at the Main Screen menu. ",
         cboBox(form, 1),
         [&] { cboBox(form, 1)->setListIndex(-1); },
         {}},
        {"Please a Dosage Type! ", cboBox(form, 2), [&] { cboBox(form, 2)->setText(""); },
         [&] { EXPECT_EQ(cboBox(form, 2)->text(), "Application"); }},
        {"Please select how often this medication is taken! ", cboBox(form, 3), [&] { cboBox(form, 3)->setText(""); },
         [&] { EXPECT_EQ(cboBox(form, 3)->text(), "Daily"); }},
        {"Please enter an amount for Quantity To Take! ", txtBox(form, 0), [&] { txtBox(form, 0)->setText("  "); }, {}},
        {"The Quantity To Take amount must be a number only! ", txtBox(form, 0),
         [&] { txtBox(form, 0)->setText("one"); }, [&] { EXPECT_EQ(txtBox(form, 0)->selectedText(), "one"); }},
        {"Please select the Days For This Medication! ",
         chkBox(form, 0),
         [&] { chkBox(form, 3)->setValue(ui::CheckBox::vbUnchecked); },
         {}},
        {"Please select the Time Schedule for this medication! ",
         chkBox(form, hourBox(0)),
         [&] { chkBox(form, hourBox(12))->setValue(ui::CheckBox::vbUnchecked); },
         {}},
    };
    for (size_t k = 0; k < checks.size(); ++k) {
        // Restores a passing form each round, because earlier rounds' breakIt calls left fields
        // broken.
        cboBox(form, 1)->setListIndex(0);
        cboBox(form, 2)->setText("Drops");
        cboBox(form, 3)->setText("Daily");
        txtBox(form, 0)->setText("2");
        chkBox(form, 3)->setValue(ui::CheckBox::vbChecked);
        chkBox(form, hourBox(12))->setValue(ui::CheckBox::vbChecked);
        // Counts j down from the last index to k. For example, with seven checks and k = 5, only
        // the day check and the time check are broken.
        for (size_t j = checks.size(); j-- > k;) checks[j].breakIt();
        // Focus is parked on Clear, so any focus on the expected widget must come from the failed
        // save.
        form->cmdClear->setFocus();
        responder.clear();
        click(form->cmdSave);
        // ASSERT, because boxes()[0] is read just below.
        ASSERT_EQ(responder.boxes().size(), 1u) << checks[k].text.toStdString() << prompts().join('|').toStdString();
        EXPECT_EQ(responder.boxes()[0].prompt, checks[k].text);
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), checks[k].focus) << checks[k].text.toStdString();
        if (checks[k].after) checks[k].after();
        // No failing check writes a row.
        EXPECT_EQ(count("tblDaily"), 0);
    }
}

// "1e5" passes the number check but is 100000, beyond the 16-bit signed range of at most 32767.
// The conversion therefore raises error 6, and the save's error box reports it.
TEST_F(AddReminder, AQuantityBeyondSixteenBitsEndsTheSaveWithTheErrorBox) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    type(cboBox(form, 2), "Drops");
    type(txtBox(form, 0), "1e5");
    check(form, {2, hourBox(9)});
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList({"Error: 6  -  Description: Overflow"}));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(responder.boxes()[0].title, "Corvane");
    EXPECT_EQ(count("tblDaily"), 0);
    EXPECT_EQ(txtBox(form, 0)->text(), "1e5");  // nothing cleared: the user corrects it
    EXPECT_EQ(chkBox(form, 2)->value(), ui::CheckBox::vbChecked);

    // Halves go to the even whole number.
    for (const auto& [typed, stored] : std::vector<std::pair<QString, QString>>{{"2.5", "2"}, {"3.5", "4"}}) {
        type(cboBox(form, 2), "Drops");
        type(txtBox(form, 0), typed);
        // Sets the boxes directly because, after the first successful save, the Yes to "another"
        // clears the form.
        chkBox(form, 2)->setValue(ui::CheckBox::vbChecked);
        chkBox(form, hourBox(9))->setValue(ui::CheckBox::vbChecked);
        responder.clear();
        responder.answer(ui::vbYes);
        responder.answer(ui::vbNo);
        click(form->cmdSave);
        // ORDER BY ID DESC picks the row this round just added.
        EXPECT_EQ(rows("SELECT Qty FROM tblDaily ORDER BY ID DESC LIMIT 1;"), QList<Row>({{stored}}))
            << typed.toStdString();
    }
}

// Makes the report throw before it is shown. A printer error gets its own box, any other error
// gets the generic error box, and a type mismatch is passed over without a box. In every case the
// row is already stored and the form closes.
TEST_F(AddReminder, AFailingPrintoutIsToldAndTheScheduleStaysSaved) {
    struct Case {
        int error;
        QString box;
        int32_t buttons;
        QString title;
    };
    const std::vector<Case> cases = {
        {rt::errPrinter, "Make sure your printer is ON and has paper! ", ui::vbOKOnly | ui::vbCritical,
         "Printer Error"},
        {3704, "Error: 3704  -  Description: Report failed", ui::vbOKOnly, "Corvane"},
        {rt::errTypeMismatch, QString(), 0, QString()},  // passed over
    };
    int saved = 0;
    for (const Case& c : cases) {
        // The hook captures c by reference; c is an element of cases, which lasts for the whole
        // loop.
        reports::setBeforeShowHookForTesting([&c](ReportId) { throw rt::Error(c.error, "Report failed"); });
        frmAddReminder* form = open();
        ASSERT_NE(form, nullptr);
        type(cboBox(form, 2), "Drops");
        type(txtBox(form, 0), "1");
        check(form, {5, hourBox(7)});
        responder.clear();
        // No to "another", so the form closes; Yes to the printout, so the report is attempted and
        // throws.
        responder.answer(ui::vbNo);
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        ++saved;
        QStringList expected = {kSaved, kReview};
        // A third box is expected only when the case names one.
        if (!c.box.isEmpty()) expected << c.box;
        EXPECT_EQ(prompts(), expected) << c.error;
        if (!c.box.isEmpty()) {
            EXPECT_EQ(responder.boxes()[2].buttons, c.buttons);
            EXPECT_EQ(responder.boxes()[2].title, c.title);
        }
        // Each case adds exactly one row, even though its printout failed.
        EXPECT_EQ(count("tblDaily"), saved);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openForm<frmAddReminder>("frmAddReminder"), nullptr);
    }
}

// Each field must be the buddy of a label whose caption, with its leading space, names it.
// lblNextDate is itself a label, so only the buddy search applies to it.
TEST_F(AddReminder, EveryFieldIsKnownByItsCaption) {
    frmAddReminder* form = open();
    ASSERT_NE(form, nullptr);
    const std::vector<std::pair<QWidget*, QString>> fields = {
        {cboBox(form, 0), " User Name"},   {cboBox(form, 1), " Medication"},
        {cboBox(form, 2), " Dosage Type"}, {txtBox(form, 0), " Quantity To Take"},
        {cboBox(form, 3), " Taken"},       {cboBox(form, 4), " Doctor"},
        {txtBox(form, 1), " Pharmacy"},    {form->lblNextDate, " Next Refill Date"},
    };
    for (const auto& [field, caption] : fields) {
        if (field != form->lblNextDate) { EXPECT_EQ(labelledBy(field), caption) << field->objectName().toStdString(); }
        bool found = false;
        for (auto* label : form->findChildren<QLabel*>())
            if (label->buddy() == field) found = label->text() == caption;
        EXPECT_TRUE(found) << caption.toStdString();
    }
    // The hour boxes in their rows: hour h is the box 7 + h, captioned as the clock says.
    EXPECT_EQ(chkBox(form, hourBox(0))->text(), "12 AM");
    EXPECT_EQ(chkBox(form, hourBox(11))->text(), "11 AM");
    EXPECT_EQ(chkBox(form, hourBox(12))->text(), "12 PM");
    EXPECT_EQ(chkBox(form, hourBox(20))->text(), "8 PM");
    // With six hour boxes per row, hour 20 sits in row 3, column 2: left 180 + 1170 × 2, top 3690
    // + 450 × 3, in twips.
    EXPECT_EQ(chkBox(form, hourBox(20))->geometry(), ui::twipsRect(180 + 1170 * 2, 3690 + 450 * 3, 990, 360));
}

// Against a store that is asked for nothing it can give.
class AddReminderUnit : public ::testing::Test {
protected:
    // Drives the form with a scripted fake store instead of a real one. Each read is answered by
    // operation name, runLoad fills the lists, and then a valid form is filled in: Tablet,
    // quantity 1, Sunday and 12 AM. No physician list is loaded, so the medication's Dr. Adams
    // cannot be selected.
    void SetUp() override {
        auto meds = test::PillScript::rows(
            {"UserName", "PillName", "PillID", "Doctor", "RefillDate", "Pharmacy"},
            {{rt::Variant(QStringLiteral("Ann Lee")), rt::Variant(QStringLiteral("Zinc")),
              rt::Variant(QStringLiteral("M-1")), rt::Variant(QStringLiteral("Dr. Adams")),
              rt::Variant(rt::Date::fromYmd(2027, 1, 2)), rt::Variant(QStringLiteral("Corner"))}});
        factory.script->reads["LoadMedications"] = meds;
        factory.script->reads["LoadDailyUsers"] = test::PillScript::rows(
            {"UserName", "UserID"}, {{rt::Variant(QStringLiteral("Ann Lee")), rt::Variant(QStringLiteral("User-2"))}});
        form.runLoad();
        cboBox(&form, 2)->setText("Tablet");
        txtBox(&form, 0)->setText("1");
        chkBox(&form, 0)->setValue(ui::CheckBox::vbChecked);
        chkBox(&form, frmAddReminder::kFirstHourBox)->setValue(ui::CheckBox::vbChecked);
    }
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    frmAddReminder form;
};

TEST_F(AddReminderUnit, WithoutANewIdNothingIsSaved) {
    // When FetchNewDailyID fails, the save stops before the AddReminder write, shows the failure
    // box and still clears the form.
    factory.script->failing << "FetchNewDailyID";
    factory.script->writes["AddReminder"] = true;
    form.cmdSave_Click();
    EXPECT_EQ(factory.script->calls.value("AddReminder"), 0);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, "Daily Reminder was NOT Saved! ");
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(responder.boxes()[0].title, " ERROR");
    EXPECT_EQ(chkBox(&form, 0)->value(), ui::CheckBox::vbUnchecked);  // cleared
}

TEST_F(AddReminderUnit, TheArrayHoldsExactlyTheFortyTwoElements) {
    // AddReminder returns false, so the write is recorded but reported as failed.
    factory.script->writes["AddReminder"] = false;
    form.cmdSave_Click();
    // The array is laid out as user, medication, dosage, schedule, then seven day flags (4–10),
    // twenty-four hour flags (11–34), physician, pharmacy, refill date, DailyID, PillID, UserID
    // and DocID, for 42 elements.
    ASSERT_EQ(factory.script->arrays.size(), 1);
    const pills::FieldArray& sent = factory.script->arrays[0];
    ASSERT_EQ(sent.size(), 42);
    EXPECT_EQ(sent[0], "Ann Lee");
    EXPECT_EQ(sent[1], "Zinc");
    EXPECT_EQ(sent[2], "Tablet");
    EXPECT_EQ(sent[3], "Daily");
    EXPECT_EQ(sent[4], "YES");
    // Elements 5 to 10 are Monday to Saturday; element 11 is 12 AM, and elements 12 to 34 are 1 AM
    // to 11 PM.
    EXPECT_EQ(sent.mid(5, 6), QStringList(6, "NO"));
    EXPECT_EQ(sent[11], "YES");
    EXPECT_EQ(sent.mid(12, 23), QStringList(23, "NO"));
    EXPECT_EQ(sent[35], "");  // no physician was listed
    EXPECT_EQ(sent[36], "Corner");
    // The refill date is sent as month/day/year text without leading zeros.
    EXPECT_EQ(sent[37], "1/2/2027");
    EXPECT_EQ(sent[38], "D-1");
    EXPECT_EQ(sent[39], "M-1");
    EXPECT_EQ(sent[40], "User-2");
    EXPECT_EQ(sent[41], "");
    // Not committed: the failure box, no printout offered.
    EXPECT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, "Daily Reminder was NOT Saved! ");
}

}  // namespace
