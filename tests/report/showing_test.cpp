// The data environment and the showing sequence inside the program: real database
// file, real windows in a child-window area, boxes answered by the scripted responder.
#include "app/frame/frmMain.h"
#include "app/global.h"
#include "app/reports/dataenv.h"
#include "app/reports/dayschedule.h"
#include "app/reports/reportwindows.h"
#include "platform/data/shape.h"
#include "platform/report/paper.h"
#include "platform/report/preview.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"
#include "store/pillfactory.h"
#include "tests/common/database.h"
#include "tests/report/pdfreadback.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using reports::ReportId;

namespace {

// Each test gets its own program folder with a database, current folder, fixed clock, owner name,
// paper and main window with a child-window area. These are process-wide settings, so TearDown
// puts every one back for the next test.
class ShowingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        oldFolder = QDir::currentPath();
        // The reports' connection string names the database by a relative path (Med\pills.kvn), so
        // the current folder is set to the test's program folder.
        QDir::setCurrent(folder.path());
        setProgramFolderForTesting(folder.path());
        // Wednesday 7 March 2012, noon.
        rt::setClock([] { return QDateTime(QDate(2012, 3, 7), QTime(12, 0)); });
        strOwnerName = "Pat Owner";
        // Whatever the machine's printer: the reports are laid out on Letter.
        report::setDefaultPaperForTesting(QPageSize(QPageSize::Letter));
        // The main window takes ownership of the area. The area is handed to the report code so
        // that report windows open inside it.
        window.setCentralWidget(area = new QMdiArea);
        setMainMdiArea(area);
        window.show();
    }
    // Reports are released while the area still exists, and the area is unregistered before the
    // window that owns it is destroyed. The shared pill object and recordset are cleared so no
    // later test sees them.
    void TearDown() override {
        reports::setBeforeShowHookForTesting({});
        reports::releaseReports();
        setMainMdiArea(nullptr);
        objPill = nullptr;
        rsShared = nullptr;
        rt::setClock({});
        report::setDefaultPaperForTesting(QPageSize());
        setProgramFolderForTesting({});
        QDir::setCurrent(oldFolder);
    }

    void exec(const QString& sql) { ASSERT_TRUE(folder.exec(sql)); }
    void addPill(const QString& user, double cost) {
        // IDs come from a per-test counter: M-1, M-2 and so on. RefillDate is a Julian day.
        exec(QString("INSERT INTO tblPills (PillID, PillName, UserName, Doctor, Cost, RefillDate) VALUES "
                     "('M-%1', 'Pill', '%2', 'Dr A', %3, 2455993.5)")
                 .arg(++pills)
                 .arg(user)
                 .arg(cost));
    }
    void addSchedule(const QString& id, const QString& user, const QString& day) {
        // The day argument is used as a column name, so it must be a day column such as "Wed".
        // Only that day and AM8 are set to YES.
        exec(QString(
                 "INSERT INTO tblDaily (DailyID, UserName, Med, %3, AM8) VALUES ('%1', '%2', 'Aspirin', 'YES', 'YES')")
                 .arg(id, user, day));
    }
    // The texts of every item of that name on every page of the report's preview, in page order.
    // The result is empty when the report has no window.
    QStringList fieldTexts(ReportId id, const QString& name) {
        QStringList out;
        report::PreviewWindow* w = reports::reportWindow(id);
        if (!w) return out;
        const report::Document& doc = w->document();
        for (int p = 0; p < doc.pageCount(); ++p) {
            const report::Page page = doc.page(p);
            for (const report::PlacedItem& it : page.items)
                if (it.name() == name) out << it.text;
        }
        return out;
    }

    test::ProgramFolder folder;
    QString oldFolder;
    QMainWindow window;
    QMdiArea* area = nullptr;
    // Takes the place of the message boxes and records each one asked for. An empty list means the
    // user was shown no box.
    ui::ScriptedResponder boxes;
    int pills = 0;
};

}  // namespace

TEST_F(ShowingTest, CommandsOpenTheConnectionOnFirstUseAndLeaveTheirResultOpen) {
    addPill("Ann", 1.5);
    addSchedule("D-1", "Ann", "Wed");
    addSchedule("D-2", "Ann", "Wed");
    reports::DataEnvironment& env = reports::dataReport();
    // Neither the connection nor the command's recordset exists before the first command runs.
    EXPECT_FALSE(env.conReport.isOpen());
    EXPECT_FALSE(reports::isOpen(env.rscmdPills_Grouping));
    env.cmdPills_Grouping();
    EXPECT_TRUE(env.conReport.isOpen());
    EXPECT_EQ(env.conReport.connectionString(),
              "PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data Source=Med\\pills.kvn;Persist Security "
              "Info=False;");
    ASSERT_TRUE(reports::isOpen(env.rscmdPills_Grouping));
    EXPECT_EQ(env.rscmdPills_Grouping->recordCount(), 1);
    // The generic command takes the schedule's ID as its one parameter. An ID with no rows, as
    // with D-99, leaves an open result with no records.
    env.cmdGenericReport_Grouping("D-2");
    ASSERT_TRUE(reports::isOpen(env.rscmdGenericReport_Grouping));
    env.rscmdGenericReport_Grouping->moveFirst();
    EXPECT_EQ(env.rscmdGenericReport_Grouping->chapter("cmdGenericReport")->recordCount(), 1);
    env.cmdGenericReport_Grouping("D-99");
    EXPECT_EQ(env.rscmdGenericReport_Grouping->recordCount(), 0);
    env.cmdDocs();
    EXPECT_TRUE(reports::isOpen(env.rscmdDocs));
    env.rscmdDocs->close();
    EXPECT_FALSE(reports::isOpen(env.rscmdDocs));
    // Releasing the data environment drops it entirely; the next dataReport() would make a new
    // one.
    reports::releaseDataReport();
    EXPECT_FALSE(reports::dataReportExists());
}

TEST_F(ShowingTest, SameReportTwiceReplacesItsPreviewWithCurrentData) {
    addPill("Ann", 1.5);
    reports::showPillsReport();
    // A QPointer becomes null once the old preview is deleted, which is how the replacement is
    // seen.
    QPointer<report::PreviewWindow> first = reports::reportWindow(ReportId::Pills);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), "Corvane  -  Medication");
    EXPECT_EQ(first->document().layout->title, "Pat Owner");
    EXPECT_EQ(fieldTexts(ReportId::Pills, "txtCost"), QStringList{"$1.50"});
    EXPECT_EQ(area->subWindowList().size(), 1);

    addPill("Ann", 2);
    // The owner name is read again at each showing, so the replacing preview carries the new
    // title.
    strOwnerName = "Pat Newname";
    reports::showPillsReport();
    EXPECT_FALSE(first);  // the old preview is gone
    ASSERT_TRUE(reports::reportWindow(ReportId::Pills));
    EXPECT_EQ(fieldTexts(ReportId::Pills, "txtCost"), (QStringList{"$1.50", "$2.00"}));
    EXPECT_EQ(reports::reportWindow(ReportId::Pills)->document().layout->title, "Pat Newname");
    EXPECT_EQ(area->subWindowList().size(), 1);

    // A different report opens beside it.
    reports::showPillByDocReport();
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_TRUE(reports::reportWindow(ReportId::Pills));
    EXPECT_EQ(reports::reportWindow(ReportId::PillByDoc)->windowTitle(), "Corvane  -  Medication By Physician");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ShowingTest, AReportClosedByTheUserIsShownAgain) {
    addPill("Ann", 1.5);
    reports::showPillsReport();
    ASSERT_TRUE(reports::reportFrame(ReportId::Pills));
    reports::reportFrame(ReportId::Pills)->close();
    // Closing the frame may only post a deletion. Running the posted deletions first makes the
    // window's absence visible to the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reports::reportWindow(ReportId::Pills));
    reports::showPillsReport();
    EXPECT_TRUE(reports::reportWindow(ReportId::Pills));
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(ShowingTest, ReportWindowsOpenAtTheirInsideSizeShowingThePageWidth) {
    addPill("Ann", 1.5);
    addSchedule("D-1", "Ann", "Wed");
    exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr A')");
    exec("INSERT INTO tblAppts (ApptID, DocName, ApptDate, UserName) VALUES ('A-1', 'Dr A', 2455994.5, 'Ann')");
    struct Case {
        ReportId id;
        void (*show)();
        QSize insideTwips;
    };
    // Inside sizes are in twips; Pills, for example, is 13485 x 7080 twips.
    const Case cases[] =
        {
            {ReportId::Pills, reports::showPillsReport, {13485, 7080}},
            {ReportId::PillByDoc, reports::showPillByDocReport, {12105, 6570}},
            {ReportId::DocList, reports::showDocListReport, {11070, 7200}},
            {ReportId::Appointments, reports::showApptsReport, {13650, 8310}},
            {ReportId::Wednesday,
             [] {
        // ShowDaySchedule takes the day text by reference and may empty it, so it needs a variable
        // of its own. The lambda has no captures, which lets it stand in the function-pointer
        // field.
        QString day = "Wed";
        ShowDaySchedule(day);
             },
             {11700, 8400}},
    };
    // At 15 twips to the pixel, Pills' 13485 x 7080 becomes 899 x 472 pixels.
    auto pixels = [](QSize twips) { return QSize(qRound(twips.width() / 15.0), qRound(twips.height() / 15.0)); };

    // Room for all of them: every cascade after a showing leaves each window its size.
    window.resize(1600, 1100);
    QCoreApplication::processEvents();
    // After each new showing, every window shown so far must still have its own size and still lie
    // wholly inside the area, cascade or not.
    for (size_t n = 0; n < std::size(cases); ++n) {
        cases[n].show();
        for (size_t i = 0; i <= n; ++i) {
            SCOPED_TRACE(reports::settingsOf(cases[i].id).name);
            report::PreviewWindow* preview = reports::reportWindow(cases[i].id);
            ASSERT_TRUE(preview);
            EXPECT_EQ(preview->size(), pixels(cases[i].insideTwips));
            EXPECT_TRUE(area->viewport()->rect().contains(reports::reportFrame(cases[i].id)->geometry()));
        }
    }
    // Each opens at the zoom that shows its page's whole width, and keeps it when resized.
    for (const Case& c : cases) {
        SCOPED_TRACE(reports::settingsOf(c.id).name);
        report::PreviewWindow* preview = reports::reportWindow(c.id);
        auto* scroll = preview->findChild<QScrollArea*>("pageScroll");
        auto* page = preview->findChild<QWidget*>("pageView");
        ASSERT_TRUE(scroll && page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(preview->fitsPageWidth());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        // The page may fall short of the viewport by up to 4 pixels, but never exceed it, which
        // would bring back the horizontal scroll bar.
        EXPECT_LE(page->width(), scroll->viewport()->width());
        EXPECT_GE(page->width(), scroll->viewport()->width() - 4);
        // Widened by 150 pixels, the preview must zoom again so that the page still fills the
        // width.
        reports::reportFrame(c.id)->resize(reports::reportFrame(c.id)->size() + QSize(150, 0));
        QCoreApplication::processEvents();
        EXPECT_LE(page->width(), scroll->viewport()->width());
        EXPECT_GE(page->width(), scroll->viewport()->width() - 4);
    }

    // A main window too small for them: the cascade gives each the area's size, no more.
    window.resize(700, 450);
    QCoreApplication::processEvents();
    cascadeChildWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(reports::settingsOf(c.id).name);
        EXPECT_EQ(reports::reportFrame(c.id)->size(), area->viewport()->size());
    }
}

TEST_F(ShowingTest, PhysicianListInTheLanguagesOrderAndOneUserWhateverTheCase) {
    int n = 0;
    for (const char* name : {"Zed Ames", "Émile Roy", "Dr. Zhou", "eve Park", "de Souza", "Edgar Lind"})
        exec(QString("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-%1', '%2')").arg(++n).arg(name));
    reports::showDocListReport();
    // Sorted in the language's order: "de Souza" comes before "Dr. Zhou" despite its lower case,
    // and "Émile Roy" falls between "Edgar Lind" and "eve Park".
    EXPECT_EQ(fieldTexts(ReportId::DocList, "txtDocName"),
              (QStringList{"de Souza", "Dr. Zhou", "Edgar Lind", "Émile Roy", "eve Park", "Zed Ames"}));

    // One user's medications print together, on one page, whatever case their name was typed in.
    addPill("Ann", 1.5);
    addPill("Bob", 2);
    addPill("ann", 3);
    reports::showPillsReport();
    report::PreviewWindow* w = reports::reportWindow(ReportId::Pills);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(fieldTexts(ReportId::Pills, "txtUserName"), (QStringList{"Ann", "Bob"}));
    // Ann's 1.50 and ann's 3.00 make one group totalling 4.50, named "Ann" as first typed. Bob's
    // 2.00 makes the second of the two pages.
    EXPECT_EQ(fieldTexts(ReportId::Pills, "fncTotalCost"), (QStringList{"4.50", "2.00"}));
}

TEST_F(ShowingTest, AppointmentsOlderThanADayAreLeftOut) {
    // Julian day of 7 March 2012 00:00 is 2455993.5; the clock stands at noon, so the
    // limit is 6 March noon: 3 PM that day is listed, noon itself and earlier are not.
    exec(
        "INSERT INTO tblAppts (ApptID, DocName, ApptDate, ApptTime, UserName) VALUES "
        "('A-1', 'Dr B', 2455994.5, '9:00 AM', 'Ann'), ('A-2', 'Dr A', 2455993.125, '3:00 PM', 'Ann'),"
        "('A-3', 'Dr A', 2455993.0, '12:00 PM', 'Ann'), ('A-4', 'Dr A', 2455995.5, '9:00 AM', 'Ann'),"
        "('A-5', 'Dr C', 2455992.5, '9:00 AM', 'Bob')");
    reports::showApptsReport();
    // Bob's only appointment, A-5, is older than the limit, so Ann is the only user listed.
    EXPECT_EQ(fieldTexts(ReportId::Appointments, "Text1"), QStringList{"Ann"});
    EXPECT_EQ(fieldTexts(ReportId::Appointments, "txtDocName"), (QStringList{"Dr A", "Dr A", "Dr B"}));
    // A-2 has a time of day, so it prints with one. A-4 and A-1 fall at midnight and print as
    // dates only, in Dr A, Dr B order.
    EXPECT_EQ(fieldTexts(ReportId::Appointments, "txtApptDate"),
              (QStringList{"3/6/2012 3:00:00 PM", "3/9/2012", "3/8/2012"}));
}

TEST_F(ShowingTest, DayTextsSelectTheirReportAndAreEmptied) {
    const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) addSchedule(QString("D-%1").arg(i), "Ann", days[i]);
    for (int i = 0; i < 7; ++i) {
        QString day = days[i];
        ShowDaySchedule(day);
        EXPECT_EQ(day, "");
        // The seven day reports are numbered one after another from Sunday.
        const ReportId id = ReportId(int(ReportId::Sunday) + i);
        ASSERT_TRUE(reports::reportWindow(id)) << days[i];
        EXPECT_EQ(reports::reportWindow(id)->windowTitle(), QString("Corvane  -  %1 Schedule").arg(names[i]));
        EXPECT_EQ(fieldTexts(id, "txtAM8"), QStringList{"YES"});
    }
    EXPECT_EQ(area->subWindowList().size(), 7);
    reports::releaseReports();
    // Texts that are not exactly one of the seven short day names show nothing and raise no box,
    // yet are still emptied.
    for (const char* other : {"sun", "", "Sunday", "SAT", " Mon"}) {
        QString day = other;
        ShowDaySchedule(day);
        EXPECT_EQ(day, "") << other;
    }
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ShowingTest, TheDayReportShowsTheRowsItIsGivenNotWhatTheCheckLeftBehind) {
    addSchedule("D-1", "Ann", "Wed");
    // What a caller's check left in the shared recordset plays no part.
    rsShared = data::Recordset::create({"UserName", "Med"}, {{rt::Variant("Zed"), rt::Variant("Decoy")}});
    QString day = "Wed";
    ShowDaySchedule(day);
    EXPECT_EQ(fieldTexts(ReportId::Wednesday, "txtPillName"), QStringList{"Aspirin"});
    EXPECT_EQ(fieldTexts(ReportId::Wednesday, "Text1"), QStringList{"Ann"});
    // Given rows of its own, the window shows those.
    QStringList columns = {"UserName", "Med", "Dosage", "Schedule", "Qty", "Pharmacy", "RefillDate"};
    for (const char* h : {"AM1", "AM2", "AM3", "AM4", "AM5", "AM6", "AM7", "AM8", "AM9", "AM10", "AM11", "AM12",
                          "PM1", "PM2", "PM3", "PM4", "PM5", "PM6", "PM7", "PM8", "PM9", "PM10", "PM11", "PM12"})
        columns << h;
    // A row of Nulls except for UserName and Med, with the column names the day report's fields
    // read.
    data::Recordset::Row row(size_t(columns.size()), rt::Variant(rt::Null));
    row[0] = rt::Variant("Bea");
    row[1] = rt::Variant("Given");
    const data::RecordsetPtr given =
        data::groupRows(*data::Recordset::create(columns, {row}), "cmdWedReminder", "UserName");
    // The Wednesday report is unloaded first, so showing it again builds a new window from the
    // given rows.
    reports::unloadReport(ReportId::Wednesday);
    reports::showReportWindow(ReportId::Wednesday, given);
    EXPECT_EQ(fieldTexts(ReportId::Wednesday, "txtPillName"), QStringList{"Given"});
    // Without open rows there is nothing to show.
    given->close();
    reports::unloadReport(ReportId::Wednesday);
    EXPECT_THROW(reports::showReportWindow(ReportId::Wednesday, given), rt::Error);
    // Both a closed recordset and a null one throw, and neither leaves a window behind.
    EXPECT_THROW(reports::showReportWindow(ReportId::Wednesday, nullptr), rt::Error);
    EXPECT_FALSE(reports::reportWindow(ReportId::Wednesday));
}

TEST_F(ShowingTest, AFailedShowingKeepsTheDayTextAndSaysWhy) {
    addSchedule("D-1", "Ann", "Sun");
    struct Case {
        rt::Error error;
        const char* prompt;
        int32_t buttons;
        const char* title;
    };
    // Error 482 gets the printer message with a critical icon. Any other error shows as "number -
    // description", with OK only and the program's title.
    const Case cases[] = {
        {rt::Error(482), "Make sure your printer is ON and has paper! ", ui::vbCritical, "Printer Error"},
        {rt::Error(5, "Invalid procedure call"), "5 - Invalid procedure call", ui::vbOKOnly, "Corvane"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Throwing from the hook makes the showing fail before the window appears. The hook holds
        // c by reference, and c lives through the call.
        reports::setBeforeShowHookForTesting([&](ReportId) { throw c.error; });
        QString day = "Sun";
        ShowDaySchedule(day);
        // A failed showing leaves the day text as it was.
        EXPECT_EQ(day, "Sun");
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].prompt, c.prompt);
        EXPECT_EQ(boxes.boxes()[0].buttons, c.buttons);
        EXPECT_EQ(boxes.boxes()[0].title, c.title);
        EXPECT_FALSE(reports::reportWindow(ReportId::Sunday));
    }
}

TEST_F(ShowingTest, WithoutTheDatabaseListReportsShowNothingAndSayNothing) {
    // Without the database file, the list reports show nothing and raise no box, while the generic
    // report throws.
    QFile::remove(folder.path() + "/med/pills.kvn");
    reports::showPillsReport();
    reports::showDocListReport();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_THROW(reports::showGenericReport("D-1"), rt::Error);
}

TEST_F(ShowingTest, TodaysScheduleShowsOnlyWhenThereIsOne) {
    objPill = pills::createPillIn(folder.path());
    ASSERT_TRUE(objPill);
    // The fixed clock makes today Wednesday. With no schedules in the table, nothing opens.
    ShowTodaysSchedule();  // a Wednesday without schedules
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.boxes().empty());
    addSchedule("D-1", "Ann", "Thu");
    addSchedule("D-2", "Ann", "Wed");
    ShowTodaysSchedule();
    EXPECT_TRUE(reports::reportWindow(ReportId::Wednesday));
    // Only today's report opens, though Thursday also has a schedule.
    EXPECT_FALSE(reports::reportWindow(ReportId::Thursday));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ShowingTest, GenericReportPrintsOnlyTheScheduleGiven) {
    addSchedule("D-1", "Ann", "Mon");
    addSchedule("D-2", "Ann", "Tue");
    // D-1 is Monday's and D-2 Tuesday's. Only D-2's row may print.
    reports::showGenericReport("D-2");
    report::PreviewWindow* w = reports::reportWindow(ReportId::Generic);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Corvane  -  New Medication Schedule");
    EXPECT_EQ(fieldTexts(ReportId::Generic, "txtPillName"), QStringList{"Aspirin"});
    EXPECT_EQ(fieldTexts(ReportId::Generic, "lblTitle"), QStringList{"New  Medication  Schedule"});
}

TEST_F(ShowingTest, PreviewNavigatesAndPrintsThroughAFilePrinter) {
    // Three users with Friday schedules give three pages, one for each user.
    for (int i = 0; i < 3; ++i) addSchedule(QString("D-%1").arg(i), QString("User %1").arg(i), "Fri");
    QString day = "Fri";
    ShowDaySchedule(day);
    report::PreviewWindow* w = reports::reportWindow(ReportId::Friday);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->pageCount(), 3);
    auto* next = w->findChild<QToolButton*>("btnNextPage");
    auto* last = w->findChild<QToolButton*>("btnLastPage");
    auto* first = w->findChild<QToolButton*>("btnFirstPage");
    ASSERT_TRUE(next && last && first);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 1);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 2);
    // On the last page the next-page button is disabled.
    EXPECT_FALSE(next->isEnabled());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 0);
    w->setZoom(2.0);
    EXPECT_DOUBLE_EQ(w->zoom(), 2.0);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path() + "/printed.pdf");
    // Printing goes to a PDF file instead of a device. A file over 1000 bytes shows the pages were
    // drawn into it.
    w->printOn(printer);
    EXPECT_GT(QFileInfo(folder.path() + "/printed.pdf").size(), 1000);
}

TEST_F(ShowingTest, PreviewAndExportAreLaidOutOnTheDefaultPaper) {
    addSchedule("D-1", "Ann", "Wed");
    struct Case {
        QPageSize::PageSizeId paper;
        int left;       // the day schedule's left margin on it
        QSizeF points;  // the exported paper
    };
    // A4 is 595.276 x 841.89 points, its millimetres times 72 / 25.4. The day schedule's left
    // margin is 400 twips on A4 and 500 on Letter.
    const Case cases[] = {{QPageSize::A4, 400, {595.276, 841.89}}, {QPageSize::Letter, 500, {612, 792}}};
    for (const Case& c : cases) {
        report::setDefaultPaperForTesting(QPageSize(c.paper));
        QString day = "Wed";
        // The second showing replaces the first window, so each case's preview is laid out on the
        // paper just set.
        ShowDaySchedule(day);
        report::PreviewWindow* w = reports::reportWindow(ReportId::Wednesday);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->document().layout->paper, report::paperTwips(QPageSize(c.paper)));
        EXPECT_EQ(w->document().layout->margins.left, c.left);
        const QString path = folder.path() + "/exported.pdf";
        w->exportToPdf(path);
        const QSizeF paper = test::pdfPaper(path);
        // Half a point of leeway allows for pdfinfo's rounding of the page size.
        EXPECT_NEAR(paper.width(), c.points.width(), 0.5);
        EXPECT_NEAR(paper.height(), c.points.height(), 0.5);
    }
}

TEST(ReportCommands, EachReportRunsItsOwnTextBlanksIncluded) {
    struct Case {
        ReportId id;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {ReportId::Pills, "cmdPills_Grouping",
         " SHAPE {Select * FROM tblPills}  AS cmdPills COMPUTE cmdPills BY 'UserName'"},
        {ReportId::DocList, "cmdDocs", "SELECT * FROM tblDocs ORDER BY DocName"},
        {ReportId::PillByDoc, "cmdPillByDoc_Grouping",
         " SHAPE {SELECT * FROM tblPills ORDER BY Doctor}  AS cmdPillByDoc COMPUTE cmdPillByDoc BY 'Doctor'"},
        {ReportId::Appointments, "cmdAppts_Grouping",
         " SHAPE {SELECT * FROM tblAppts WHERE ApptDate > (Now - 1) ORDER BY DocName,ApptDate}  AS cmdAppts COMPUTE "
         "cmdAppts BY 'UserName'"},
        {ReportId::Sunday, "cmdSunReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Sun = 'YES'}  AS cmdSunReminder COMPUTE cmdSunReminder BY 'UserName'"},
        {ReportId::Monday, "cmdMonReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Mon = 'YES'}  AS cmdMonReminder COMPUTE cmdMonReminder BY 'UserName'"},
        {ReportId::Tuesday, "cmdTueReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Tue = 'YES'}  AS cmdTueReminder COMPUTE cmdTueReminder BY 'UserName'"},
        {ReportId::Wednesday, "cmdWedReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Wed = 'YES'}  AS cmdWedReminder COMPUTE cmdWedReminder BY 'UserName'"},
        {ReportId::Thursday, "cmdThuReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Thu = 'YES'}  AS cmdThuReminder COMPUTE cmdThuReminder BY 'UserName'"},
        // Friday's text has one blank more before the brace.
        {ReportId::Friday, "cmdFriReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Fri = 'YES' }  AS cmdFriReminder COMPUTE cmdFriReminder BY 'UserName'"},
        {ReportId::Saturday, "cmdSatReminder_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE Sat = 'YES'}  AS cmdSatReminder COMPUTE cmdSatReminder BY 'UserName'"},
        {ReportId::Generic, "cmdGenericReport_Grouping",
         " SHAPE {SELECT * FROM tblDaily WHERE DailyID = ?}  AS cmdGenericReport COMPUTE cmdGenericReport BY "
         "'UserName'"},
    };
    // There is one case for every report, so none goes unchecked.
    ASSERT_EQ(std::size(cases), size_t(reports::kReportCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reports::DataEnvironment::commandName(c.id), c.name);
        // The texts must match character for character, Friday's extra blank included.
        EXPECT_EQ(reports::DataEnvironment::commandText(c.id), c.text);
    }
}
