// The main window's commands open the program's own forms, registered by name.
#include "app/forms.h"
#include "app/frame/frmUpdateOwner.h"
#include "app/global.h"
#include "app/reports/reportwindows.h"
#include "tests/common/controls.h"
#include "tests/common/formtest.h"

#include <QDir>

using namespace test::controls;

namespace {

using ProgramForms = test::FormTest;

TEST_F(ProgramForms, OwnerCommandOpensTheOwnerFormOverTheDatabase) {
    ASSERT_TRUE(
        exec("INSERT INTO tblOwner (LName, FName, Address, City, State, Zip, Email, FullName, Reminder, OwnerID) "
             "VALUES ('O''Neil', 'Zoë', '1 Main St', 'Springfield', 'IL', '62701', 'z@x.org', 'Zoë O''Neil', 'NO', "
             "'Cvn-0');"));
    menu("mnuUtilsEditUserProfile");
    auto* form = openForm<frmUpdateOwner>("frmUpdateOwner");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("O'Neil"));
    EXPECT_EQ(txtBox(form, 1)->text(), QStringLiteral("Zoë"));
    EXPECT_TRUE(responder.boxes().empty()) << prompts().join('|').toStdString();

    // Saving goes back to the file.
    type(txtBox(form, 3), QStringLiteral("Shelbyville"));
    click(form->cmdSave);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Owner Information Saved! ")});
    EXPECT_EQ(rows("SELECT City FROM tblOwner;"), QList<test::Row>{{QStringLiteral("Shelbyville")}});
}

}  // namespace

namespace {

TEST_F(ProgramForms, AFormsButtonAccessKeyComesBeforeTheMenuOfTheSameLetter) {
    ASSERT_TRUE(
        exec("INSERT INTO tblOwner (LName, FName, Address, City, State, OwnerID) "
             "VALUES ('Lee', 'Ann', '1 Main St', 'Springfield', 'IL', 'Cvn-0');"));
    menu("mnuUtilsEditUserProfile");
    auto* form = openForm<frmUpdateOwner>("frmUpdateOwner");
    ASSERT_NE(form, nullptr);
    type(txtBox(form, 3), QStringLiteral("Troy"));
    // Alt+S is also the Schedules menu's key.
    QTest::keyClick(txtBox(form, 3), Qt::Key_S, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(txtBox(form, 3)->text(), QStringLiteral("Troy"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Owner Information Saved! ")});
    EXPECT_EQ(rows("SELECT City FROM tblOwner;"), QList<test::Row>{{QStringLiteral("Troy")}});

    // A letter that no button of the form carries still opens its menu.
    menu("mnuUtilsEditUserProfile");
    form = openForm<frmUpdateOwner>("frmUpdateOwner");
    ASSERT_NE(form, nullptr);
    txtBox(form, 0)->setFocus();
    QTest::keyClick(txtBox(form, 0), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    if (popup) popup->close();
}

}  // namespace

namespace {

// What the program's install wires: every form the menus open is there by its name, and the
// emergency exit lets go of the reports that are open.
TEST_F(ProgramForms, InstallRegistersEveryMenuFormAndJoinsTheReportsToTheEmergencyExit) {
    for (const char* name :
         {"frmAddDoc", "frmAddPill", "frmAddAppointment", "frmAddReminder", "frmAddUser", "frmEditPill", "frmEditDoc",
          "frmEditAppts", "frmUpdateUser", "frmUpdateReminder", "frmUpdateOwner", "frmAboutCorvane"})
        EXPECT_TRUE(forms::isRegistered(QString::fromLatin1(name))) << name;

    ASSERT_TRUE(exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr. Adams');"));
    // The reports read the database by its path from the current folder, the program's.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    menu(QStringLiteral("mnuReportsDocList"));
    ASSERT_NE(reports::reportWindow(reports::ReportId::DocList), nullptr) << prompts().join('|').toStdString();

    struct Ended {};
    setEndProgramExit([] { throw Ended{}; });
    EXPECT_THROW(EndProgram(), Ended);
    setEndProgramExit({});
    QDir::setCurrent(before);
    EXPECT_EQ(reports::reportWindow(reports::ReportId::DocList), nullptr);
}

}  // namespace
