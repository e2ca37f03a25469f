// The physician forms, driven as a user drives them over a real database file.
#include "app/people/frmAddDoc.h"
#include "app/people/frmEditDoc.h"
#include "people.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"

using namespace test::controls;

namespace {

using namespace people;
using test::Row;

// Fixture for the physician form tests. The helpers called here without qualification (menu,
// openForm, type, click, rows, exec, responder) come from FormTest or test::controls and work
// against a real database file.
class Physicians : public test::FormTest {
protected:
    // Opens the add form through its File menu entry, as a user would, then finds it by object
    // name. The lookup gives nullptr when no such form is open, which the close check further down
    // relies on.
    frmAddDoc* openAddForm() {
        menu("mnuFileAddDoctor");
        return openForm<frmAddDoc>("frmAddDoc");
    }
    // Opens the edit form the same way through the Utilities menu. Each test that calls this puts
    // at least one physician into tblDocs first, so the list has a row to click.
    frmEditDoc* openEditForm() {
        menu("mnuUtilsEditPhysicianRecords");
        return openForm<frmEditDoc>("frmEditDoc");
    }
    // The five required boxes filled; the others left as they are.
    void fillRequired(PhysicianForm* form, const QString& name) {
        // The captions test maps the boxes: 0 is name, 1 clinic, 2 first address line, 4 city and
        // 5 state. Box 3, the second address line, is optional, so skipping it still passes every
        // check.
        type(txtBox(form, 0), name);
        type(txtBox(form, 1), QStringLiteral("General Hospital"));
        type(txtBox(form, 2), QStringLiteral("1 Main St"));
        type(txtBox(form, 4), QStringLiteral("Springfield"));
        type(txtBox(form, 5), QStringLiteral("IL"));
    }
    // Reads all twelve columns in ID order, so a comparison fails on wrong row order as well as on
    // wrong content.
    QList<Row> doctorRows() {
        return rows(
            QStringLiteral("SELECT DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, Phone1, "
                           "Phone2, Email, Notes FROM tblDocs ORDER BY ID;"));
    }
};

// Covers the whole add path: focus at open, typing into every box, the saved row, and both answers
// to the add-another question.
TEST_F(Physicians, TypedFromTheFileMenuReachTheFileAsTyped) {
    frmAddDoc* form = openAddForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane  -  7.0.2"));
    // Focus starts on the name box, so a user's first keystroke lands there.
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 0));

    // One text for each of boxes 0 to 9. The padded name, mixed-case province, postal code and
    // e-mail, and the empty second phone each show one save rule: trim, upper-case, lower-case, or
    // keep empty.
    const QStringList typed = {
        QStringLiteral("  Dr. Siobhán ") + kApostrophe + QStringLiteral(" "),
        kInjection,
        QStringLiteral("12 Rue de l'Église"),
        QStringLiteral("Łódź 東京"),
        QStringLiteral("Zürich"),
        QStringLiteral("île-de-france"),
        QStringLiteral("k1a 0b1"),
        QStringLiteral("555-0100"),
        QString(),
        QStringLiteral("Siobhan.OBrien@Example.IE"),
    };
    for (int i = 0; i < 10; ++i) type(txtBox(form, i), typed[i]);
    type(rtBox(form), QStringLiteral("Don't book Mondays; ") + kNonLatin);
    // Queues Yes for the add-another question that follows a good save.
    responder.answer(ui::vbYes);
    click(form->cmdSave);

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("New Physician Record Saved! \r\n\r\n"
                                                    "Do you want to add another Physician record? ")});
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    // DR-1 because tblDocs starts empty. Outer spaces are trimmed from the name, state and postal
    // code are upper-cased and the e-mail lower-cased. The apostrophes and the injection text are
    // stored character for character.
    const QList<Row> expected = {{"DR-1", "Dr. Siobhán O'Brien", kInjection, "12 Rue de l'Église", "Łódź 東京",
                                  "Zürich", "ÎLE-DE-FRANCE", "K1A 0B1", "555-0100", "", "siobhan.obrien@example.ie",
                                  "Don't book Mondays; " + kNonLatin}};
    EXPECT_EQ(doctorRows(), expected);
    // The injection text saved as a clinic name did not run as SQL, since tblDocs still exists.
    EXPECT_EQ(rows("SELECT count(*) FROM sqlite_master WHERE name = 'tblDocs';"), QList<Row>{{"1"}});

    // Yes leaves the form open and empty for the next physician.
    ASSERT_EQ(openForm<frmAddDoc>("frmAddDoc"), form);
    // All ten boxes are blank again; the index is streamed so a failure names the box.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(txtBox(form, i)->text(), QString()) << i;
    EXPECT_EQ(rtBox(form)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 0));

    // No closes it.
    fillRequired(form, QStringLiteral("Dr. Two"));
    // Starts a fresh record of boxes and answers, so this second save is checked on its own.
    responder.clear();
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    // Runs pending deferred deletions so the form closed by No is destroyed before the lookup
    // below. Without this the lookup could still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm<frmAddDoc>("frmAddDoc"), nullptr);
    // Only the second record has this name, and it gets DR-2, one above DR-1.
    EXPECT_EQ(rows("SELECT DocID, DocName FROM tblDocs WHERE DocName = 'Dr. Two';"), (QList<Row>{{"DR-2", "Dr. Two"}}));
}

// The checks run in field order: name, clinic, address, city, state.
TEST_F(Physicians, SaveShowsOnlyTheFirstFailingCheckAndWritesNothing) {
    frmAddDoc* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // Each case gives the texts for boxes 0 to 5, the one message expected, and the box expected
    // to hold focus afterwards.
    struct Case {
        QStringList values;  // boxes 0 to 5
        QString message;
        int focus;
    };
    // Text made only of spaces counts as missing. Only the first failing field is reported: in the
    // third case the clinic is " " and address, city and state are empty, yet only the clinic
    // message appears. "Suite 2" in box 3 does not stand in for the address.
    const std::vector<Case> cases = {
        {{"", "", "", "", "", ""}, "Doctor's Name is missing! ", 0},
        {{"   ", "Clinic", "1 Main St", "", "Town", "IL"}, "Doctor's Name is missing! ", 0},
        {{"Dr. A", " ", "", "", "", ""}, "Clinic / Hospital Name is missing! ", 1},
        {{"Dr. A", "Clinic", "", "Suite 2", "Town", "IL"}, "Address is missing! ", 2},
        {{"Dr. A", "Clinic", "1 Main St", "", "  ", "IL"}, "City Name is missing! ", 4},
        {{"Dr. A", "Clinic", "1 Main St", "", "Town", "   "}, "State/Province is missing! ", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " for " + c.values.join('|').toStdString());
        responder.clear();
        // Texts are set directly. Boxes 6 to 9 stay empty because no save has succeeded.
        for (int i = 0; i < 6; ++i) txtBox(form, i)->setText(c.values[i]);
        // Focus is parked on the e-mail box, so the focus check below can only pass if the failed
        // check moved focus to the offending box.
        txtBox(form, 9)->setFocus();
        click(form->cmdSave);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt, c.message);
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
        EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
        EXPECT_EQ(QApplication::focusWidget(), txtBox(form, c.focus));
    }
    // None of the six failed saves wrote a row.
    EXPECT_EQ(rows("SELECT count(*) FROM tblDocs;"), QList<Row>{{"0"}});
}

TEST_F(Physicians, NewIdIsOneAboveTheHighestNumberGivenOut) {
    frmAddDoc* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // Fills the required boxes and saves with Yes, so the form stays open. Returns the DocID of
    // the one row with that name, or text such as "0 rows" so a missing or duplicated row shows in
    // the failure.
    auto save = [&](const QString& name) {
        fillRequired(form, name);
        responder.answer(ui::vbYes);
        click(form->cmdSave);
        const QList<Row> found = rows("SELECT DocID FROM tblDocs WHERE DocName = " + test::sqlText(name) + ";");
        return found.size() == 1 ? found[0][0] : QStringLiteral("%1 rows").arg(found.size());
    };
    EXPECT_EQ(save(QStringLiteral("Dr. First")), QStringLiteral("DR-1"));
    // Adds a row straight into the file with ID 11 and DocID DR-11, leaving a gap. Numbering by
    // row count would give DR-3 next. The expected DR-12 shows the next number follows the highest
    // one.
    ASSERT_TRUE(exec("INSERT INTO tblDocs (ID, DocID, DocName) VALUES (11, 'DR-11', 'Dr. Eleven');"));
    EXPECT_EQ(save(QStringLiteral("Dr. Twelve")), QStringLiteral("DR-12"));
    // The number is the highest the table has given out: a deleted last one is not issued again.
    ASSERT_TRUE(exec("DELETE FROM tblDocs WHERE DocID = 'DR-12';"));
    // After the delete the highest row left is DR-11, so taking the maximum over current rows
    // would give DR-12 again. The expected DR-13 rules that out.
    EXPECT_EQ(save(QStringLiteral("Dr. Again")), QStringLiteral("DR-13"));
}

TEST_F(Physicians, EnterWalksTheBoxesToTheNotesPastTheEmailBox) {
    frmAddDoc* form = openAddForm();
    ASSERT_NE(form, nullptr);
    // Enter in boxes 0 to 7 moves focus one box forward.
    for (int i = 0; i < 8; ++i) {
        enter(txtBox(form, i));
        EXPECT_EQ(QApplication::focusWidget(), txtBox(form, i + 1)) << "from box " << i;
    }
    // From box 8, the second telephone, Enter skips the e-mail box and goes to the notes.
    enter(txtBox(form, 8));
    EXPECT_EQ(QApplication::focusWidget(), rtBox(form));
    // Enter in the e-mail box leaves focus where it is.
    enter(txtBox(form, 9));
    EXPECT_EQ(QApplication::focusWidget(), txtBox(form, 9));
    // The e-mail box lights no label; the others light their own.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lblData(form, i)->bold(), false) << i;
    txtBox(form, 3)->setFocus();
    // Lets the focus-in handling run before the label is read.
    QApplication::processEvents();
    EXPECT_TRUE(lblData(form, 3)->bold());
    // The lit label is bold and pure blue.
    EXPECT_EQ(lblData(form, 3)->foreColor(), QColor(0, 0, 255));
}

TEST_F(Physicians, TabVisitsTheFieldsInTheirOrder) {
    frmAddDoc* add = openAddForm();
    ASSERT_NE(add, nullptr);
    QList<QWidget*> expected;
    for (int i = 0; i < 10; ++i) expected << txtBox(add, i);
    // After the ten boxes and the notes, Tab reaches Save, Clear and Exit in that order.
    expected << rtBox(add) << add->cmdSave << add->cmdClear << add->cmdExit;
    EXPECT_EQ(tabWalk(txtBox(add, 0)), expected);

    // The edit form needs at least one physician to list. It is inserted directly into the file.
    ASSERT_TRUE(exec(insertDoctor(doctor("DR-1", "Dr. A", "T"))));
    frmEditDoc* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    // On the edit form the order starts at the list and covers boxes 0 to 8 and the notes. It then
    // goes Save, Clear, Exit, Delete, and reaches the e-mail box last.
    expected = {edit->lvDocs};
    for (int i = 0; i < 9; ++i) expected << txtBox(edit, i);
    expected << rtBox(edit) << edit->cmdSave << edit->cmdClear << edit->cmdExit << edit->cmdDelete << txtBox(edit, 9);
    EXPECT_EQ(tabWalk(edit->lvDocs), expected);
}

TEST_F(Physicians, EveryFieldIsKnownByItsCaption) {
    frmAddDoc* add = openAddForm();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(exec(insertDoctor(doctor("DR-1", "Dr. A", "T"))));
    frmEditDoc* edit = openEditForm();
    ASSERT_NE(edit, nullptr);
    // Indexed by box. Both address boxes share "Address" and both phone boxes share "Telephone".
    // Texts are trimmed because the caption itself has a leading space, as the last check in the
    // loop shows.
    const QStringList captions = {"Doctor's Name",    "Clinic / Hospital", "Address",   "Address",   "City",
                                  "State / Province", "Postal (ZIP) Code", "Telephone", "Telephone", "Email Address"};
    // Both forms are checked through the PhysicianForm base, so add and edit must agree on every
    // caption.
    for (PhysicianForm* form : std::initializer_list<PhysicianForm*>{add, edit}) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(labelledBy(txtBox(form, i)).trimmed(), captions[i]) << i;
        EXPECT_EQ(labelledBy(rtBox(form)).trimmed(), QStringLiteral("Notes"));
        EXPECT_EQ(lblData(form, 0)->caption(), QStringLiteral(" Doctor's Name"));
    }
}

// Runs without FormTest and without a database file. The fake factory's script decides per named
// call whether it fails, what a write returns, and counts the calls.
TEST(PhysicianIds, AFailedFetchSavesNothing) {
    test::FakePillFactory factory;
    // The id fetch fails while AddDoctor is set to succeed, so a write that never happens can only
    // come from the failed fetch.
    factory.script->failing << QStringLiteral("FetchNewDocID");
    factory.script->writes[QStringLiteral("AddDoctor")] = true;
    ui::ScriptedResponder responder;
    frmAddDoc form;
    // Runs the load step directly instead of opening the form from a menu.
    form.runLoad();
    const QStringList values = {"Dr. A", "Clinic", "1 Main St", "", "Town", "IL"};
    for (int i = 0; i < 6; ++i) txtBox(&form, i)->setText(values[i]);
    form.cmdSave_Click();
    // AddDoctor was never called: the failed fetch stopped the save before any write.
    EXPECT_EQ(factory.script->calls.value(QStringLiteral("AddDoctor")), 0);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Physician Record was NOT Saved! "));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly | ui::vbCritical);
    // The title is " ERROR" with a leading space, unlike the title used for the check boxes.
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral(" ERROR"));
}

// ---- frmEditDoc ----

class PhysicianUpdates : public Physicians {
protected:
    // Adds two physicians and their copies before the edit form opens, so the list shows both.
    void SetUp() override {
        Physicians::SetUp();
        // Two physicians share the name "Dr. Grey". DR-1 has every field; DR-2 has several empty.
        // An update that matched by name would change both.
        ASSERT_TRUE(exec(insertDoctor({"DR-1", "Dr. Grey", "Mercy", "1 Oak St", "Suite 4", "Dayton", "OH", "45402",
                                       "555-0101", "555-0102", "grey@mercy.org", "Mornings only"})));
        ASSERT_TRUE(
            exec(insertDoctor({"DR-2", "Dr. Grey", "Grace", "9 Elm St", "", "Troy", "OH", "", "", "", "", ""})));
        // Copies of both physicians' names in a medication, a schedule and an appointment each.
        for (const char* id : {"DR-1", "DR-2"}) {
            // For "DR-1", mid(3) is "1", giving ids M-1, D-1 and A-1. Each table gets one row per
            // physician holding the old name, and each appointment has ClinicName "Old".
            const QString doc = QString::fromLatin1(id);
            ASSERT_TRUE(
                exec(QStringLiteral("INSERT INTO tblPills (PillID, DocID, Doctor) VALUES ('M-%1', '%2', 'Dr. Grey');"
                                    "INSERT INTO tblDaily (DailyID, DocID, DocName) VALUES ('D-%1', '%2', 'Dr. Grey');"
                                    "INSERT INTO tblAppts (ApptID, DocID, DocName, ClinicName) VALUES ('A-%1', '%2', "
                                    "'Dr. Grey', 'Old');")
                         .arg(doc.mid(3), doc)));
        }
        form = openEditForm();
        ASSERT_NE(form, nullptr);
    }
    // Set by SetUp. Tests run only after its non-null assertion passes.
    frmEditDoc* form = nullptr;
};

TEST_F(PhysicianUpdates, ListShowsEveryPhysicianAndARowClickFillsTheFields) {
    EXPECT_TRUE(form->lvDocs->hasFocus());
    // Twelve columns. Column 6, the state, has the title "ST/PROV" and is centered.
    ASSERT_EQ(form->lvDocs->columnCount(), 12);
    EXPECT_EQ(form->lvDocs->columnTitle(6), QStringLiteral("ST/PROV"));
    EXPECT_EQ(form->lvDocs->columnAlignment(6), ui::vbCenter);
    ASSERT_EQ(form->lvDocs->itemCount(), 2);
    // lblID holds the chosen physician's key but stays hidden, both before and after a click.
    EXPECT_FALSE(form->lblID->isVisible());

    // Finds the row showing DR-1, so the test does not depend on list order.
    clickRow(form->lvDocs, rowOf(form->lvDocs, "DR-1"));
    const QStringList expected = {"Dr. Grey", "Mercy", "1 Oak St", "Suite 4",  "Dayton",
                                  "OH",       "45402", "555-0101", "555-0102", "grey@mercy.org"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(txtBox(form, i)->text(), expected[i]) << i;
    EXPECT_EQ(rtBox(form)->text(), QStringLiteral("Mornings only"));
    EXPECT_EQ(form->lblID->caption(), QStringLiteral("DR-1"));
    EXPECT_FALSE(form->lblID->isVisible());

    // Another row replaces all of it, empty columns included.
    clickRow(form->lvDocs, rowOf(form->lvDocs, "DR-2"));
    EXPECT_EQ(txtBox(form, 1)->text(), QStringLiteral("Grace"));
    // DR-2's empty columns replace DR-1's "Suite 4", e-mail and notes, rather than leaving them in
    // place.
    EXPECT_EQ(txtBox(form, 3)->text(), QString());
    EXPECT_EQ(txtBox(form, 9)->text(), QString());
    EXPECT_EQ(rtBox(form)->text(), QString());
}

TEST_F(PhysicianUpdates, ANewNameReachesTheCopiesOfThatPhysicianOnly) {
    clickRow(form->lvDocs, rowOf(form->lvDocs, "DR-1"));
    type(txtBox(form, 0), QStringLiteral("Dr. Grey-") + kApostrophe);
    type(txtBox(form, 1), kInjection);
    // "ñy" is stored as "ÑY": upper-casing the state reaches letters beyond ASCII.
    type(txtBox(form, 5), QStringLiteral("ñy"));
    // The e-mail is lower-cased on update just as on add.
    type(txtBox(form, 9), QStringLiteral("Grey@Mercy.ORG"));
    type(rtBox(form), kNonLatin);
    responder.answer(ui::vbYes);
    click(form->cmdSave);

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Physician Record Updated! \r\n\r\n"
                                                    "Do you want to edit another Physician record? ")});
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
    const QString renamed = QStringLiteral("Dr. Grey-O'Brien");
    // DR-1 changes in every typed field, while Address2 keeps "Suite 4" because it was not typed.
    // DR-2, under the same old name, is untouched.
    EXPECT_EQ(rows("SELECT DocID, DocName, ClinicName, State, Email, Notes, Address2 FROM tblDocs ORDER BY ID;"),
              (QList<Row>{{"DR-1", renamed, kInjection, "ÑY", "grey@mercy.org", kNonLatin, "Suite 4"},
                          {"DR-2", "Dr. Grey", "Grace", "OH", "", "", ""}}));
    // Both rows in each table started as "Dr. Grey". Only DR-1's copy is renamed, so the copies
    // are matched by DocID, not by name.
    for (const char* query :
         {"SELECT DocID, Doctor FROM tblPills ORDER BY ID;", "SELECT DocID, DocName FROM tblDaily ORDER BY ID;",
          "SELECT DocID, DocName FROM tblAppts ORDER BY ID;"})
        EXPECT_EQ(rows(QString::fromLatin1(query)), (QList<Row>{{"DR-1", renamed}, {"DR-2", "Dr. Grey"}})) << query;
    // Nothing but the name reaches an appointment.
    EXPECT_EQ(rows("SELECT DISTINCT ClinicName FROM tblAppts;"), QList<Row>{{"Old"}});

    // Yes refills the list with the new name and clears the fields and the selection.
    ASSERT_EQ(form->lvDocs->itemCount(), 2);
    // Sub-item 1 is the name column of the refilled list.
    EXPECT_EQ(form->lvDocs->item(rowOf(form->lvDocs, "DR-1"))->subItem(1), renamed);
    EXPECT_EQ(txtBox(form, 0)->text(), QString());
    EXPECT_EQ(form->lblID->caption(), QString());
    // Focus returns to the list, ready to pick the next physician.
    EXPECT_TRUE(form->lvDocs->hasFocus());
}

TEST_F(PhysicianUpdates, SaveAndDeleteWithoutASelectedPhysicianChangeNothing) {
    const QList<Row> before = doctorRows();
    // Typed into the fields with no row clicked, and after Clear with a row still highlighted.
    for (bool clickedThenCleared : {false, true}) {
        responder.clear();
        if (clickedThenCleared) {
            clickRow(form->lvDocs, 0);
            click(form->cmdClear);
            // A row is still highlighted, yet both buttons refuse below: after Clear, a
            // highlighted row does not count as a chosen physician.
            EXPECT_NE(form->lvDocs->selectedItem(), nullptr);
        }
        fillRequired(form, QStringLiteral("Dr. Nobody"));
        click(form->cmdSave);
        click(form->cmdDelete);
        // One "No record selected!" box for each of the two clicks.
        EXPECT_EQ(prompts(), (QStringList{"No record selected! ", "No record selected! "}));
        for (const ui::ShownBox& box : responder.boxes()) EXPECT_EQ(box.buttons, ui::vbOKOnly | ui::vbCritical);
        // The refusal keeps the typed fields.
        EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("Dr. Nobody"));
    }
    // No physician row changed in either round.
    EXPECT_EQ(doctorRows(), before);
}

TEST_F(PhysicianUpdates, NoToTheDeleteQuestionKeepsThePhysician) {
    clickRow(form->lvDocs, rowOf(form->lvDocs, "DR-2"));
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    // Two boxes: the delete question, then the not-deleted notice.
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_TRUE(responder.boxes()[0].prompt.startsWith(QStringLiteral("Delete this Physician Record?")));
    EXPECT_EQ(responder.boxes()[1].prompt, QStringLiteral("Physician Record was NOT Deleted! "));
    EXPECT_EQ(responder.boxes()[1].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[1].title, QStringLiteral("Corvane"));
    EXPECT_EQ(rows("SELECT count(*) FROM tblDocs;"), QList<Row>{{"2"}});
    EXPECT_EQ(form->lvDocs->itemCount(), 2);
    // Even when kept, the record's fields and hidden key are cleared, so a second click is needed.
    EXPECT_EQ(txtBox(form, 0)->text(), QString());
    EXPECT_EQ(form->lblID->caption(), QString());

    // Yes twice: the physician goes, its copies stay, the list is filled again.
    clickRow(form->lvDocs, rowOf(form->lvDocs, "DR-2"));
    responder.clear();
    // The first Yes answers the delete question; the second answers delete-another.
    responder.answer(ui::vbYes);
    responder.answer(ui::vbYes);
    click(form->cmdDelete);
    EXPECT_EQ(responder.boxes().back().prompt, QStringLiteral("Physician Record Deleted! \r\n\r\n"
                                                              "Do you want to delete another Physician record? "));
    EXPECT_EQ(responder.boxes().back().title, QStringLiteral("Record Removed Successfully"));
    EXPECT_EQ(rows("SELECT DocID FROM tblDocs;"), QList<Row>{{"DR-1"}});
    // The deleted physician's appointment is still there, under DR-2.
    EXPECT_EQ(rows("SELECT count(*) FROM tblAppts WHERE DocID = 'DR-2';"), QList<Row>{{"1"}});
    ASSERT_EQ(form->lvDocs->itemCount(), 1);
    // key() of the only item left is its DocID.
    EXPECT_EQ(form->lvDocs->item(0)->key(), QStringLiteral("DR-1"));
}

TEST_F(PhysicianUpdates, HeaderClicksSortTheColumnTextsInTurn) {
    // Inserted after the list was filled, so DR-10 appears only once the list is refilled.
    ASSERT_TRUE(exec(insertDoctor(doctor("DR-10", "Dr. Ten", "T"))));
    responder.answer(ui::vbYes);
    // Saving the first row unchanged with Yes is only a way to refill the list.
    clickRow(form->lvDocs, 0);
    click(form->cmdSave);  // Yes refills the list
    ASSERT_EQ(form->lvDocs->itemCount(), 3);
    clickHeader(form->lvDocs, 0);
    // The first click sorts descending. The ids are compared as text, so DR-10 falls between DR-2
    // and DR-1.
    EXPECT_EQ(column(form->lvDocs, 0), (QStringList{"DR-2", "DR-10", "DR-1"}));
    clickHeader(form->lvDocs, 0);
    EXPECT_EQ(column(form->lvDocs, 0), (QStringList{"DR-1", "DR-10", "DR-2"}));
    clickHeader(form->lvDocs, 5);  // another column goes on alternating: descending
    // The cities sorted descending as text: "Troy" > "T" > "Dayton".
    EXPECT_EQ(column(form->lvDocs, 5), (QStringList{"Troy", "T", "Dayton"}));
}

TEST(PhysicianUpdateFailure, AFailingStepOfSaveEndsItWithTheErrorAndKeepsTheFields) {
    test::FakePillFactory factory;
    // The scripted load returns a single row with only six of the columns.
    factory.script->reads[QStringLiteral("LoadDoctors")] =
        data::Recordset::create({QStringLiteral("DocID"), QStringLiteral("DocName"), QStringLiteral("ClinicName"),
                                 QStringLiteral("Address1"), QStringLiteral("City"), QStringLiteral("State")},
                                {{rt::Variant(QStringLiteral("DR-1")), rt::Variant(QStringLiteral("Dr. A")),
                                  rt::Variant(QStringLiteral("C")), rt::Variant(QStringLiteral("1 Main St")),
                                  rt::Variant(QStringLiteral("Town")), rt::Variant(QStringLiteral("IL"))}});
    // Makes the UpdateDoctor call raise error number 3704.
    factory.script->raising[QStringLiteral("UpdateDoctor")] = 3704;
    ui::ScriptedResponder responder;
    frmEditDoc form;
    form.runLoad();
    form.show();
    ASSERT_EQ(form.lvDocs->itemCount(), 1);
    // Selecting the item and calling the click handler stands in for a user's row click.
    form.lvDocs->setSelectedItem(form.lvDocs->item(0));
    form.lvDocs_Click();
    txtBox(&form, 0)->setText(QStringLiteral("Dr. B"));
    form.cmdSave_Click();
    ASSERT_EQ(responder.boxes().size(), 1u);
    // The prompt is the error number, " _ ", and the description raised by the fake.
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("3704 _ Raised by the test"));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
    EXPECT_EQ(txtBox(&form, 0)->text(), QStringLiteral("Dr. B"));
    // The raised error keeps both the typed name and the hidden key, so Save can be pressed again.
    EXPECT_EQ(form.lblID->caption(), QStringLiteral("DR-1"));

    // A store that answers false is the ordinary failure: its box, then Clear.
    factory.script->raising.clear();
    responder.clear();
    form.cmdSave_Click();
    // Two calls: the one that raised and this one. With no raise and no scripted write result,
    // this call reports failure.
    EXPECT_EQ(factory.script->calls.value(QStringLiteral("UpdateDoctor")), 2);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Physician Record was NOT Updated! "));
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral(" ERROR"));
    // The ordinary failure clears the fields and the key, as Clear does.
    EXPECT_EQ(txtBox(&form, 0)->text(), QString());
    EXPECT_EQ(form.lblID->caption(), QString());
}

}  // namespace
