// The main window: its menus, the checks before each command with their messages, the
// one instance of each form, the load's failure handling and closing.
#include "app/frame/frmMain.h"
#include "app/forms.h"
#include "app/global.h"
#include "app/recordform.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/system.h"
#include "tests/common/controls.h"
#include "tests/common/fakepill.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace test::controls;

namespace {

using data::Recordset;
using rt::Variant;

const QString kBreak = QStringLiteral("\r\n");

// Messages as the owner reads them.
const QString kNoPhysicianForMedication =
    "No Physician records were found! \r\n\r\nYou must add Physician Records before \r\nyou can add medication "
    "records.";
// Differs from the medication prompt above only in its last clause.
const QString kNoPhysicianForAppointment =
    "No Physician records were found! \r\n\r\nYou must add Physician Records before \r\nyou can add appointments.";
const QString kNoMedicationForSchedule =
    "No Medication records were found! \r\n\r\nYou must add at least one Medication record before adding Schedule "
    "information. \r\n"
    "See the Help file for instructions on adding the required medication and physician records. ";
const QString kNoPhysicianForSchedule =
    "No Physician records were found! \r\n\r\nYou must add at least one Physician Record before \r\nyou can add "
    "medication records.\r\n"
    "See the Help file for instructions on adding therequired physician records. ";
// Shown by the medication-update command when its medication read comes back empty.
const QString kNoMedicationToUpdate =
    "No Medication records were found! \r\n\r\nYou must add at least one Medication record and \r\none Physician "
    "record before editing. \r\n\r\n"
    "See the Help file for instructions on adding the\r\nrequired medication and physician records. ";
// Shown by the physician-update command. Like the medication one, it names both record kinds.
const QString kNoPhysicianToUpdate =
    "No Physician records were found! \r\n\r\nYou must add at least one Physician record and \r\none medication record "
    "before editing. \r\n\r\n"
    "See the Help file for instructions on adding the\r\nrequired medication and physician records. ";
const QString kNoAppointmentToUpdate =
    "No Appointment records were found! \r\n\r\nYou must add at least one Appointment record \r\nbefore you can edit "
    "these records. \r\n\r\n"
    "See the Help file for instructions on adding the\r\nrequired appointment records. ";

// Lists every form a menu command can open here. SetUp registers each name and TearDown
// unregisters each name, so a command that opens a form missing from this list would find nothing
// registered.
const QStringList kFormNames = {"frmAddPill",        "frmAddAppointment", "frmAddReminder", "frmAddUser",
                                "frmEditPill",       "frmEditDoc",        "frmEditAppts",   "frmUpdateUser",
                                "frmUpdateReminder", "frmAddDoc",         "frmUpdateOwner"};

// A stand-in record form: one text box, and a count of its loads.
class StubForm : public app::RecordForm {
public:
    // The text box is stored at index 0 and named txtBox0 so the controls helpers can reach it.
    // The frame's Exit button is added so a click on it can close the form.
    explicit StubForm(const QString& name, QMap<QString, int>* loads) : RecordForm(name), loads_(loads) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtBox.add(0, new ui::TextBox(this)));
        txtBox[0]->setObjectName(QStringLiteral("txtBox0"));
        layout->addWidget(frame.button(app::ButtonKind::Exit));
    }

protected:
    // Counts loads per form name. A count that rises means a fresh form was loaded; an unchanged
    // count means an open form was only brought forward.
    void formLoad() override { (*loads_)[formName()] += 1; }

private:
    QMap<QString, int>* loads_;
};

// Returns one column holding one row. A single row is enough for every check these commands run.
data::RecordsetPtr someRows() { return Recordset::create({QStringLiteral("ID")}, {{Variant(QStringLiteral("X-1"))}}); }

// The main window with the reports it would show written down in place of showing them:
// the day texts, the list reports and the window's pointer as each list report comes.
class ReportsSeen : public frmMain {
public:
    // Keeps references into the fixture's members, so those members must outlive the window.
    // TearDown deletes the window before they are destroyed.
    ReportsSeen(QStringList& days, QList<int>& lists, int& pointerAtList)
        : days_(days),
          lists_(lists),
          pointerAtList_(pointerAtList) {}

protected:
    // Records the day text in place of showing the day report. The schedule commands pass
    // three-letter names such as "Wed".
    void showDayReport(QString& day) override { days_ << day; }
    void showListReport(reports::ListReport report) override {
        lists_ << int(report);
        // Takes a snapshot of the window's pointer while the report is being shown, so a check can
        // see which pointer was set at that moment.
        pointerAtList_ = ui::pointer(this);
    }

private:
    QStringList& days_;
    QList<int>& lists_;
    int& pointerAtList_;
};

// Runs the window over an empty temporary folder that holds only two pictures. The factory's
// script decides what each named record read returns, raises or fails.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        setProgramFolderForTesting(folder.path());
        // The same red 40 by 30 picture is saved under both file names load looks for. With both
        // present, load shows no file-not-found box; MainWindowLoad shows those boxes when the
        // pictures are missing.
        QDir(folder.path()).mkpath(QStringLiteral("images"));
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("images/RX.png")), "PNG"));
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("images/quenmark.ico")), "PNG"));
        // Each form name opens a StubForm that counts its loads into the shared map.
        for (const QString& name : kFormNames)
            forms::registerForm(name, [this, name] { return new StubForm(name, &loads); });
        // Set before load, because load builds the caption from it.
        strOwnerName = QStringLiteral("Jane Doe");
        // The window is held through a QPointer, so a check can tell whether it was deleted or is
        // only hidden.
        window = new ReportsSeen(days, shownReports, pointerAtReport);
        window->load();
        window->show();
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, so this is harmless if the window is already gone.
        delete window.data();
        forms::closeAllForms();
        for (const QString& name : kFormNames) forms::unregisterForm(name);
        setProgramFolderForTesting(QString());
        strOwnerName.clear();
    }

    // Fails at once if the menu has no such item. processEvents lets queued work started by the
    // action run before anything is checked.
    void trigger(const QString& item) {
        QAction* action = window->menuItem(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
        QApplication::processEvents();
    }
    // Makes each named read on the store return one row. The names are member names such as
    // "LoadPills".
    void setRows(std::initializer_list<const char*> members) {
        for (const char* m : members) factory.script->reads[QString::fromLatin1(m)] = someRows();
    }
    QStringList prompts() const {
        QStringList texts;
        for (const ui::ShownBox& b : responder.boxes()) texts << b.prompt;
        return texts;
    }
    // Counts the MDI child windows, whether visible or not.
    int childCount() const { return window->mdiArea()->subWindowList().size(); }

    QTemporaryDir folder;
    test::FakePillFactory factory;
    ui::ScriptedResponder responder;
    ui::LaunchRecorder launches;
    QMap<QString, int> loads;
    QStringList days;
    QList<int> shownReports;
    // -1 means no list report has been shown yet.
    int pointerAtReport = -1;
    QPointer<frmMain> window;
};

TEST_F(MainWindowTest, MenusHoldEveryItemInOrderWithSeparatorsBetween) {
    struct Menu {
        QString name, caption;
        std::vector<std::pair<QString, QString>> items;
    };
    // The expected menus in menu-bar order, each with its caption and its items in order.
    const std::vector<Menu> menus = {
        {"mnuFile",
         "&File",
         {{"mnuFileAddDoctor", "Add New Physician"},
          {"mnuFileAddMedication", "Add New Medication"},
          {"mnuFileAddAppointment", "Add New Appointment"},
          {"mnuFileAddReminder", "Add Medication Schedule"},
          {"mnuFileAddNewUser", "Add New User"},
          {"mnuFileExit", "Exit"}}},
        {"mnuUtils",
         "&Utilities",
         {{"mnuUtilsEditMedicationRecords", "Update Medication Records"},
          {"mnuUtilsEditPhysicianRecords", "Update Physician Records"},
          {"mnuUtilsUpdateAppointments", "Update Appointment Records"},
          {"mnuUtilsUpdateUser", "Update User Records"},
          {"mnuUtilDeleteSchedules", "Delete Schedule Records"},
          {"mnuUtilsEditUserProfile", "Update Owner Information"}}},
        {"mnuSchedules",
         "&Schedules",
         {{"mnuSchedulesSunday", "Sunday Schedule"},
          {"mnuSchedulesMonday", "Monday Schedule"},
          {"mnuSchedulesTuesday", "Tuesday Schedule"},
          {"mnuSchedulesWednesday", "Wednesday Schedule"},
          {"mnuSchedulesThursday", "Thursday Schedule"},
          {"mnuSchedulesFriday", "Friday Schedule"},
          {"mnuSchedulesSaturday", "Saturday Schedule"}}},
        {"mnuReports",
         "&Reports",
         {{"mnuReportsPillList", "Medication List By User"},
          {"mnuReportsPillsByDoc", "Medication By Physician"},
          {"mnuReportsApptSchedule", "Appointment Schedule By User"},
          {"mnuReportsDocList", "Physician List"}}},
        {"mnuWindow",
         "&Window",
         {{"mnuWindowCascade", "Cascade"},
          {"mnuWindowH", "Tile Horizontally"},
          {"mnuWindowV", "Tile Vertically"},
          {"mnuWindowArrangeIcons", "Arrange Icons"}}},
        {"mnuHelp", "&Help", {{"mnuHelpShowHelp", "Corvane Help"}, {"mnuHelpAbout", "About Corvane"}}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), int(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar[int(m)]->text(), menus[m].caption);
        QMenu* menu = window->menu(menus[m].name);
        ASSERT_NE(menu, nullptr) << menus[m].name.toStdString();
        EXPECT_EQ(bar[int(m)]->menu(), menu);
        const QList<QAction*> actions = menu->actions();
        // n items with a separator between each pair give 2n−1 actions. For example, File's 6
        // items give 11 actions.
        const int expected = int(menus[m].items.size()) * 2 - 1;
        ASSERT_GE(actions.size(), expected) << menus[m].name.toStdString();
        // Even positions hold the items, with item i/2 at position i. Odd positions hold the
        // separators.
        for (int i = 0; i < expected; ++i) {
            if (i % 2 == 1) {
                EXPECT_TRUE(actions[i]->isSeparator()) << menus[m].name.toStdString() << " " << i;
                continue;
            }
            EXPECT_EQ(actions[i]->objectName(), menus[m].items[size_t(i / 2)].first);
            EXPECT_EQ(actions[i]->text(), menus[m].items[size_t(i / 2)].second);
        }
        // Beyond the specified items, after a separator: the doses of the day and their history.
        std::vector<std::pair<QString, QString>> added;
        if (menus[m].name == "mnuSchedules") added = {{"mnuSchedulesDoses", "Today's &Doses"}};
        if (menus[m].name == "mnuReports") added = {{"mnuReportsDoses", "Doses By User"}};
        // Each added entry follows as a separator and then an item. For Schedules, 7 items make
        // the expected count 13, so the separator sits at 13 and "Today's Doses" at 14. The bound
        // stops the loop rather than reading past a shorter menu.
        for (size_t a = 0; a < added.size() && expected + 2 * int(a) + 1 < actions.size(); ++a) {
            EXPECT_TRUE(actions[expected + 2 * int(a)]->isSeparator()) << menus[m].name.toStdString();
            EXPECT_EQ(actions[expected + 2 * int(a) + 1]->objectName(), added[a].first);
            EXPECT_EQ(actions[expected + 2 * int(a) + 1]->text(), added[a].second);
        }
        // The Window menu is left out of the exact count because it also lists the open child
        // windows.
        if (menus[m].name != "mnuWindow") { EXPECT_EQ(actions.size(), expected + 2 * int(added.size())); }
    }
}

TEST_F(MainWindowTest, LoadSetsCaptionBackgroundAndIconWithoutBoxes) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane  -  7.0.2    Jane Doe"));
    EXPECT_TRUE(responder.boxes().empty());
    // Load must have created the global record object.
    EXPECT_TRUE(objPill);
    EXPECT_FALSE(window->windowIcon().isNull());
    // The picture (red, 40 by 30) in the middle of the white client area, and white elsewhere.
    const QImage shown = window->mdiArea()->viewport()->grab().toImage();
    // The client area must be larger than the picture, or the centred rectangle below would not
    // fit.
    ASSERT_GT(shown.width(), 40);
    ASSERT_GT(shown.height(), 30);
    // Centres the picture. In a 400 by 300 viewport it covers x 180 to 219 and y 135 to 164.
    const QRect picture((shown.width() - 40) / 2, (shown.height() - 30) / 2, 40, 30);
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) != (picture.contains(x, y) ? QColor(Qt::red) : QColor(Qt::white))) ++wrong;
    // Every pixel must match: red inside the rectangle and white everywhere else.
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(mainMdiArea(), window->mdiArea());
    // Load leaves the screen pointer at its default.
    EXPECT_EQ(ui::screenPointer(), ui::vbDefault);
    EXPECT_TRUE(launches.launches().empty());
}

// Runs load over a folder without pictures. Every case that finishes therefore ends with two
// file-not-found boxes.
TEST(MainWindowLoad, FailuresAreAnsweredAndTheLoadGoesOn) {
    QTemporaryDir folder;  // no pictures in it
    setProgramFolderForTesting(folder.path());
    struct Case {
        int failNext;  // creations that fail
        int32_t number;
        int registrations;  // regsvr32 started
        QStringList boxes;
        bool throws;
    };
    const QString noFile = QStringLiteral("53 - File not found");
    // When one creation fails with object-not-set or no-interface, a registration is launched once
    // and the retry succeeds. Error 429 shows its own box and launches nothing. When two
    // no-interface failures come in a row, load throws before any picture box.
    const std::vector<Case> cases = {
        {0, 0, 0, {noFile, noFile}, false},
        {1, rt::errObjectNotSet, 1, {noFile, noFile}, false},
        {1, rt::errNoInterface, 1, {noFile, noFile}, false},
        {1, 429, 0, {"429 - Creation failed", noFile, noFile}, false},
        {2, rt::errNoInterface, 1, {}, true},
    };
    for (const Case& c : cases) {
        // The factory, responder, recorder and window are built fresh for each case, so boxes and
        // launches never carry over between cases.
        test::FakePillFactory factory;
        factory.failNext = c.failNext;
        factory.failNumber = c.number;
        ui::ScriptedResponder responder;
        ui::LaunchRecorder launches;
        frmMain window;
        bool threw = false;
        try {
            window.load();
        } catch (const rt::Error&) { threw = true; }
        EXPECT_EQ(threw, c.throws);
        QStringList shown;
        for (const ui::ShownBox& b : responder.boxes()) {
            shown << b.prompt;
            // Load's boxes carry the OK button with no icon and the program's caption as their
            // title.
            EXPECT_EQ(b.buttons, ui::vbOKOnly);  // no icon
            EXPECT_EQ(b.title, QStringLiteral("Corvane"));
        }
        EXPECT_EQ(shown, c.boxes) << "case " << c.number;
        // This is an ASSERT so that launches()[0] is never read when nothing was launched.
        ASSERT_EQ(int(launches.launches().size()), c.registrations);
        if (c.registrations) { EXPECT_EQ(launches.launches()[0].arguments, QStringList({"/s", "pills.dll"})); }
        if (!c.throws) {
            EXPECT_TRUE(objPill);
            EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Corvane  -  7.0.2    ")));
        }
    }
    // Clears the folder setting, so later tests do not see this deleted temporary folder.
    setProgramFolderForTesting(QString());
}

TEST_F(MainWindowTest, OnAnEmptyDatabaseEveryCheckedCommandShowsItsMessageAndOpensNothing) {
    struct Case {
        QString item;
        QString message;
        int32_t icon;
    };
    const std::vector<Case> cases = {
        {"mnuFileAddMedication", kNoPhysicianForMedication, ui::vbExclamation},
        {"mnuFileAddAppointment", kNoPhysicianForAppointment, ui::vbExclamation},
        {"mnuFileAddReminder", kNoMedicationForSchedule, ui::vbExclamation},
        {"mnuUtilsEditMedicationRecords", kNoMedicationToUpdate, ui::vbExclamation},
        {"mnuUtilsEditPhysicianRecords", kNoPhysicianToUpdate, ui::vbExclamation},
        {"mnuUtilsUpdateAppointments", kNoAppointmentToUpdate, ui::vbExclamation},
        {"mnuUtilDeleteSchedules", "No Schedule records were found! ", ui::vbExclamation},
        {"mnuReportsPillList", "No Medication records were found! ", ui::vbExclamation},
        {"mnuReportsPillsByDoc", "No Medication records were found! ", ui::vbExclamation},
        {"mnuReportsApptSchedule", "No current or advance Appointment records were found! ", ui::vbExclamation},
        {"mnuReportsDocList", "No Physician records were found! ", ui::vbExclamation},
        {"mnuSchedulesSunday", "No medication scheduled for Sunday! ", ui::vbInformation},
        {"mnuSchedulesMonday", "No medication scheduled for Monday! ", ui::vbInformation},
        {"mnuSchedulesTuesday", "No medication scheduled for Tuesday! ", ui::vbInformation},
        {"mnuSchedulesWednesday", "No medication scheduled for Wednesday! ", ui::vbInformation},
        {"mnuSchedulesThursday", "No medication scheduled for Thursday! ", ui::vbInformation},
        {"mnuSchedulesFriday", "No medication scheduled for Friday! ", ui::vbInformation},
        {"mnuSchedulesSaturday", "No medication scheduled for Saturday! ", ui::vbInformation},
    };
    for (const Case& c : cases) {
        responder.clear();
        int pointerAtBox = -1;
        // The hook runs while the box is up and captures the window's pointer at that moment. Each
        // case expects the default pointer there.
        responder.onShow([&](const ui::ShownBox&) { pointerAtBox = ui::pointer(window); });
        trigger(c.item);
        ASSERT_EQ(responder.boxes().size(), 1u) << c.item.toStdString();
        const ui::ShownBox& box = responder.boxes()[0];
        EXPECT_EQ(box.prompt, c.message) << c.item.toStdString();
        EXPECT_EQ(box.buttons, ui::vbOKOnly | c.icon) << c.item.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("Corvane"));
        EXPECT_EQ(pointerAtBox, ui::vbDefault) << c.item.toStdString();
        EXPECT_EQ(childCount(), 0) << c.item.toStdString();
        // A failed check leaves the shared recordset unset.
        EXPECT_EQ(rsShared, nullptr) << c.item.toStdString();
    }
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(days.isEmpty());
    EXPECT_TRUE(shownReports.isEmpty());
    // Records the day names the schedule checks asked the store for. They come one per schedule
    // command, in the order the commands were triggered.
    EXPECT_EQ(factory.script->days, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

TEST_F(MainWindowTest, FailedCheckReadsCountAsEmpty) {
    // A read that fails counts as having no rows. The command then shows its ordinary empty-table
    // message rather than an error box.
    factory.script->failing << "RefreshDocs"
                            << "LoadPills";
    trigger("mnuFileAddMedication");
    trigger("mnuUtilsEditMedicationRecords");
    EXPECT_EQ(prompts(), QStringList({kNoPhysicianForMedication, kNoMedicationToUpdate}));
    EXPECT_EQ(childCount(), 0);
}

TEST_F(MainWindowTest, CommandsWithoutACheckOpenTheirFormsAtOnce) {
    const std::vector<std::pair<QString, QString>> cases = {{"mnuFileAddDoctor", "frmAddDoc"},
                                                            {"mnuFileAddNewUser", "frmAddUser"},
                                                            {"mnuUtilsUpdateUser", "frmUpdateUser"},
                                                            {"mnuUtilsEditUserProfile", "frmUpdateOwner"}};
    for (const auto& [item, form] : cases) {
        trigger(item);
        EXPECT_EQ(loads.value(form), 1) << item.toStdString();
        QWidget* open = forms::openForm(form);
        ASSERT_NE(open, nullptr);
        ASSERT_NE(window->mdiArea()->activeSubWindow(), nullptr);
        EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), open);
        EXPECT_EQ(open->windowTitle(), QStringLiteral("Corvane  -  7.0.2"));
        // Child windows open without a maximise button.
        EXPECT_FALSE(window->mdiArea()->activeSubWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    }
    EXPECT_EQ(childCount(), 4);
    EXPECT_TRUE(responder.boxes().empty());
    // None of these four commands reads physicians.
    EXPECT_EQ(factory.script->calls.value("RefreshDocs"), 0);
}

TEST_F(MainWindowTest, AddMedicationScheduleChecksMedicationsFirstThenPhysicians) {
    struct Case {
        bool medications, physicians;
        QStringList messages;
        bool opens;
    };
    const std::vector<Case> cases = {
        {false, false, {kNoMedicationForSchedule}, false},
        {false, true, {kNoMedicationForSchedule}, false},
        {true, false, {kNoPhysicianForSchedule}, false},
        {true, true, {}, true},
    };
    for (const Case& c : cases) {
        responder.clear();
        // The reads and call counts are reset for each case, so rows and calls from the case
        // before never leak into this one.
        factory.script->reads.clear();
        factory.script->calls.clear();
        if (c.medications) setRows({"LoadPills"});
        if (c.physicians) setRows({"RefreshDocs"});
        trigger("mnuFileAddReminder");
        EXPECT_EQ(prompts(), c.messages);
        // Physicians are read only after medications pass. With no medications, RefreshDocs is
        // never called.
        EXPECT_EQ(factory.script->calls.value("RefreshDocs"), c.medications ? 1 : 0);
        EXPECT_EQ(forms::openForm("frmAddReminder") != nullptr, c.opens);
    }
}

TEST_F(MainWindowTest, OnlyOldAppointmentsMeanNothingToUpdateOrShow) {
    // The check reads appointments from yesterday on; older ones exist but do not count.
    factory.script->reads["LoadAppts"] = someRows();
    // LoadAppts returns a row, but the checks do not count that read, so both commands still
    // report nothing.
    trigger("mnuUtilsUpdateAppointments");
    trigger("mnuReportsApptSchedule");
    EXPECT_EQ(prompts(),
              QStringList({kNoAppointmentToUpdate, "No current or advance Appointment records were found! "}));
    EXPECT_EQ(forms::openForm("frmEditAppts"), nullptr);
    EXPECT_TRUE(shownReports.isEmpty());
}

TEST_F(MainWindowTest, WithRecordsEachCheckedCommandOpensItsTarget) {
    // Gives every read these commands check one row, so each command passes its check.
    setRows({"RefreshDocs", "LoadPills", "RefreshAppts", "RefreshSchedules", "RefreshPills", "LoadReminder"});
    const std::vector<std::pair<QString, QString>> formCases = {
        {"mnuFileAddMedication", "frmAddPill"},         {"mnuFileAddAppointment", "frmAddAppointment"},
        {"mnuFileAddReminder", "frmAddReminder"},       {"mnuUtilsEditMedicationRecords", "frmEditPill"},
        {"mnuUtilsEditPhysicianRecords", "frmEditDoc"}, {"mnuUtilsUpdateAppointments", "frmEditAppts"},
        {"mnuUtilDeleteSchedules", "frmUpdateReminder"}};
    for (const auto& [item, form] : formCases) {
        trigger(item);
        EXPECT_EQ(loads.value(form), 1) << item.toStdString();
        // The pointer is back at its default once each form has opened.
        EXPECT_EQ(ui::pointer(window), ui::vbDefault);
    }
    EXPECT_EQ(childCount(), int(formCases.size()));

    trigger("mnuReportsPillList");
    trigger("mnuReportsPillsByDoc");
    trigger("mnuReportsApptSchedule");
    trigger("mnuReportsDocList");
    // One report kind is recorded per command, in the order the commands were triggered.
    EXPECT_EQ(shownReports, QList<int>({int(reports::ListReport::Pills), int(reports::ListReport::PillByDoc),
                                        int(reports::ListReport::Appointments), int(reports::ListReport::DocList)}));
    EXPECT_EQ(pointerAtReport, ui::vbDefault);

    trigger("mnuSchedulesWednesday");
    trigger("mnuSchedulesSunday");
    EXPECT_EQ(days, QStringList({"Wed", "Sun"}));
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(MainWindowTest, FridayAndSundayShowRaisedErrorsOtherDaysCountThemAsNothingFound) {
    // Every LoadReminder call raises error 3704.
    factory.script->raising["LoadReminder"] = 3704;
    trigger("mnuSchedulesFriday");
    trigger("mnuSchedulesMonday");
    trigger("mnuSchedulesSunday");
    // Friday and Sunday show the raised error as "number - text" with only an OK button. Monday
    // turns the same error into its nothing-scheduled message.
    ASSERT_EQ(responder.boxes().size(), 3u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("3704 - Raised by the test"));
    EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(responder.boxes()[1].prompt, QStringLiteral("No medication scheduled for Monday! "));
    EXPECT_EQ(responder.boxes()[2].prompt, QStringLiteral("3704 - Raised by the test"));
    // No day report is shown when the read raised an error.
    EXPECT_TRUE(days.isEmpty());
}

TEST_F(MainWindowTest, ASecondOpeningBringsTheOpenFormForwardWithItsFields) {
    setRows({"RefreshDocs"});
    trigger("mnuFileAddMedication");
    auto* first = qobject_cast<app::RecordForm*>(forms::openForm("frmAddPill"));
    ASSERT_NE(first, nullptr);
    // Typed text marks this instance, so it can be recognised when it is brought forward.
    txtBox(first, 0)->setText(QStringLiteral("Aspirin"));
    // Another form takes the front before the second opening.
    trigger("mnuFileAddDoctor");
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), forms::openForm("frmAddDoc"));

    trigger("mnuFileAddMedication");
    EXPECT_EQ(forms::openForm("frmAddPill"), first);
    // The load count is still 1, so the open form was brought forward without formLoad running
    // again.
    EXPECT_EQ(loads.value("frmAddPill"), 1);
    EXPECT_EQ(txtBox(first, 0)->text(), QStringLiteral("Aspirin"));
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), first);
    EXPECT_EQ(childCount(), 2);

    // Once closed, the next opening loads it afresh.
    QTest::mouseClick(first->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    // The Exit click only schedules the form's deletion. Deferred deletes must be flushed before
    // openForm reports that the form is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::openForm("frmAddPill"), nullptr);
    trigger("mnuFileAddMedication");
    auto* again = qobject_cast<app::RecordForm*>(forms::openForm("frmAddPill"));
    ASSERT_NE(again, nullptr);
    // A second load means this is a new instance, with its text box empty.
    EXPECT_EQ(loads.value("frmAddPill"), 2);
    EXPECT_EQ(txtBox(again, 0)->text(), QString());
}

TEST_F(MainWindowTest, ExitClosesOpenFormsWithoutQuestions) {
    trigger("mnuFileAddDoctor");
    trigger("mnuFileAddNewUser");
    trigger("mnuUtilsEditUserProfile");
    ASSERT_EQ(childCount(), 3);
    QPointer<QWidget> form = forms::openForm("frmAddDoc");
    trigger("mnuFileExit");
    // Flushes the deletions scheduled by the exit, so the closed forms are really gone before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(forms::openFormNames().isEmpty());
    ASSERT_FALSE(window.isNull());
    // Exit closes the child forms and hides the window. The window itself is not deleted.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(childCount(), 0);
}

TEST_F(MainWindowTest, WindowCommandsArrangeTheChildWindows) {
    trigger("mnuFileAddDoctor");
    trigger("mnuFileAddNewUser");
    // The window is given room so the two tiled children end up at distinct positions.
    window->resize(1000, 700);
    QApplication::processEvents();
    const QList<QMdiSubWindow*> subs = window->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    trigger("mnuWindowV");
    // Tiling vertically puts the children side by side, with the same y and different x.
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    EXPECT_NE(subs[0]->x(), subs[1]->x());
    trigger("mnuWindowH");
    EXPECT_EQ(subs[0]->x(), subs[1]->x());
    EXPECT_NE(subs[0]->y(), subs[1]->y());
    trigger("mnuWindowCascade");
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileAndReportsNothingWhenItIsMissing) {
    // With no help file present, nothing is launched and no box is shown.
    trigger("mnuHelpShowHelp");
    EXPECT_TRUE(launches.launches().empty());
    EXPECT_TRUE(responder.boxes().empty());

    QDir(folder.path()).mkpath("Help");
    QFile help(folder.filePath("Help/corvane help.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<html></html>");
    help.close();
    trigger("mnuHelpShowHelp");
    ASSERT_EQ(launches.launches().size(), 1u);
    // The launched command's arguments end with the help file's path inside the program folder.
    EXPECT_TRUE(launches.launches()[0].arguments.join(' ').endsWith("Help/corvane help.html"));
}

TEST_F(MainWindowTest, WindowMenuListsTheOpenChildWindows) {
    trigger("mnuFileAddDoctor");
    trigger("mnuFileAddNewUser");
    QMenu* menu = window->menu("mnuWindow");
    // Emitting aboutToShow makes the menu rebuild its list of child windows without the menu being
    // opened.
    emit menu->aboutToShow();
    QStringList listed;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->objectName().isEmpty()) listed << a->text();
    EXPECT_EQ(listed.size(), 2);
    for (const QString& text : listed) EXPECT_TRUE(text.endsWith("Corvane  -  7.0.2")) << text.toStdString();
}

TEST_F(MainWindowTest, AboutIsShownModallyWhenItsFormIsThere) {
    bool wasModal = false;
    forms::registerForm("frmAboutCorvane", [&wasModal] {
        auto* about = new QDialog;
        // The zero-delay timer fires inside the dialog's own event loop, so it runs only while the
        // dialog is up. It records whether the dialog is modal and visible, then accepts it so the
        // command can return.
        QTimer::singleShot(0, about, [about, &wasModal] {
            wasModal = about->isModal() && about->isVisible();
            about->accept();
        });
        return about;
    });
    trigger("mnuHelpAbout");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(childCount(), 0);
    // Only this form is unregistered here; TearDown unregisters the forms in kFormNames.
    forms::unregisterForm("frmAboutCorvane");
    forms::closeAllForms();
}

TEST_F(MainWindowTest, AboutOpensNothingUntilItsFormIsThere) {
    // With no About form registered, the command opens nothing and shows no box.
    trigger("mnuHelpAbout");
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_EQ(childCount(), 0);
}

}  // namespace
