// The main window's checks against the real record store over a fresh database.
#include "app/forms.h"
#include "app/frame/frmMain.h"
#include "app/global.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/system.h"
#include "store/pillfactory.h"
#include "tests/common/database.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The prompt for the schedule command when medications exist but no physician does. A comparison
// here must match the shown box character for character, including its CRLF breaks and its
// trailing space.
const QString kNoPhysicianForSchedule =
    "No Physician records were found! \r\n\r\nYou must add at least one Physician Record before \r\nyou can add "
    "medication records.\r\n"
    "See the Help file for instructions on adding therequired physician records. ";
// The schedule command checks medications before physicians, so on an empty database it shows this
// prompt and never reaches the physician one.
const QString kNoMedicationForSchedule =
    "No Medication records were found! \r\n\r\nYou must add at least one Medication record before adding Schedule "
    "information. \r\n"
    "See the Help file for instructions on adding the required medication and physician records. ";
// The appointment-update command shows this prompt whenever no appointment counts. That includes a
// table that holds only appointments older than yesterday.
const QString kNoAppointmentToUpdate =
    "No Appointment records were found! \r\n\r\nYou must add at least one Appointment record \r\nbefore you can edit "
    "these records. \r\n\r\n"
    "See the Help file for instructions on adding the\r\nrequired appointment records. ";

// Points the program at a freshly made folder whose database file is opened for real, so every
// check in the window reads actual tables.
class MainWindowOnStore : public ::testing::Test {
protected:
    // The order of these steps matters. The folder and the pill factory must be in place before
    // load runs, because load creates the record object through the factory.
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        ASSERT_TRUE(QFile::exists(folder.filePath("med/pills.kvn")));
        setProgramFolderForTesting(folder.path());
        setPillFactory([this] { return pills::createPillIn(folder.path()); });
        // Only the three forms these commands can reach are registered. Each one is a plain sized
        // widget carrying the form's name, so that openForm can find it by that name.
        for (const QString& name :
             {QStringLiteral("frmAddReminder"), QStringLiteral("frmEditAppts"), QStringLiteral("frmAddPill")})
            forms::registerForm(name, [name] {
                auto* w = new QWidget;
                w->resize(200, 100);
                w->setObjectName(name);
                return w;
            });
        window = std::make_unique<frmMain>();
        window->load();
        responder.clear();  // pictures are not in the folder: their boxes are not the subject here
    }
    void TearDown() override {
        // The window goes first, so that no child form outlives the registrations removed below.
        window.reset();
        forms::closeAllForms();
        for (const QString& name :
             {QStringLiteral("frmAddReminder"), QStringLiteral("frmEditAppts"), QStringLiteral("frmAddPill")})
            forms::unregisterForm(name);
        setPillFactory({});
        // Drops the record object created during load, so the next load starts without one.
        objPill.reset();
        setProgramFolderForTesting(QString());
    }
    // Triggers one menu item and returns the prompts of every box it showed, in order. An empty
    // list means the command passed its checks.
    QStringList run(const QString& item) {
        responder.clear();
        window->menuItem(item)->trigger();
        QStringList prompts;
        for (const ui::ShownBox& b : responder.boxes()) prompts << b.prompt;
        return prompts;
    }

    test::ProgramFolder folder;
    ui::ScriptedResponder responder;
    ui::LaunchRecorder launches;
    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowOnStore, EmptyDatabaseAnswersEveryCheckWithItsMessage) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"mnuFileAddReminder", kNoMedicationForSchedule},
        {"mnuUtilsUpdateAppointments", kNoAppointmentToUpdate},
        {"mnuUtilDeleteSchedules", "No Schedule records were found! "},
        {"mnuReportsDocList", "No Physician records were found! "},
        {"mnuSchedulesFriday", "No medication scheduled for Friday! "},
    };
    // Each command must show exactly one box with its own message. The item name is streamed so
    // that a failure says which command it was.
    for (const auto& [item, message] : cases) EXPECT_EQ(run(item), QStringList{message}) << item.toStdString();
    // A command whose check fails opens no child window.
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowOnStore, MedicationsWithoutPhysicianShowD) {
    // A single medication passes the first check, so the command now fails on the physician check
    // instead.
    ASSERT_TRUE(folder.exec("INSERT INTO tblPills (PillID, PillName) VALUES ('M-1', 'Aspirin');"));
    EXPECT_EQ(run("mnuFileAddReminder"), QStringList{kNoPhysicianForSchedule});
    ASSERT_TRUE(folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr. Adams');"));
    // With one row in each table the command shows no box, and its form is left open.
    EXPECT_EQ(run("mnuFileAddReminder"), QStringList());
    EXPECT_NE(forms::openForm("frmAddReminder"), nullptr);
}

TEST_F(MainWindowOnStore, OnlyOldAppointmentsShowG) {
    // The date is stored as a Julian day number three days before local midnight. That places it
    // before the range of dates the checks count.
    ASSERT_TRUE(
        folder.exec("INSERT INTO tblAppts (ApptID, DocName, ApptDate) "
                    "VALUES ('A-1', 'Dr. Adams', julianday('now', 'localtime', 'start of day', '-3 days'));"));
    EXPECT_EQ(run("mnuUtilsUpdateAppointments"), QStringList{kNoAppointmentToUpdate});
    // The appointment report applies the same date cut-off, so it too finds nothing current.
    EXPECT_EQ(run("mnuReportsApptSchedule"), QStringList{"No current or advance Appointment records were found! "});
    EXPECT_EQ(forms::openForm("frmEditAppts"), nullptr);
    // One dated yesterday counts.
    ASSERT_TRUE(
        folder.exec("INSERT INTO tblAppts (ApptID, DocName, ApptDate) "
                    "VALUES ('A-2', 'Dr. Adams', julianday('now', 'localtime', 'start of day', '-1 days'));"));
    // A single appointment dated yesterday is enough for the update check to pass without a box.
    EXPECT_EQ(run("mnuUtilsUpdateAppointments"), QStringList());
    EXPECT_NE(forms::openForm("frmEditAppts"), nullptr);
}

}  // namespace
