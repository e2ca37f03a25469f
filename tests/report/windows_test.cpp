// Report windows in the real main window, driven from the keyboard and the mouse: moving
// between and closing child windows, closing a preview, and the names a report prints
// and exports under.
#include "app/reports/reportwindows.h"
#include "platform/report/preview.h"
#include "tests/common/formtest.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

using reports::ReportId;

namespace {

class ReportWindows : public test::FormTest {
protected:
    void SetUp() override {
        // The user's folders of this test: documents in a folder of its own.
        ASSERT_TRUE(home.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        ASSERT_TRUE(QDir().mkpath(home.filePath("config")));
        ASSERT_TRUE(QDir().mkpath(documents()));
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QString("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents()).toUtf8());
        dirs.close();
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents());

        FormTest::SetUp();
        // The reports read the database by its path from the current folder, the program's.
        oldFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        reports::install();
        ASSERT_TRUE(exec(
            "INSERT INTO tblDaily (DailyID, UserName, Med, Thu, AM8) VALUES ('D-1', 'Ann', 'Aspirin', 'YES', 'YES');"));
        ASSERT_TRUE(
            exec("INSERT INTO tblPills (PillID, PillName, UserName, Doctor, Cost) VALUES ('M-1', 'Aspirin', 'Ann', 'Dr "
                 "A', 2);"));
        ASSERT_TRUE(exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr A');"));
    }
    void TearDown() override {
        reports::releaseReports();
        QDir::setCurrent(oldFolder);
        FormTest::TearDown();
        if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    QString documents() const { return home.filePath("Documents"); }
    QMdiArea* area() const { return window->mdiArea(); }
    QString active() const {
        QMdiSubWindow* sub = area()->activeSubWindow();
        return sub ? sub->objectName() : QString();
    }
    // A key pressed where the keyboard is now, as a user presses it.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clicks a button that opens a modal dialog, and hands the dialog to `answer` once it shows.
    static void clickThenAnswer(QAbstractButton* button, std::function<void(QWidget*)> answer) {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(dialog);
            // A dialog the answer left open (a failed check) is cancelled, so the test goes on.
            QApplication::processEvents();
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()); open && open == dialog) {
                ADD_FAILURE() << "the dialog stayed open";
                open->reject();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(answered);
    }

    QTemporaryDir home;
    QByteArray oldConfig;
    QString oldFolder;
};

}  // namespace

TEST_F(ReportWindows, ControlF6AndControlTabGoToTheNextChildControlF4ClosesIt) {
    menu("mnuSchedulesThursday");
    menu("mnuReportsPillList");
    menu("mnuFileAddDoctor");
    const QStringList order = {"rptThursdayWindow", "rptPillsWindow", "frmAddDocWindow"};
    ASSERT_EQ(active(), "frmAddDocWindow");
    // Forward through the children as the Window menu lists them, round to the first again.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F6, Qt::ControlModifier}, std::pair{Qt::Key_Tab, Qt::ControlModifier}}) {
        for (int i = 0; i < 3; ++i) {
            press(key, modifiers);
            EXPECT_EQ(active(), order[i]) << QKeySequence(key | modifiers).toString().toStdString();
            EXPECT_TRUE(area()->activeSubWindow()->isAncestorOf(QApplication::focusWidget()));
        }
    }
    // From inside a notes field too, which takes Tab for itself.
    auto* notes = forms::openForm("frmAddDoc")->findChild<QTextEdit*>();
    ASSERT_NE(notes, nullptr);
    notes->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(notes, "Call first");
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(active(), "rptThursdayWindow");
    EXPECT_EQ(notes->toPlainText(), "Call first");
    press(Qt::Key_F6, Qt::ControlModifier);
    press(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_EQ(active(), "frmAddDocWindow");

    // Back with Shift.
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), "rptPillsWindow");
    press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), "rptThursdayWindow");

    // Ctrl+F4 closes the active child, a report's as a form's; the keyboard goes on in the next.
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(reports::reportWindow(ReportId::Thursday), nullptr);
    ASSERT_EQ(area()->subWindowList().size(), 2);
    ASSERT_FALSE(active().isEmpty());
    EXPECT_TRUE(area()->activeSubWindow()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F4, Qt::ControlModifier);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(area()->subWindowList().isEmpty());
    EXPECT_EQ(reports::reportWindow(ReportId::Pills), nullptr);
    EXPECT_EQ(forms::openForm("frmAddDoc"), nullptr);
}

TEST_F(ReportWindows, AFolderInsideTheProgramsIsNeverSuggested) {
    menu("mnuReportsPillList");
    report::PreviewWindow* preview = reports::reportWindow(ReportId::Pills);
    ASSERT_NE(preview, nullptr);
    const QString program = QCoreApplication::applicationDirPath();
    const QString written = program + "/Medication List By User.pdf";
    clickThenAnswer(preview->findChild<QToolButton*>("btnExportPdf"), [&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->setDirectory(program);
        files->selectFile("Medication List By User.pdf");
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_TRUE(QFile::exists(written));
    QFile::remove(written);
    // Saved there once at the user's word; offered the documents folder again after.
    EXPECT_EQ(preview->suggestedFile(), documents() + "/Medication List By User.pdf");
}

TEST_F(ReportWindows, EscapeClosesAPreviewWhereverItsKeyboardIs) {
    menu("mnuReportsPillList");
    report::PreviewWindow* preview = reports::reportWindow(ReportId::Pills);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == preview);
    // From the zoom list too (its list closed): the preview closes, nothing else.
    menu("mnuFileAddDoctor");
    menu("mnuReportsPillList");
    preview = reports::reportWindow(ReportId::Pills);
    ASSERT_NE(preview, nullptr);
    preview->findChild<QComboBox*>("cboZoom")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Escape);
    EXPECT_EQ(reports::reportWindow(ReportId::Pills), nullptr);
    EXPECT_EQ(reports::reportFrame(ReportId::Pills), nullptr);
    EXPECT_NE(forms::openForm("frmAddDoc"), nullptr);
}

TEST_F(ReportWindows, PrintAndExportNameTheReportInTheUsersFolders) {
    menu("mnuSchedulesThursday");
    report::PreviewWindow* preview = reports::reportWindow(ReportId::Thursday);
    ASSERT_NE(preview, nullptr);

    // Print: the job is the report's; printing to a file offers its name in the documents folder.
    clickThenAnswer(preview->findChild<QToolButton*>("btnPrint"), [&](QWidget* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->printer()->docName(), "Thursday Schedule");
        auto* file = print->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->text(), documents() + "/Thursday Schedule.pdf");
        QTest::keyClick(print, Qt::Key_Escape);
    });

    // Export: the same name in the same folder, never the program folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    clickThenAnswer(preview->findChild<QToolButton*>("btnExportPdf"), [&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->directory().absolutePath(), documents());
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Thursday Schedule.pdf");
        // The user goes to another folder and saves there (the dialog's own workings are
        // Qt's: it is answered directly, as the message boxes are).
        files->setDirectory(elsewhere.path());
        files->selectFile("Thursday Schedule.pdf");
        static_cast<QDialog*>(files)->accept();
    });
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("Thursday Schedule.pdf")));
    EXPECT_FALSE(QFile::exists(folder.path() + "/Thursday Schedule.pdf"));

    // The next report suggests its own name in the folder chosen last.
    menu("mnuReportsPillList");
    preview = reports::reportWindow(ReportId::Pills);
    ASSERT_NE(preview, nullptr);
    clickThenAnswer(preview->findChild<QToolButton*>("btnExportPdf"), [&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->directory().absolutePath(), QDir(elsewhere.path()).absolutePath());
        auto* name = files->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Medication List By User.pdf");
        QTest::keyClick(files, Qt::Key_Escape);
    });
    clickThenAnswer(preview->findChild<QToolButton*>("btnPrint"), [&](QWidget* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->printer()->docName(), "Medication List By User");
        auto* file = print->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->text(), QDir(elsewhere.path()).absolutePath() + "/Medication List By User.pdf");
        QTest::keyClick(print, Qt::Key_Escape);
    });
}
