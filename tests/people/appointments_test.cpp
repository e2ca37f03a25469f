// The appointment forms, driven as a user drives them over a real database file.
#include "app/people/frmAddAppointment.h"
#include "app/people/frmEditAppts.h"
#include "people.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"

using namespace test::controls;

namespace {

using namespace people;
using test::Row;

// Fixture that seeds two physicians (DR-1 with every detail set, DR-2 with no second address or
// phone and a long phone number) and three users, then drives the forms through their menu
// entries. Tests that save depend on the base FormTest's database and responder, and on its
// today() being fixed, because the literal stored dates in the expectations equal today() plus
// each test's offsets.
class Appointments : public test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Address1 is never set here, yet the expected copies hold "1 Main St", so that value
        // comes from the doctor() helper's defaults.
        Doctor adams = doctor("DR-1", "Dr. Adams", "Dayton");
        adams.clinic = "Mercy";
        adams.address2 = "Suite 4";
        adams.phone1 = "555-0101";
        adams.phone2 = "555-0102";
        Doctor other = doctor("DR-2", "Dr. O'Brien-Łódź", "Troy");
        other.clinic = "Grace";
        other.phone1 = "+1 (555) 010-0199 x12345";  // longer than an appointment's own box took
        ASSERT_TRUE(exec(insertDoctor(adams)));
        ASSERT_TRUE(exec(insertDoctor(other)));
        ASSERT_TRUE(exec(insertUser("Cvn-0", "Olive", "Owner")));
        ASSERT_TRUE(exec(insertUser("User-2", "Ann", "Lee")));
        ASSERT_TRUE(exec(insertUser("User-3", "Bo", "Chen")));
    }
    // Opens the add form the way a user does, through the File menu action; openForm returns
    // nullptr if no form of that name is open.
    frmAddAppointment* openAddForm() {
        menu("mnuFileAddAppointment");
        return openForm<frmAddAppointment>("frmAddAppointment");
    }
    // Same for the edit form, reached from the Utilities menu; the appointments must be in the
    // table before this call for its list to show them.
    frmEditAppts* openEditForm() {
        menu("mnuUtilsUpdateAppointments");
        return openForm<frmEditAppts>("frmEditAppts");
    }
    // Reads the six read-only boxes that copy a physician's details, txtBox 0 to 5 in caption
    // order: clinic, two addresses, city, two telephones. Box 6 is the appointment time and is
    // left out.
    static QStringList copied(AppointmentForm* form) {
        QStringList texts;
        for (int i = 0; i < 6; ++i) texts << txtBox(form, i)->text();
        return texts;
    }
    // Reads the four lists in index order: physician name, user name, user ID, physician ID, so
    // one comparison checks that the names and their keys agree.
    static QStringList selections(AppointmentForm* form) {
        QStringList texts;
        for (int i = 0; i < 4; ++i) texts << cboBox(form, i)->text();
        return texts;
    }
    // Expected copies for DR-1, in the order copied() reads them.
    static const QStringList& adamsDetails() {
        static const QStringList texts = {"Mercy", "1 Main St", "Suite 4", "Dayton", "555-0101", "555-0102"};
        return texts;
    }
    // Expected copies for DR-2; the empty strings are the second address and phone that SetUp
    // leaves unset.
    static const QStringList& otherDetails() {
        static const QStringList texts = {"Grace", "1 Main St", "", "Troy", "+1 (555) 010-0199 x12345", ""};
        return texts;
    }
    // Picks an entry of a list with the keyboard, as a user does.
    static void pick(ui::ComboBox* list, int index) {
        // Tab focus and Up/Down keys mimic keyboard use, which leaves focus in the list; index
        // must be an existing entry, since each loop ends only when listIndex equals it.
        list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        while (list->listIndex() < index) QTest::keyClick(list, Qt::Key_Down);
        while (list->listIndex() > index) QTest::keyClick(list, Qt::Key_Up);
        QApplication::processEvents();
    }
    // Chooses an entry from the opened list, as with the mouse or Alt+Down and Enter.
    static void choose(ui::ComboBox* list, int index) {
        // Commits through the open popup with Return, so the form sees a chosen entry; unlike
        // pick(), this moves focus on to the date box.
        list->setFocus(Qt::MouseFocusReason);
        list->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = list->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Converts today() plus offset days to the form's date type; a negative offset gives a past
    // day, which a save refuses.
    static rt::Date day(int offset) { return rt::Date::fromQDate(today().addDays(offset)); }
};

TEST_F(Appointments, OpensOnTheFirstPhysicianAndTheFirstUser) {
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // At open the first physician and the first user are selected, each with its matching key in
    // the ID list.
    EXPECT_EQ(selections(form), (QStringList{"Dr. Adams", "Olive Owner", "Cvn-0", "DR-1"}));
    EXPECT_EQ(copied(form), adamsDetails());
    EXPECT_EQ(datBox(form)->value(), day(0));
    EXPECT_EQ(txtBox(form, 6)->text(), QString());
    // Focus starts on the user list, not the physician list, although the physician list comes
    // first by index.
    EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 1));
    // No message box may appear at open; on failure the streamed prompts show which one did.
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(txtBox(form, i)->isReadOnly()) << i;
}

TEST_F(Appointments, ChosenAndTypedFromTheFileMenuReachTheFileAsTyped) {
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // Choosing entry 1 switches the copies and the ID list to DR-2.
    choose(cboBox(form, 0), 1);
    EXPECT_EQ(copied(form), otherDetails());
    EXPECT_EQ(cboBox(form, 3)->text(), QStringLiteral("DR-2"));
    EXPECT_EQ(QApplication::focusWidget(), datBox(form));
    // Stepping through the closed list with the keys stays in the list.
    pick(cboBox(form, 1), 2);
    // Keyboard stepping to entry 2 updates the user ID list as well, without leaving the list.
    EXPECT_EQ(cboBox(form, 2)->text(), QStringLiteral("User-3"));
    EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 1));
    EXPECT_EQ(datBox(form)->value(), day(0));
    datBox(form)->setValue(day(10));
    // Typed with spaces at both ends; the stored time must come out trimmed.
    type(txtBox(form, 6), QStringLiteral(" 10:30 AM "));
    const QString notes = kApostrophe + QLatin1Char(' ') + kInjection + QLatin1Char(' ') + kNonLatin;
    // Notes mix the shared apostrophe, injection and non-Latin samples; they must be stored byte
    // for byte, so the save has to bind values and keep Unicode.
    type(rtBox(form), notes);
    // Queues the answer to the "add another" question that follows a successful save.
    responder.answer(ui::vbYes);
    click(form->cmdSave);

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("New Appointment Record Saved! \r\n\r\n"
                                                    "Do you want to add another Appointment record? ")});
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    // The appointment takes the chosen physician's details as copied, the user's full name and ID,
    // and the first generated ID.
    const QList<Row> expected = {{"A-1", "Dr. O'Brien-Łódź", "DR-2", "Grace", "1 Main St", "", "Troy",
                                  "+1 (555) 010-0199 x12345", "", "2026-12-25", "10:30 AM", "Bo Chen", "User-3",
                                  notes}};
    EXPECT_EQ(rows("SELECT ApptID, DocName, DocID, ClinicName, Address1, Address2, City, Phone1, Phone2, "
                   "date(ApptDate), ApptTime, UserName, UserID, Notes FROM tblAppts;"),
              expected);
    // Saving an appointment must not add or change any physician rows.
    EXPECT_EQ(rows("SELECT count(*) FROM tblDocs;"), QList<Row>{{"2"}});

    // Yes: the first physician and user again, empty time and notes, today's date.
    EXPECT_EQ(selections(form), (QStringList{"Dr. Adams", "Olive Owner", "Cvn-0", "DR-1"}));
    EXPECT_EQ(copied(form), adamsDetails());
    EXPECT_EQ(txtBox(form, 6)->text(), QString());
    EXPECT_EQ(rtBox(form)->text(), QString());
    EXPECT_EQ(datBox(form)->value(), day(0));

    // Time is the only field changed, so this save stores the reset form's defaults: DR-1, the
    // first user and today's date.
    type(txtBox(form, 6), QStringLiteral("noon"));
    responder.clear();
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    // Destroys forms queued with deleteLater, so the lookup below can find that No closed the add
    // form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmAddAppointment>("frmAddAppointment"), nullptr);
    // The second save gets the next generated ID.
    EXPECT_EQ(rows("SELECT ApptID, DocID, UserID, date(ApptDate) FROM tblAppts WHERE ApptTime = 'noon';"),
              (QList<Row>{{"A-2", "DR-1", "Cvn-0", "2026-12-15"}}));
}

TEST_F(Appointments, SaveChecksTheDateBeforeTheTime) {
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    struct Case {
        int dayOffset;
        QString time;
        QString message;  // empty: saved
    };
    // Cases run in order on one form: the first three must fail and leave the table empty, and
    // only the last one saves. The second case has a past date and a valid time, so only the date
    // message shows; the first has both faults and shows the date message too, which shows the
    // date is checked first.
    const std::vector<Case> cases = {
        {-1, "", "Appointment Date is earlier than the current date! "},
        {-1, "9:00", "Appointment Date is earlier than the current date! "},
        {0, "   ", "Appointment Time is missing! "},
        {0, "noon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " for day " + std::to_string(c.dayOffset));
        responder.clear();
        datBox(form)->setValue(day(c.dayOffset));
        txtBox(form, 6)->setText(c.time);
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        // Each click must raise exactly one box: an error, or the saved-and-add-another question.
        ASSERT_EQ(responder.boxes().size(), 1u);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(responder.boxes()[0].prompt.startsWith(QStringLiteral("New Appointment Record Saved! ")));
            continue;
        }
        EXPECT_EQ(responder.boxes()[0].prompt, c.message);
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
        // Focus goes to the field at fault: the date box for a past day, otherwise the time box.
        EXPECT_EQ(QApplication::focusWidget(), c.dayOffset < 0 ? static_cast<QWidget*>(datBox(form)) : txtBox(form, 6));
        EXPECT_EQ(rows("SELECT count(*) FROM tblAppts;"), QList<Row>{{"0"}});
    }
    // Only the final case wrote a row.
    EXPECT_EQ(rows("SELECT ApptTime FROM tblAppts;"), QList<Row>{{"noon"}});
}

TEST_F(Appointments, OfTwoPhysiciansWithOneNameThePickedOnesDetailsShow) {
    // Replaces the seeded physicians so that two of them share one name, which tells apart a
    // lookup by position from one by name.
    ASSERT_TRUE(exec("DELETE FROM tblDocs;"));
    Doctor mercy = doctor("DR-1", "Dr. Grey", "Dayton");
    mercy.clinic = "Mercy";
    Doctor grace = doctor("DR-2", "Dr. Grey", "Troy");
    grace.clinic = "Grace";
    ASSERT_TRUE(exec(insertDoctor(mercy) + insertDoctor(grace) + insertDoctor(doctor("DR-3", "Dr. Adams", "Kent"))));
    frmAddAppointment* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // Three entries, two of them the same name; only the position can tell them apart.
    ASSERT_EQ(cboBox(form, 0)->listCount(), 3);
    // At open the first entry's details show with DR-1, not the other physician of the same name.
    EXPECT_EQ(txtBox(form, 0)->text(), "Mercy");  // at open: the first one's, beside its own key
    EXPECT_EQ(cboBox(form, 3)->text(), "DR-1");
    struct Case {
        int entry;
        QString clinic, docId;
    };
    // Ends on entry 0 so that going back to the first physician is checked too; entry 2's clinic
    // is the doctor() helper's default, since none is set for DR-3.
    for (const Case& c : std::vector<Case>{{1, "Grace", "DR-2"}, {2, "Clinic", "DR-3"}, {0, "Mercy", "DR-1"}}) {
        pick(cboBox(form, 0), c.entry);
        EXPECT_EQ(txtBox(form, 0)->text(), c.clinic) << c.entry;
        EXPECT_EQ(cboBox(form, 3)->text(), c.docId) << c.entry;
    }
}

TEST_F(Appointments, EveryFieldIsKnownByItsCaptionAndEveryTextBoxLightsTheTime) {
    frmAddAppointment* add = openAddForm();
    ASSERT_NE(add, nullptr);
    // Inserts a minimal appointment before the edit form opens, so that form has a row in its
    // list.
    ASSERT_TRUE(
        exec("INSERT INTO tblAppts (ApptID, DocID, ApptDate) VALUES ('A-1', 'DR-1', julianday('2026-12-20'));"));
    frmEditAppts* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    // Both forms share the AppointmentForm layout, so the same captions and behaviour are checked
    // on each.
    for (AppointmentForm* form : std::initializer_list<AppointmentForm*>{add, edit}) {
        EXPECT_EQ(labelledBy(cboBox(form, 1)).trimmed(), QStringLiteral("User Name"));
        EXPECT_EQ(labelledBy(cboBox(form, 0)).trimmed(), QStringLiteral("Doctor's Name"));
        const QStringList captions = {"Clinic / Hospital", "Address",   "Address",         "City",
                                      "Telephone",         "Telephone", "Appointment Time"};
        // labelledBy finds each box's caption, so the two address and two telephone boxes share
        // captions by design.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(labelledBy(txtBox(form, i)).trimmed(), captions[i]) << i;
        EXPECT_EQ(labelledBy(datBox(form)).trimmed(), QStringLiteral("Next Appointment Date"));
        EXPECT_EQ(labelledBy(rtBox(form)).trimmed(), QStringLiteral("Notes"));
        for (int i = 0; i < 7; ++i) {
            txtBox(form, i)->setFocus();
            QApplication::processEvents();
            // Whichever text box has focus, the test expects lblData 8 bold and lblData 1 to 6
            // plain.
            EXPECT_TRUE(lblData(form, 8)->bold()) << i;
            for (int k = 1; k <= 6; ++k) EXPECT_FALSE(lblData(form, k)->bold()) << i;
        }
        // Enter in the time box moves focus on to the notes.
        enter(txtBox(form, 6));
        EXPECT_EQ(QApplication::focusWidget(), rtBox(form));
    }
}

TEST_F(Appointments, TabVisitsTheListsTheDateTheTimeAndTheNotes) {
    frmAddAppointment* add = openAddForm();
    ASSERT_NE(add, nullptr);
    // The copied boxes are passed by; the physician list is visited, so that a keyboard can
    // pick a physician.
    EXPECT_EQ(tabWalk(cboBox(add, 1)), (QList<QWidget*>{cboBox(add, 1), cboBox(add, 0), datBox(add), txtBox(add, 6),
                                                        rtBox(add), add->cmdSave, add->cmdClear, add->cmdExit}));
    ASSERT_TRUE(
        exec("INSERT INTO tblAppts (ApptID, DocID, ApptDate) VALUES ('A-1', 'DR-1', julianday('2026-12-20'));"));
    frmEditAppts* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    // The list of appointments is visited too, ahead of the user list; Delete has Alt+D.
    EXPECT_EQ(tabWalk(edit->lvAppts),
              (QList<QWidget*>{edit->lvAppts, cboBox(edit, 1), cboBox(edit, 0), datBox(edit), txtBox(edit, 6),
                               rtBox(edit), edit->cmdSave, edit->cmdClear, edit->cmdExit}));
}

// Runs without a database: the FakePillFactory scripts the data calls and counts them, and the
// ScriptedResponder records each box shown.
TEST(AppointmentIds, AFailedFetchSavesNothing) {
    test::FakePillFactory factory;
    // The ID fetch fails while AddAppt would succeed, so any row written could only come from
    // saving without an ID.
    factory.script->failing << QStringLiteral("FetchNewApptID");
    factory.script->writes[QStringLiteral("AddAppt")] = true;
    ui::ScriptedResponder responder;
    frmAddAppointment form;
    // The form is built directly, so runLoad and cmdSave_Click stand in for the menu and the
    // button click.
    form.runLoad();
    // Today's default date and a non-empty time pass both checks, so the save reaches the ID
    // fetch.
    txtBox(&form, 6)->setText(QStringLiteral("9:00"));
    form.cmdSave_Click();
    // An ID fetch that fails must stop the save before AddAppt is called.
    EXPECT_EQ(factory.script->calls.value(QStringLiteral("AddAppt")), 0);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Appointment Record was NOT Saved! "));
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral(" ERROR"));
}

// ---- frmEditAppts ----

class AppointmentUpdates : public Appointments {
protected:
    // Adds two stored appointments and then opens the edit form, so its list and lists are filled
    // from these rows.
    void SetUp() override {
        Appointments::SetUp();
        // with the second physician, whose record has changed since; A-2: yesterday's,
        // with a physician who is gone.
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO tblAppts (ApptID, DocName, ClinicName, Address1, Address2, DocID, City, Phone1, Phone2, "
            "ApptDate, ApptTime, UserName, UserID, Notes) VALUES "
            "('A-1', 'Dr. O''Brien-Łódź', 'Old Clinic', '5 Old Rd', 'Rear', 'DR-2', 'Oldtown', '555-0001', '555-0002', "
            "julianday('2026-12-18'), '9:00', 'Bo Chen', 'User-3', 'Bring the list'),"
            "('A-2', 'Dr. Gone', 'Gone Clinic', '', '', 'DR-9', 'Nowhere', '', '', "
            "julianday('2026-12-14'), '8:00', 'Ann Lee', 'User-2', '');")));
        // Opened after the inserts so the list holds both rows; test 442 closes and reopens it
        // through this member.
        form = openEditForm();
        ASSERT_NE(form, nullptr);
    }
    QList<Row> appointmentRows() {
        // Orders by the table's ID column, so A-1 (inserted first) is always index 0.
        return rows(
            QStringLiteral("SELECT ApptID, DocName, DocID, ClinicName, Address1, Address2, City, Phone1, "
                           "Phone2, date(ApptDate), ApptTime, UserName, UserID, Notes FROM tblAppts ORDER BY ID;"));
    }
    frmEditAppts* form = nullptr;
};

TEST_F(AppointmentUpdates, OpensWithTheListAndEmptyFields) {
    ASSERT_EQ(form->lvAppts->itemCount(), 2);
    // Thirteen columns; the test checks column 4's title and reads subItem 2 as the date and 12 as
    // the user ID.
    ASSERT_EQ(form->lvAppts->columnCount(), 13);
    EXPECT_EQ(form->lvAppts->columnTitle(4), QStringLiteral("Clinic / Hospital"));
    const ui::ListItem* first = form->lvAppts->item(rowOf(form->lvAppts, "A-1"));
    // Dates show in the default locale's short form; test 442 covers a locale where that form has
    // words.
    EXPECT_EQ(first->subItem(2), QStringLiteral("12/18/2026"));
    EXPECT_EQ(first->subItem(12), QStringLiteral("User-3"));
    // Nothing is selected at open, though the physician list holds both physicians and the user
    // list all three users.
    EXPECT_EQ(selections(form), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cboBox(form, 0)->listCount(), 2);
    EXPECT_EQ(cboBox(form, 1)->listCount(), 3);
    EXPECT_EQ(copied(form), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(datBox(form)->value(), day(0));
    EXPECT_EQ(QApplication::focusWidget(), cboBox(form, 1));
}

TEST_F(AppointmentUpdates, ARowClickShowsTheAppointmentAsStored) {
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-1"));
    EXPECT_EQ(selections(form), (QStringList{"Dr. O'Brien-Łódź", "Bo Chen", "User-3", "DR-2"}));
    EXPECT_EQ(copied(form), (QStringList{"Old Clinic", "5 Old Rd", "Rear", "Oldtown", "555-0001", "555-0002"}));
    // A-1 is stored three days after today().
    EXPECT_EQ(datBox(form)->value(), day(3));
    EXPECT_EQ(txtBox(form, 6)->text(), QStringLiteral("9:00"));
    EXPECT_EQ(rtBox(form)->text(), QStringLiteral("Bring the list"));
    EXPECT_EQ(form->lblID->caption(), QStringLiteral("A-1"));
    // lblID holds the selected appointment's ID but stays hidden.
    EXPECT_FALSE(form->lblID->isVisible());

    // A physician who is gone is chosen in neither list, the stored name standing in their
    // place, and nothing of the row before stays; a past date is refused.
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-2"));
    // DR-9 has no tblDocs row, so both physician lists show no selection and the stored name shows
    // only as placeholder text.
    EXPECT_EQ(cboBox(form, 0)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 3)->listIndex(), -1);
    EXPECT_EQ(cboBox(form, 0)->placeholderText(), QStringLiteral("Dr. Gone"));
    EXPECT_EQ(cboBox(form, 1)->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("Gone Clinic"));
    EXPECT_EQ(datBox(form)->value(), day(-1));
    // Snapshot of the table before the save that must be refused.
    const QList<Row> before = appointmentRows();
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Appointment Date is earlier than the current date! ")});
    EXPECT_EQ(appointmentRows(), before);
}

TEST_F(AppointmentUpdates, ChangedFromTheUtilitiesMenuReachTheFileAsTyped) {
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-1"));
    pick(cboBox(form, 0), 0);
    // Picking a physician shows their current details, and the ID list follows the name list.
    EXPECT_EQ(copied(form), adamsDetails());  // the physician's present details, shown only
    EXPECT_EQ(cboBox(form, 3)->text(), QStringLiteral("DR-1"));
    pick(cboBox(form, 1), 1);
    EXPECT_EQ(cboBox(form, 2)->text(), QStringLiteral("User-2"));
    datBox(form)->setValue(day(1));
    // The apostrophe in the time must reach the file unchanged.
    type(txtBox(form, 6), QStringLiteral("11:15'ish"));
    const QString notes = kInjection + QLatin1Char(' ') + kNonLatin;
    type(rtBox(form), notes);
    responder.answer(ui::vbYes);
    click(form->cmdSave);

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Appointment Record Updated! \r\n\r\n"
                                                    "Do you want to update another Appointment record? ")});
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    const QList<Row> rowsNow = appointmentRows();
    ASSERT_EQ(rowsNow.size(), 2);
    // The clinic, addresses, city and telephones stay those it was saved with.
    EXPECT_EQ(rowsNow[0], (Row{"A-1", "Dr. Adams", "DR-1", "Old Clinic", "5 Old Rd", "Rear", "Oldtown", "555-0001",
                               "555-0002", "2026-12-16", "11:15'ish", "Ann Lee", "User-2", notes}));
    // The other appointment is left unchanged.
    EXPECT_EQ(rowsNow[1][0], QStringLiteral("A-2"));
    EXPECT_EQ(rowsNow[1][10], QStringLiteral("8:00"));

    // Yes: everything filled again, nothing selected.
    EXPECT_EQ(form->lvAppts->item(rowOf(form->lvAppts, "A-1"))->subItem(1), QStringLiteral("Dr. Adams"));
    EXPECT_EQ(selections(form), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cboBox(form, 0)->listCount(), 2);
    EXPECT_EQ(cboBox(form, 2)->listCount(), 3);
    EXPECT_EQ(form->lblID->caption(), QString());
    EXPECT_EQ(txtBox(form, 6)->text(), QString());
    EXPECT_EQ(datBox(form)->value(), day(0));

    // A later row click shows what was stored.
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-1"));
    EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("Old Clinic"));
    EXPECT_EQ(rtBox(form)->text(), notes);
}

TEST_F(AppointmentUpdates, SaveAndDeleteWithoutASelectedAppointmentChangeNothing) {
    const QList<Row> before = appointmentRows();
    // Runs twice: once with nothing ever selected, once after a row click that Clear undoes; both
    // must refuse Save and Delete the same way.
    for (bool clickedThenCleared : {false, true}) {
        // Clears earlier boxes so each pass checks only its own two prompts.
        responder.clear();
        if (clickedThenCleared) {
            clickRow(form->lvAppts, 0);
            click(form->cmdClear);
            EXPECT_EQ(selections(form), (QStringList{"", "", "", ""}));
        }
        txtBox(form, 6)->setText(QStringLiteral("10:00"));
        click(form->cmdSave);
        click(form->cmdDelete);
        EXPECT_EQ(prompts(), (QStringList{"No record selected! ", "No record selected! "}));
        for (const ui::ShownBox& box : responder.boxes()) EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
    }
    EXPECT_EQ(appointmentRows(), before);
}

TEST_F(AppointmentUpdates, NoToTheDeleteQuestionKeepsTheAppointment) {
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-2"));
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    // Delete asks first and then reports that nothing was deleted; No must leave both the table
    // and the list unchanged.
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_TRUE(responder.boxes()[0].prompt.startsWith(QStringLiteral("Delete this Appointment Record?")));
    EXPECT_EQ(responder.boxes()[1].prompt, QStringLiteral("Appointment Record was NOT Deleted! "));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(rows("SELECT count(*) FROM tblAppts;"), QList<Row>{{"2"}});
    EXPECT_EQ(form->lvAppts->itemCount(), 2);
    // Even after No the form is cleared, so a further Save or Delete finds nothing selected.
    EXPECT_EQ(txtBox(form, 0)->text(), QString());
    EXPECT_EQ(form->lblID->caption(), QString());
}

TEST_F(AppointmentUpdates, PhysicianListsStayInStepAcrossRefills) {
    // Physicians added and removed elsewhere between refills.
    const std::vector<QString> elsewhere = {
        insertDoctor(doctor("DR-3", "Dr. Baker", "Kent")) + "DELETE FROM tblDocs WHERE DocID = 'DR-1';",
        insertDoctor(doctor("DR-4", "Dr. Adams", "Lima")),
    };
    // Counts completed passes; the check below expects both changes to have been processed.
    int deleted = 0;
    for (const QString& change : elsewhere) {
        ASSERT_TRUE(exec(change));
        const int row = rowOf(form->lvAppts, "A-1");
        // Leaves the loop if A-1 is gone from the list; the count check then fails.
        if (row < 0) break;
        clickRow(form->lvAppts, row);
        responder.clear();
        responder.answer(ui::vbYes);
        // Saving with Yes refills the lists, which must then pick up the changes made elsewhere.
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u) << prompts().join('|').toStdString();
        const QList<Row> docs = rows("SELECT DocName, DocID FROM tblDocs;");
        // Both physician lists must hold as many entries as tblDocs.
        ASSERT_EQ(cboBox(form, 0)->listCount(), docs.size());
        ASSERT_EQ(cboBox(form, 3)->listCount(), docs.size());
        QMap<QString, QString> nameOf;
        for (const Row& doc : docs) nameOf[doc[1]] = doc[0];
        // Entry k in the name list must sit beside the ID whose tblDocs name it shows, so the two
        // lists stay in the same order.
        for (int k = 0; k < docs.size(); ++k) {
            pick(cboBox(form, 0), k);
            EXPECT_EQ(cboBox(form, 3)->listIndex(), k);
            EXPECT_EQ(nameOf.value(cboBox(form, 3)->text()), cboBox(form, 0)->text()) << k;
        }
        ++deleted;
    }
    EXPECT_EQ(deleted, 2);

    // A delete answered Yes refills in the same way.
    clickRow(form->lvAppts, rowOf(form->lvAppts, "A-2"));
    responder.clear();
    responder.answer(ui::vbYes);
    // Two Yes answers: one confirms the delete, the other asks to delete another.
    responder.answer(ui::vbYes);
    click(form->cmdDelete);
    EXPECT_EQ(responder.boxes().back().prompt, QStringLiteral("Appointment Record Deleted! \r\n\r\n"
                                                              "Do you want to delete another Appointment record? "));
    EXPECT_EQ(form->lvAppts->itemCount(), 1);
    // Three physicians remain after the changes: DR-2, DR-3 and DR-4.
    EXPECT_EQ(cboBox(form, 0)->listCount(), 3);
    EXPECT_EQ(cboBox(form, 3)->listCount(), 3);
    EXPECT_EQ(cboBox(form, 1)->listCount(), 3);
    EXPECT_EQ(cboBox(form, 2)->listCount(), 3);
}

}  // namespace

namespace {

TEST_F(AppointmentUpdates, ARowClickReadsTheDateBackWhereTheShortDateHasWords) {
    // Puts the default locale back when the test ends, even if an ASSERT returns early.
    struct LocaleBack {
        QLocale saved;
        ~LocaleBack() { QLocale::setDefault(saved); }
    } back;
    QLocale::setDefault(QLocale::c());  // "18 Dec 2026"
    // Closes and reopens the form so the list is refilled under the new locale's date format.
    click(form->cmdExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = openEditForm();
    ASSERT_NE(form, nullptr);
    const int row = rowOf(form->lvAppts, "A-1");
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->lvAppts->item(row)->subItem(2), QStringLiteral("18 Dec 2026"));
    clickRow(form->lvAppts, row);
    // The date shown in words must parse back to the same day as stored.
    EXPECT_EQ(datBox(form)->value(), day(3));
    // Saved unchanged, the appointment keeps its day.
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    // Saving without changes leaves the stored day as it was.
    EXPECT_EQ(rows("SELECT date(ApptDate) FROM tblAppts WHERE ApptID = 'A-1';"), QList<Row>{{"2026-12-18"}});
}

}  // namespace
