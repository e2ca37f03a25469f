// Keys on the real forms over the real store: the first arrow in a list picks its first row,
// and Alt with a letter never types the letter, whether or not a button or menu takes it.
#include "app/medications/frmAddPill.h"
#include "app/medications/frmEditPill.h"
#include "app/medications/frmUpdateReminder.h"
#include "app/people/frmAddAppointment.h"
#include "app/people/frmEditAppts.h"
#include "app/people/frmEditDoc.h"
#include "app/people/userforms.h"
#include "tests/common/controls.h"
#include "tests/common/formtest.h"

#include <functional>

using namespace test::controls;

namespace {

using test::Row;
using test::sqlText;

class Keys : public test::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Two of each under one name: only their IDs tell them apart.
        for (const auto& [id, clinic] : {std::pair{"DR-1", "North Clinic"}, std::pair{"DR-2", "South Clinic"}})
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, City, State) "
                                            "VALUES ('%1', 'Dr. Same', '%2', '1 Main St', 'Troy', 'NY');")
                                 .arg(id, clinic)));
        for (const char* id : {"User-1", "User-2"})
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblUsers (UserID, LName, FName, FullName) "
                                            "VALUES ('%1', 'Lee', 'Ann', 'Ann Lee');")
                                 .arg(id)));
        for (const auto& [id, pharmacy] : {std::pair{"M-1", "First Pharmacy"}, std::pair{"M-2", "Second Pharmacy"}})
            ASSERT_TRUE(
                exec(QStringLiteral("INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, "
                                    "DocID, Pharmacy, Doctor, Refills, Cost, RefillDate, UserName, UserID) "
                                    "VALUES ('%1', 'Same', 'RX', 'Tablet', 1, 'Daily', 'DR-1', '%2', "
                                    "'Dr. Same', 2, 3.5, julianday('2027-03-09'), 'Ann Lee', 'User-1');")
                         .arg(id, pharmacy)));
        for (const auto& [id, type] : {std::pair{"D-1", "Tablet"}, std::pair{"D-2", "Drops"}})
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO tblDaily (DailyID, UserName, Med, DocName, Dosage, Schedule) "
                                            "VALUES ('%1', 'Ann Lee', 'Same', 'Dr. Same', '%2', 'Daily');")
                                 .arg(id, type)));
        for (const auto& [id, time] : {std::pair{"A-1", "9:00 AM"}, std::pair{"A-2", "2:30 PM"}})
            ASSERT_TRUE(
                exec(QStringLiteral("INSERT INTO tblAppts (ApptID, DocName, ClinicName, DocID, ApptDate, ApptTime, "
                                    "UserName, UserID) VALUES ('%1', 'Dr. Same', 'North Clinic', 'DR-1', "
                                    "julianday('2027-01-20'), '%2', 'Ann Lee', 'User-1');")
                         .arg(id, time)));
    }

    // The list reached as from the keyboard, then Down pressed; the key of the row picked.
    static QString down(ui::ListView* list) {
        if (QApplication::focusWidget() != list) list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        ui::ListItem* row = list->selectedItem();
        return row ? row->key() : QString();
    }

    // The one value of a query ("" for none).
    QString value(const QString& sql) const {
        const QList<Row> found = rows(sql);
        return found.isEmpty() || found[0].isEmpty() ? QString() : found[0][0];
    }

    // For each list form: the first Down picks the first row, whose record fills the fields;
    // the next Down the second row. shown: what a field shows; stored: that for a record by ID.
    void walk(ui::ListView* list, const std::function<QString()>& selected, const std::function<QString()>& shown,
              const std::function<QString(const QString&)>& stored) {
        ASSERT_GE(list->itemCount(), 2);
        const QString first = list->item(0)->key(), second = list->item(1)->key();
        EXPECT_EQ(down(list), first);
        EXPECT_EQ(selected(), first);
        EXPECT_EQ(shown(), stored(first));
        EXPECT_EQ(down(list), second);
        EXPECT_EQ(selected(), second);
        EXPECT_EQ(shown(), stored(second));
        EXPECT_NE(stored(first), stored(second));  // the records differ where the test looks
    }
};

TEST_F(Keys, TheFirstDownInAMedicationListPicksItsFirstRow) {
    menu("mnuUtilsEditMedicationRecords");
    auto* form = openForm<frmEditPill>("frmEditPill");
    ASSERT_NE(form, nullptr);
    walk(
        form->lvPills, [form] { return form->lblID->caption(); }, [form] { return txtBox(form, 4)->text(); },
        [this](const QString& id) {
        return value("SELECT Pharmacy FROM tblPills WHERE PillID = " + sqlText(id) + ";");
        });
}

TEST_F(Keys, TheFirstDownInTheScheduleListPicksItsFirstRow) {
    menu("mnuUtilDeleteSchedules");
    auto* form = openForm<frmUpdateReminder>("frmUpdateReminder");
    ASSERT_NE(form, nullptr);
    // The value labels show no dosage type: the row's own column tells the two apart.
    walk(
        form->lvSchedule, [form] { return lblData(form, 0)->caption(); },
        [form] { return form->lvSchedule->selectedItem()->subItem(4); },
        [this](const QString& id) {
        return value("SELECT Dosage FROM tblDaily WHERE DailyID = " + sqlText(id) + ";");
        });
    // And Delete then removes the row picked, by its ID.
    const QString picked = lblData(form, 0)->caption();
    responder.answer(ui::vbYes);
    responder.answer(ui::vbNo);
    click(form->cmdDelete);
    EXPECT_EQ(rows("SELECT DailyID FROM tblDaily;"), QList<Row>({{picked == "D-1" ? "D-2" : "D-1"}}));
}

TEST_F(Keys, TheFirstDownInThePhysicianListPicksItsFirstRow) {
    menu("mnuUtilsEditPhysicianRecords");
    auto* form = openForm<frmEditDoc>("frmEditDoc");
    ASSERT_NE(form, nullptr);
    walk(
        form->lvDocs, [form] { return form->lblID->caption(); }, [form] { return txtBox(form, 1)->text(); },
        [this](const QString& id) {
        return value("SELECT ClinicName FROM tblDocs WHERE DocID = " + sqlText(id) + ";");
        });
}

TEST_F(Keys, TheFirstDownInTheAppointmentListPicksItsFirstRow) {
    menu("mnuUtilsUpdateAppointments");
    auto* form = openForm<frmEditAppts>("frmEditAppts");
    ASSERT_NE(form, nullptr);
    walk(
        form->lvAppts, [form] { return form->lblID->caption(); }, [form] { return txtBox(form, 6)->text(); },
        [this](const QString& id) {
        return value("SELECT ApptTime FROM tblAppts WHERE ApptID = " + sqlText(id) + ";");
        });
}

TEST_F(Keys, AfterAYesTheRefilledListStartsAtItsFirstRowAgain) {
    menu("mnuUtilsEditMedicationRecords");
    auto* form = openForm<frmEditPill>("frmEditPill");
    ASSERT_NE(form, nullptr);
    down(form->lvPills);
    ASSERT_EQ(down(form->lvPills), form->lvPills->item(1)->key());
    datBox(form)->setValue(rt::Date::fromYmd(2027, 6, 1));
    responder.answer(ui::vbYes);  // another: Clear, the list emptied and filled, the focus on it
    click(form->cmdSave);
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(form->lblID->caption(), QString());
    EXPECT_EQ(down(form->lvPills), form->lvPills->item(0)->key());
    EXPECT_EQ(form->lblID->caption(), form->lvPills->item(0)->key());
}

// Alt and a letter pressed in a field: never typed.
void altKeys(QWidget* field, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers also = {}) {
    for (Qt::Key key : keys) {
        QTest::keyClick(field, key, Qt::AltModifier | also);
        QApplication::processEvents();
    }
}

TEST_F(Keys, AltWithALetterNothingTakesTypesNothing) {
    menu("mnuFileAddNewUser");
    auto* form = openForm<frmAddUser>("frmAddUser");
    ASSERT_NE(form, nullptr);
    type(txtBox(form, 0), "Abc");
    altKeys(txtBox(form, 0), {Qt::Key_Q, Qt::Key_Y, Qt::Key_N});
    altKeys(txtBox(form, 0), {Qt::Key_Q, Qt::Key_J}, Qt::ShiftModifier);
    altKeys(txtBox(form, 0), {Qt::Key_1, Qt::Key_Period});
    EXPECT_EQ(txtBox(form, 0)->text(), "Abc");
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();
    type(txtBox(form, 1), "Lee");
    altKeys(txtBox(form, 1), {Qt::Key_Y});
    // Alt+S still presses Save: the names are stored as typed.
    altKeys(txtBox(form, 1), {Qt::Key_S});
    EXPECT_EQ(prompts(), QStringList({"User Information Saved! "}));
    EXPECT_EQ(rows("SELECT FullName FROM tblUsers WHERE UserID NOT IN ('User-1', 'User-2');"),
              QList<Row>({{"Abc Lee"}}));
    // A letter a menu takes opens the menu and types nothing either.
    altKeys(txtBox(form, 0), {Qt::Key_H});
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup) popup->close();
    EXPECT_EQ(txtBox(form, 0)->text(), "Abc");
}

TEST_F(Keys, AStrayAltLetterAfterASaveIsNotStoredWithTheAppointmentTime) {
    menu("mnuFileAddAppointment");
    auto* form = openForm<frmAddAppointment>("frmAddAppointment");
    ASSERT_NE(form, nullptr);
    type(txtBox(form, 6), "2:30 PM");
    responder.answer(ui::vbYes);
    altKeys(txtBox(form, 6), {Qt::Key_S});
    ASSERT_EQ(prompts().size(), 1);
    // Yes cleared the form; the time typed again, then Alt+Y as if answering a box.
    type(txtBox(form, 6), "2:30 PM");
    altKeys(txtBox(form, 6), {Qt::Key_Y});
    EXPECT_EQ(txtBox(form, 6)->text(), "2:30 PM");
    responder.answer(ui::vbNo);
    click(form->cmdSave);
    EXPECT_EQ(rows("SELECT ApptTime FROM tblAppts WHERE ApptID NOT IN ('A-1', 'A-2') ORDER BY ID;"),
              QList<Row>({{"2:30 PM"}, {"2:30 PM"}}));
}

TEST_F(Keys, AltLettersTypeNothingIntoListsDatesOrNotes) {
    menu("mnuFileAddMedication");
    auto* form = openForm<frmAddPill>("frmAddPill");
    ASSERT_NE(form, nullptr);
    type(cboBox(form, 0), "Tab");
    altKeys(cboBox(form, 0), {Qt::Key_Q, Qt::Key_L});
    EXPECT_EQ(cboBox(form, 0)->text(), "Tab");
    type(rtBox(form), "Notes");
    altKeys(rtBox(form), {Qt::Key_Q, Qt::Key_N});
    EXPECT_EQ(rtBox(form)->text(), "Notes");
    datBox(form)->setFocus(Qt::TabFocusReason);
    const QDate shown = datBox(form)->date();
    const QString text = datBox(form)->text();
    altKeys(datBox(form), {Qt::Key_Q, Qt::Key_A, Qt::Key_1});
    QTest::keyClick(datBox(form), Qt::Key_Tab);
    EXPECT_EQ(datBox(form)->date(), shown);
    EXPECT_EQ(datBox(form)->text(), text);
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();
}

}  // namespace
