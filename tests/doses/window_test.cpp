// Today's Doses in the real main window over the real record store: opened from the
// Schedules menu, driven by the keyboard as on every other form, each mark stored at once
// and read back from the database file.
#include "dosetest.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QShortcut>
#include <csignal>

using namespace test;
using doses::DoseModel;

namespace {

// Rows, marks and the clock come from the DosesTest base. Marks read back as DailyID, day, hour,
// state, then the copies and the marked time.
class TodaysDosesTest : public DosesTest {
protected:
    void SetUp() override {
        DosesTest::SetUp();
        // Two users of one name (told apart by their keys), a third user, and a schedule of
        // Mondays only; the day is a Tuesday, 9:30.
        add({"D-1", "User-3", "bob Stone", "M-1", "Warfarin", "Tablet", 1, {8, 20}});
        add({"D-2", "User-2", "Ann Lee", "M-2", "Lisinopril", "Tablet", 2, {8}});
        add({"D-3", "User-4", "ann lee", "M-3", "Aspirin", "Capsule", 1, {8, 10}});
        // D-4 holds on Mondays only. It is absent on the Tuesday and appears when the form moves
        // to Monday.
        add({"D-4", "User-2", "Ann Lee", "M-4", "Metformin", "Tablet", 1, {8}, {"Mon"}});
    }
};

}  // namespace

TEST_F(TodaysDosesTest, TheSchedulesMenuOpensItOnTodayAfterItsOwnItemsAndByAShortcutNoOneElseHas) {
    QAction* item = window->menuItem("mnuSchedulesDoses");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Today's &Doses");
    const QList<QAction*> actions = window->menu("mnuSchedules")->actions();
    ASSERT_GE(actions.size(), 2);
    // The new item comes last in the Schedules menu, behind a separator, after the menu's own
    // items.
    EXPECT_EQ(actions.back(), item);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    ASSERT_FALSE(item->shortcut().isEmpty());
    // Every action in the window is compared, so a clash with any other menu fails and names that
    // action.
    for (QAction* other : window->findChildren<QAction*>()) {
        if (other == item) continue;
        EXPECT_NE(other->shortcut(), item->shortcut()) << other->objectName().toStdString();
    }

    QTest::keySequence(window.get(), item->shortcut());
    QApplication::processEvents();
    frmDoses* form = openForm<frmDoses>("frmDoses");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->day(), day());
    EXPECT_EQ(form->datDay->value().toQDate(), day());
    EXPECT_EQ(form->lblHeader->caption(), "Today's Doses");
    EXPECT_EQ(form->windowTitle(), formCaption());
    // Open already: the menu brings the same window forward.
    EXPECT_EQ(openDoses(), form);
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(TodaysDosesTest, EachScheduleAndHourOfTheWeekdayIsARowInHourOrderThenByUserWithItsStateInWords) {
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    // Worked example: the Tuesday has five rows: three at 8 (D-3, D-2, D-1), D-3 at 10 and D-1 at
    // 20. D-4 is left out.
    EXPECT_EQ(texts(form, DoseModel::Hour), (QStringList{"8:00 AM", "8:00 AM", "8:00 AM", "10:00 AM", "8:00 PM"}));
    // "Ann Lee" and "ann lee" are one name in the program's order; then the medication.
    EXPECT_EQ(texts(form, DoseModel::User), (QStringList{"ann lee", "Ann Lee", "bob Stone", "ann lee", "bob Stone"}));
    EXPECT_EQ(texts(form, DoseModel::Medication),
              (QStringList{"Aspirin", "Lisinopril", "Warfarin", "Aspirin", "Warfarin"}));
    EXPECT_EQ(texts(form, DoseModel::Dosage), (QStringList{"Capsule", "Tablet", "Tablet", "Capsule", "Tablet"}));
    EXPECT_EQ(texts(form, DoseModel::Qty), (QStringList{"1", "2", "1", "1", "1"}));
    // At 9:30 the eight o'clock hour has passed.
    EXPECT_EQ(texts(form, DoseModel::StateColumn), (QStringList{"Missed", "Missed", "Missed", "Due", "Due"}));
    // Every column has a header title.
    for (int c = 0; c < DoseModel::ColumnCount; ++c)
        EXPECT_FALSE(form->lvDoses->model()->headerData(c, Qt::Horizontal).toString().isEmpty());
}

TEST_F(TodaysDosesTest, TheKeyboardMarksTheChosenRowsAndEachMarkIsStoredAtOnce) {
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    // Tab visits the controls in this order from the first button.
    EXPECT_EQ(tabWalk(form->cmdPrevious),
              (QList<QWidget*>{form->cmdPrevious, form->datDay, form->cmdNext, form->lvDoses, form->cmdTaken,
                               form->cmdSkipped, form->cmdUndo, form->cmdExport, form->cmdExit}));

    // The first Down picks the first row; Alt+T marks it.
    form->lvDoses->setFocus(Qt::TabFocusReason);
    key(form->lvDoses, Qt::Key_Down);
    EXPECT_EQ(chosenKeys(form), QStringList{"D-3@8"});
    key(form->lvDoses, Qt::Key_T, Qt::AltModifier);
    // The marked time is the fixture clock's 9:30:00. User and medication are copied from the
    // schedule into the mark.
    EXPECT_EQ(marks(), (QList<Row>{{"D-3", "2026-12-15", "8", "TAKEN", "User-4", "ann lee", "M-3", "Aspirin", "Capsule",
                                    "1", "2026-12-15 09:30:00"}}));
    EXPECT_EQ(texts(form, DoseModel::StateColumn)[0], "Taken");
    EXPECT_EQ(texts(form, DoseModel::Marked)[0], "9:30:00 AM");

    // Down, Shift+Down: two rows; Alt+K skips both.
    setNow(QDateTime(day(), QTime(9, 41, 5)));
    form->lvDoses->setFocus(Qt::TabFocusReason);
    key(form->lvDoses, Qt::Key_Down);
    // Shift+Down extends the choice over the second and third rows.
    key(form->lvDoses, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(chosenKeys(form), (QStringList{"D-2@8", "D-1@8"}));
    key(form->lvDoses, Qt::Key_K, Qt::AltModifier);
    QList<Row> m = marks();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1].mid(0, 4), (Row{"D-2", "2026-12-15", "8", "SKIPPED"}));
    EXPECT_EQ(m[2].mid(0, 4), (Row{"D-1", "2026-12-15", "8", "SKIPPED"}));
    EXPECT_EQ(texts(form, DoseModel::StateColumn), (QStringList{"Taken", "Skipped", "Skipped", "Due", "Due"}));

    // Taken over Skipped, from the button reached by Tab and pressed with Space.
    form->cmdTaken->setFocus(Qt::TabFocusReason);
    // The choice stays on the two skipped rows. Taken replaces each mark in place, so the count
    // stays 3.
    key(form->cmdTaken, Qt::Key_Space);
    EXPECT_EQ(marks().size(), 3);
    EXPECT_EQ(marks()[1][3], "TAKEN");
    EXPECT_EQ(marks()[2][3], "TAKEN");

    // Undo with Enter on its button: the marks go, the rows are missed again.
    form->cmdUndo->setFocus(Qt::TabFocusReason);
    // At 9:41 the eight o'clock hour has passed, so the undone rows show Missed and the Marked
    // column is blank.
    key(form->cmdUndo, Qt::Key_Return);
    EXPECT_EQ(marks().size(), 1);
    EXPECT_EQ(texts(form, DoseModel::StateColumn), (QStringList{"Taken", "Missed", "Missed", "Due", "Due"}));
    EXPECT_EQ(texts(form, DoseModel::Marked)[1], "");
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(TodaysDosesTest, AButtonWithNoRowChosenSaysSoAndMarksNothing) {
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    // Each button, pressed with nothing chosen, shows a critical box, puts focus back on the list
    // and stores nothing.
    for (ui::GraphicalButton* b : {form->cmdTaken, form->cmdSkipped, form->cmdUndo}) {
        responder.clear();
        click(b);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt, "No dose selected! ");
        EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), form->lvDoses);
    }
    EXPECT_TRUE(marks().isEmpty());
}

TEST_F(TodaysDosesTest, TheDayMovesByItsButtonsAndByADateTypedAndPastDaysAreMarkedOnTheirOwnDay) {
    knownSince(QDate(2026, 1, 1));
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    // Alt+P moves to Monday the 14th: six rows with Metformin, all Missed because the day has
    // passed.
    key(form, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(form->day(), QDate(2026, 12, 14));
    // Monday: the Monday schedule too; a past day's unmarked doses are all missed.
    EXPECT_EQ(texts(form, DoseModel::Medication),
              (QStringList{"Aspirin", "Lisinopril", "Metformin", "Warfarin", "Aspirin", "Warfarin"}));
    EXPECT_EQ(texts(form, DoseModel::StateColumn), QStringList(6, "Missed"));
    // Two Alt+N reach Wednesday the 16th, whose five rows are all Due.
    key(form, Qt::Key_N, Qt::AltModifier);
    key(form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(form->day(), QDate(2026, 12, 16));
    EXPECT_EQ(texts(form, DoseModel::StateColumn), QStringList(5, "Due"));

    // Alt+D reaches the date; a typed date shows at once.
    key(form, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->datDay);
    // The typed date takes effect with no Enter.
    QTest::keyClicks(form->datDay, "12/14/2026");
    QApplication::processEvents();
    EXPECT_EQ(form->day(), QDate(2026, 12, 14));
    form->lvDoses->setFocus(Qt::TabFocusReason);
    key(form->lvDoses, Qt::Key_Down);
    key(form->lvDoses, Qt::Key_T, Qt::AltModifier);
    // The mark is stored on the shown day, the 14th. Its Marked time is today's, so the column
    // shows the date too, unlike the same-day "9:30:00 AM".
    EXPECT_EQ(marks().value(0).mid(0, 4), (Row{"D-3", "2026-12-14", "8", "TAKEN"}));
    EXPECT_EQ(texts(form, DoseModel::Marked)[0], "12/15/2026 9:30:00 AM");
}

TEST_F(TodaysDosesTest, AMarkTheStoreRefusesIsToldInItsBoxAndTheRowKeepsItsState) {
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(
        exec("CREATE TRIGGER refuse BEFORE INSERT ON tblDoses BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    form->lvDoses->setFocus(Qt::TabFocusReason);
    key(form->lvDoses, Qt::Key_Down);
    key(form->lvDoses, Qt::Key_Down, Qt::ShiftModifier);
    // Marking stops at the first failure: one box, nothing stored, and the choice kept for a
    // retry.
    key(form->lvDoses, Qt::Key_T, Qt::AltModifier);
    // One box for the first; the second is not tried.
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_TRUE(responder.boxes()[0].prompt.contains("disk I/O error"));
    EXPECT_EQ(responder.boxes()[0].title, "Pills");
    EXPECT_EQ(texts(form, DoseModel::StateColumn).mid(0, 2), (QStringList{"Missed", "Missed"}));
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_EQ(chosenKeys(form), (QStringList{"D-3@8", "D-2@8"}));
}

TEST_F(TodaysDosesTest, TwoWindowsOnTheSameDayStayInStep) {
    frmDoses* first = openDoses();
    ASSERT_NE(first, nullptr);
    // A second form on the same day, owned here and destroyed at the test's end.
    auto second = std::make_unique<frmDoses>();
    second->runLoad();
    second->show();
    // Row 1 is Ann Lee's 8 AM Lisinopril (D-2).
    first->lvDoses->choose({1});
    click(first->cmdTaken);
    EXPECT_EQ(texts(second.get(), DoseModel::StateColumn)[1], "Taken");
    EXPECT_EQ(texts(second.get(), DoseModel::Marked)[1], "9:30:00 AM");
    second->lvDoses->choose({1, 3});
    click(second->cmdSkipped);
    // Worked example: rows 1 and 3, chosen in the second window, turn Skipped in the first. Row 1
    // goes from Taken; row 3 is the 10 AM Aspirin, skipped early.
    EXPECT_EQ(texts(first, DoseModel::StateColumn), (QStringList{"Missed", "Skipped", "Missed", "Skipped", "Due"}));
    // Undo acts on the two rows still chosen, which leaves no mark.
    click(second->cmdUndo);
    EXPECT_EQ(texts(first, DoseModel::StateColumn), texts(second.get(), DoseModel::StateColumn));
    EXPECT_TRUE(marks().isEmpty());
}

TEST_F(TodaysDosesTest, ADeletedSchedulesMarkStaysOnItsDayUntilUndone) {
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    // Row 4 is D-1's 8 PM Warfarin.
    form->lvDoses->choose({4});
    click(form->cmdTaken);  // bob Stone's 8 PM Warfarin, taken early
    ASSERT_TRUE(exec("DELETE FROM tblDaily WHERE DailyID = 'D-1';"));
    form->refill();
    // D-1's unmarked 8 AM row goes with its schedule. The marked 8 PM row stays, shown from the
    // mark's own copies.
    EXPECT_EQ(texts(form, DoseModel::Medication), (QStringList{"Aspirin", "Lisinopril", "Aspirin", "Warfarin"}));
    EXPECT_EQ(texts(form, DoseModel::StateColumn).back(), "Taken");
    form->lvDoses->choose({3});
    click(form->cmdUndo);
    // Once its mark is undone, nothing keeps the deleted schedule's row.
    EXPECT_EQ(texts(form, DoseModel::Medication), (QStringList{"Aspirin", "Lisinopril", "Aspirin"}));
}

TEST_F(TodaysDosesTest, TheHoursPassingTurnDueIntoMissedWithNoOneAsking) {
    // 1.5 s before 11:00, when row 3, the 10 AM Aspirin, turns Missed. Row 4 at 8 PM stays Due.
    setNow(QDateTime(day(), QTime(10, 59, 58, 500)), true);
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(texts(form, DoseModel::StateColumn)[3], "Due");
    EXPECT_TRUE(waitUntil([&] { return texts(form, DoseModel::StateColumn)[3] == "Missed"; }, 6000));
    EXPECT_EQ(texts(form, DoseModel::StateColumn)[4], "Due");
}

TEST_F(TodaysDosesTest, AScheduleAddedElsewhereShowsWithoutAsking) {
    // Without the watch, an insert made outside the form raises no event.
    doses::events().watchDatabase(folder.databaseFile());
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);
    add({"D-5", "User-2", "Ann Lee", "M-5", "Zinc", "Tablet", 1, {23}});
    EXPECT_TRUE(waitUntil([&] { return texts(form, DoseModel::Medication).contains("Zinc"); }, 5000));
}

// After the window shows a mark, a kill -9 of the program keeps it: the mark was committed.
// The program is a child process, this test program again, working in this test's folder.
TEST_F(TodaysDosesTest, AKillRightAfterAMarkKeepsIt) {
    // The variable is set only in the child, which runs this same test and takes the branch below.
    const QByteArray childFolder = qgetenv("CORVANE_DOSES_CHILD_FOLDER");
    if (!childFolder.isEmpty()) {
        const QString there = QString::fromLocal8Bit(childFolder);
        // The child works in the parent's folder, so its mark lands in the database file the
        // parent reads.
        setProgramFolderForTesting(there);
        setPillFactory([there] { return pills::createPillIn(there); });
        frmDoses* form = openDoses();
        form->lvDoses->setFocus(Qt::TabFocusReason);
        key(form->lvDoses, Qt::Key_Down);
        key(form->lvDoses, Qt::Key_T, Qt::AltModifier);
        // Killed only once the form shows Taken. Otherwise it exits with 3, a normal exit, and the
        // parent's CrashExit check fails; _Exit runs no destructors or exit handlers.
        if (texts(form, DoseModel::StateColumn).value(0) == "Taken") std::raise(SIGKILL);
        std::_Exit(3);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORVANE_DOSES_CHILD_FOLDER", folder.path());
    child.setProcessEnvironment(env);
    // The filter makes the child run only this test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TodaysDosesTest.AKillRightAfterAMarkKeepsIt"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // On failure, the child's output is printed.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
    // The parent reads the mark from the file after the kill, proving it was committed before the
    // form showed it.
    EXPECT_EQ(marks().value(0).mid(0, 4), (Row{"D-3", "2026-12-15", "8", "TAKEN"}));
}
