// The owner profile forms and the About window, driven through their widgets.
#include "app/forms.h"
#include "app/frame/frmAboutCorvane.h"
#include "app/frame/frmAddOwner.h"
#include "app/frame/frmMain.h"
#include "app/frame/frmUpdateOwner.h"
#include "platform/registry/registry.h"
#include "platform/ui/units.h"
#include "scenario.h"
#include "tests/common/controls.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <functional>

using namespace test::controls;

using namespace scenario;

namespace {

// Picks which owner form a parameterized test builds.
enum class Kind { Add, Update };
// Lets gtest print the parameter as the form's class name.
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::Add ? "frmAddOwner" : "frmUpdateOwner"); }

// Runs the form's load step, then shows it and makes it the active window. This way setFocus calls
// and focusWidget checks in the tests act on this form.
std::unique_ptr<OwnerForm> makeForm(Kind kind) {
    std::unique_ptr<OwnerForm> form;
    if (kind == Kind::Add) form = std::make_unique<frmAddOwner>();
    else form = std::make_unique<frmUpdateOwner>();
    form->runLoad();
    form->show();
    QApplication::setActiveWindow(form.get());
    return form;
}

// Sets the seven text boxes in order. QStringList::value returns an empty string past the end, so
// a shorter list empties the rest and fill(form, {}) clears all seven.
void fill(OwnerForm* form, const QStringList& values) {
    for (int i = 0; i < 7; ++i) txtBox(form, i)->setText(values.value(i));
}

// The five required boxes are filled and the postal code and email are left empty. The tests use
// it wherever the input must pass every check.
const QStringList kComplete = {"Lee", "Ann", "12 Elm Street", "Springfield", "IL", "", ""};

}  // namespace

// Runs each owner test once for each form. For the add form the owner row is removed, so it loads
// against an empty owner table; the update form keeps whatever row the base fixture left.
class OwnerFormTest : public StartupTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        if (GetParam() == Kind::Add) store->owner.reset();
    }
    // Returns the write log for the form being tested: AddOwner calls for the add form and
    // UpdateOwner calls for the update form.
    const std::vector<QStringList>& writes() const {
        return GetParam() == Kind::Add ? store->addOwnerCalls : store->updateOwnerCalls;
    }
};

// The same form takes each case in turn. The checks run in box order and report only the first
// failure, in one critical box, with the focus put on the failing box and nothing written.
// Blank-only text counts as missing, and State needs two characters after trimming, so " I  "
// trims to "I" and fails.
TEST_P(OwnerFormTest, ChecksStopAtTheFirstFailureWithTheFocusOnItsBox) {
    struct Case {
        QStringList values;
        QString message;
        int focus;
    };
    const std::vector<Case> cases = {
        {{"", "", "", "", "", "", ""}, "Last Name is missing! ", 0},
        {{"   ", "Ann", "x", "y", "IL"}, "Last Name is missing! ", 0},
        {{"Lee", "", "x", "y", "IL"}, "First Name is missing! ", 1},
        {{"Lee", "Ann", " ", "y", "IL"}, "Address is missing! ", 2},
        {{"Lee", "Ann", "x", "", "IL"}, "City Name is missing! ", 3},
        {{"Lee", "Ann", "x", "y", "I"}, "State/Prov is incomplete! ", 4},
        {{"Lee", "Ann", "x", "y", " I  "}, "State/Prov is incomplete! ", 4},
    };
    auto form = makeForm(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " for " + c.values.join('|').toStdString());
        // Clears earlier boxes so that each case sees exactly one.
        responder.clear();
        fill(form.get(), c.values);
        form->cmdSave_Click();
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_EQ(responder.boxes()[0].prompt, c.message);
        EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
        EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
        EXPECT_EQ(QApplication::focusWidget(), txtBox(form, c.focus));
        EXPECT_TRUE(writes().empty());
        EXPECT_TRUE(form->isVisible());
    }
}

// Every box is trimmed, State and the postal code are upper-cased, and the email is lower-cased.
// The eighth field is the first name, a space, then the last name. Choosing option 1 stores NO.
// The add form's list has one extra field before the reminder, so it has 11 fields against the
// update form's 10.
TEST_P(OwnerFormTest, SavesTrimmedValuesWithCaseChangesAndTheFullName) {
    auto form = makeForm(GetParam());
    fill(form.get(), {"  O'Hara ", " Mary", "4 Bay Road ", "Halifax", " ns ", "b3h 1a1", " Mary@Example.COM "});
    optBox(form, 1)->setValue(true);
    form->cmdSave_Click();

    ASSERT_EQ(writes().size(), 1u);
    QStringList expected = {"O'Hara", "Mary",    "4 Bay Road",       "Halifax",
                            "NS",     "B3H 1A1", "mary@example.com", "Mary O'Hara"};
    if (GetParam() == Kind::Add)
        expected << "Cvn-0"
                 << "NO"
                 << "";
    else
        expected << "NO"
                 << "";
    EXPECT_EQ(writes()[0], expected);
    // A save sets the globals from the form, and NO turns the daily reminder off.
    EXPECT_EQ(strOwnerName, QStringLiteral("Mary O'Hara"));
    EXPECT_FALSE(blnDailyReminder);
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Owner Information Saved! "));
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbExclamation);
    EXPECT_EQ(responder.boxes()[0].buttonSet(), ui::vbOKOnly);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Record Saved Successfully"));
}

// Postal code and email are optional. Fields 5 and 6 stay empty, and field 7 is still built as
// "Ann Lee".
TEST_P(OwnerFormTest, EmptyPostalCodeAndEmailPass) {
    auto form = makeForm(GetParam());
    fill(form.get(), kComplete);
    form->cmdSave_Click();
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].mid(5, 3), (QStringList{"", "", "Ann Lee"}));
}

// When the store refuses writes, the form stays open with its text untouched, but both globals are
// still set. The reminder goes from false to true because option 0, the default, saves YES.
TEST_P(OwnerFormTest, FailedSaveKeepsTheFormAndStillSetsTheOwnerSettings) {
    store->writesFail = true;
    blnDailyReminder = false;
    auto form = makeForm(GetParam());
    fill(form.get(), kComplete);
    form->cmdSave_Click();
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Owner Record was NOT Saved! "));
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbCritical);
    EXPECT_EQ(responder.boxes()[0].title, QStringLiteral("Corvane"));
    EXPECT_TRUE(form->isVisible());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(txtBox(form, i)->text(), kComplete[i]);
    EXPECT_EQ(strOwnerName, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(blnDailyReminder);
}

// Enter in each box moves the focus to the next one, and Enter in the seventh moves it to the save
// button. None of these presses saves or shows a box. The loop records where the focus lands after
// each press.
TEST_P(OwnerFormTest, EnterWalksTheBoxesToSaveWithoutSaving) {
    auto form = makeForm(GetParam());
    fill(form.get(), kComplete);
    txtBox(form, 0)->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 7; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Return);
        visited.push_back(QApplication::focusWidget());
    }
    std::vector<QWidget*> expected;
    for (int i = 1; i < 7; ++i) expected.push_back(txtBox(form, i));
    expected.push_back(form->cmdSave);
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(responder.boxes().empty());
    // Other keys reach the box as typed.
    txtBox(form, 3)->setFocus();
    QTest::keyClicks(txtBox(form, 3), QStringLiteral("ville"));
    EXPECT_EQ(txtBox(form, 3)->text(), QStringLiteral("Springfieldville"));
}

// Clears the boxes, then types each value and presses Enter, which leaves the focus on the save
// button. Only Enter there saves, and the typed "il" and the mixed-case email get the same case
// changes as a save by click.
TEST_P(OwnerFormTest, FilledByTheKeyboardAndSavedByOneMoreEnter) {
    auto form = makeForm(GetParam());
    fill(form.get(), {});  // the update form opens with the stored values
    txtBox(form, 0)->setFocus();
    const QStringList typed = {"Lee", "Ann", "12 Elm Street", "Springfield", "il", "62701", "Ann@Example.com"};
    for (const QString& value : typed) {
        QWidget* box = QApplication::focusWidget();
        QTest::keyClicks(box, value);
        QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), form->cmdSave);
    EXPECT_TRUE(writes().empty());
    QTest::keyClick(form->cmdSave, Qt::Key_Return);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].mid(0, 8),
              (QStringList{"Lee", "Ann", "12 Elm Street", "Springfield", "IL", "62701", "ann@example.com", "Ann Lee"}));
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].prompt, QStringLiteral("Owner Information Saved! "));
}

// After load, every label is bold and option 0 is chosen, and the checked boxes limit their length
// to 35, 25, 10 and 45. A focused box's label is bold in a highlight color; once the focus leaves,
// the label loses its bold and its color goes back to 0.
TEST_P(OwnerFormTest, LabelsStartBoldAndFollowTheFocus) {
    auto form = makeForm(GetParam());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(lblData(form, i)->bold()) << i;
    EXPECT_TRUE(optBox(form, 0)->value());
    EXPECT_FALSE(optBox(form, 1)->value());
    EXPECT_EQ(txtBox(form, 0)->maxLength(), 35);
    EXPECT_EQ(txtBox(form, 4)->maxLength(), 25);
    EXPECT_EQ(txtBox(form, 5)->maxLength(), 10);
    EXPECT_EQ(txtBox(form, 6)->maxLength(), 45);

    txtBox(form, 2)->setFocus();
    EXPECT_TRUE(lblData(form, 2)->bold());
    EXPECT_EQ(lblData(form, 2)->foreColor(), ui::color(0x00FF0000u));
    txtBox(form, 3)->setFocus();
    EXPECT_FALSE(lblData(form, 2)->bold());
    EXPECT_EQ(lblData(form, 2)->foreColor(), ui::color(0x00000000u));
    EXPECT_TRUE(lblData(form, 3)->bold());
}

// Names the instances by form class instead of by index.
INSTANTIATE_TEST_SUITE_P(Forms, OwnerFormTest, ::testing::Values(Kind::Add, Kind::Update),
                         [](const auto& kind) { return kind.param == Kind::Add ? "frmAddOwner" : "frmUpdateOwner"; });

// The stored row fills the seven boxes and the title carries the version. The reminder option
// still opens on its first choice even though the row holds NO, and the global rsShared is null
// again after the load.
TEST_F(StartupTest, UpdateOwnerLoadsTheRowAndAlwaysOpensOnYes) {
    store->setOwner(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("NO"));
    auto form = std::make_unique<frmUpdateOwner>();
    form->runLoad();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane  -  7.0.2"));
    const QStringList expected = {"Lee", "Ann", "12 Elm Street", "Springfield", "IL", "62701", "owner@example.com"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(txtBox(form, i)->text(), expected[i]) << i;
    EXPECT_TRUE(optBox(form, 0)->value());
    EXPECT_EQ(rsShared, nullptr);

    // Saved untouched, it stores YES, and a successful save unloads it.
    QPointer<frmUpdateOwner> alive = form.release();
    alive->show();
    alive->cmdSave_Click();
    ASSERT_EQ(store->updateOwnerCalls.size(), 1u);
    EXPECT_EQ(store->updateOwnerCalls[0].value(8), QStringLiteral("YES"));
    EXPECT_EQ(store->updateOwnerCalls[0].size(), 10);
    EXPECT_TRUE(blnDailyReminder);
    // Runs the deferred deletion the save queued, after which the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(StartupTest, UpdateOwnerWithoutRowOpensEmpty) {
    // With the owner read failing, all seven boxes open empty and no message box appears.
    store->ownerReadFails = true;
    frmUpdateOwner form;
    form.runLoad();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(txtBox(&form, i)->text().isEmpty());
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(StartupTest, AddOwnerSavedHidesItselfAndClosesWithoutQuestion) {
    // The add form has no title and no icon. After a save it reports saved() and hides, and a
    // later close goes through without asking anything.
    store->owner.reset();
    frmAddOwner form;
    form.runLoad();
    EXPECT_TRUE(form.windowTitle().isEmpty());
    EXPECT_TRUE(form.windowIcon().isNull());
    form.show();
    fill(&form, kComplete);
    form.cmdSave_Click();
    EXPECT_TRUE(form.saved());
    EXPECT_FALSE(form.isVisible());
    responder.clear();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(responder.boxes().empty());
}

// ---- About ----

QString pageNotOpened(const QString& what, const QString& where, const QString& reason) {
    // Builds the expected message for a page that cannot be opened: what it is, where it is, then
    // the reason, separated by CRLF pairs.
    return what + QStringLiteral(" could not be opened. \r\n\r\n") + where +
           QStringLiteral("\r\nOpen it with your web browser. \r\n\r\nReason: ") + reason;
}

// Points the registry at a file in the test's folder and resets it to an empty path afterwards, so
// registry writes from one test do not reach the next.
class AboutTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        reg::setStorePath(path(QStringLiteral("registry.dat")));
    }
    void TearDown() override {
        reg::setStorePath(QString());
        StartupTest::TearDown();
    }
};

// The About text loads read-only with its markup turned into formatting: no backslash is left and
// the first block is bold. Once shown, the scroll bar and the cursor are at the top.
TEST_F(AboutTest, ShowsVersionCaptionAndTheFormattedText) {
    std::unique_ptr<frmAboutCorvane> about(frmAboutCorvane::create());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->lblVersion->caption(), QStringLiteral("7.0.2"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Corvane"));
    EXPECT_FALSE(about->windowIcon().isNull());
    EXPECT_TRUE(about->rtbox->isReadOnly());
    const QString text = about->rtbox->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Corvane\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\\')));
    EXPECT_TRUE(QTextCursor(about->rtbox->document()->firstBlock()).charFormat().font().bold() ||
                about->rtbox->document()->firstBlock().begin().fragment().charFormat().font().bold());
    // Shown, it opens at its top: the title and the first paragraph in view.
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(about->rtbox->verticalScrollBar()->value(), 0);
    EXPECT_EQ(about->rtbox->textCursor().position(), 0);
}

// Without the About text file the form is not created and the modal call returns null. No window
// of that name exists and no box appears.
TEST_F(AboutTest, MissingAboutFileShowsNothing) {
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("text/About.rtf"))));
    EXPECT_EQ(frmAboutCorvane::create(), nullptr);
    EXPECT_EQ(forms::showModalForm(QStringLiteral("frmAboutCorvane")), nullptr);
    EXPECT_EQ(findWindow(QStringLiteral("frmAboutCorvane")), nullptr);
    EXPECT_TRUE(responder.boxes().empty());
}

// The program comes from the registry's open command for web pages. The command is trimmed and
// split at spaces, and its extra words go before the address; with no command the desktop opener
// runs. The address comes from the WebSite setting when one is present.
TEST_F(AboutTest, MakerButtonStartsTheBrowserWithTheAddress) {
    struct Case {
        const char* command;  // the registry's command for web pages, or nullptr
        const char* site;     // the address setting, or nullptr
        QString program;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, "xdg-open", {"http://www.quenmark.com"}},
        {"  firefox  ", nullptr, "firefox", {"http://www.quenmark.com"}},
        {"firefox --new-window",
         "https://example.org/corvane",
         "firefox",
         {"--new-window", "https://example.org/corvane"}},
    };
    std::unique_ptr<frmAboutCorvane> about(frmAboutCorvane::create());
    ASSERT_TRUE(about);
    about->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        // Both keys are deleted so each case starts with neither setting present.
        reg::deleteKey(reg::HKEY_CLASSES_ROOT, QStringLiteral("htmlfile"));
        reg::deleteKey(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\Quenmark"));
        if (c.command) {
            ASSERT_TRUE(reg::writeValue(reg::HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\open\\command"),
                                        QString(), QString::fromLatin1(c.command)));
        }
        if (c.site) {
            ASSERT_TRUE(reg::writeValue(reg::HKEY_CURRENT_USER, QStringLiteral("Software\\Quenmark\\Corvane"),
                                        QStringLiteral("WebSite"), QString::fromLatin1(c.site)));
        }
        launches.clear();
        QTest::mouseClick(about->cmdQuenmark, Qt::LeftButton);
        ASSERT_EQ(launches.launches().size(), 1u);
        EXPECT_EQ(launches.launches()[0].program, c.program);
        EXPECT_EQ(launches.launches()[0].arguments, c.arguments);
        EXPECT_TRUE(about->isVisible());
    }
    // A command that cannot start says so, and where the page is.
    launches.setResult(0);
    QTest::mouseClick(about->cmdQuenmark, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !responder.boxes().empty(); }, 5000));
    EXPECT_EQ(prompts(), QStringList{pageNotOpened(QStringLiteral("The web page"),
                                                   QStringLiteral("Its address is https://example.org/corvane"),
                                                   QStringLiteral("firefox could not be started"))});
    EXPECT_TRUE(about->isVisible());
}

// Opens a page on a desktop whose opener opens it, on one whose opener fails and on one
// without an opener: nothing is said for the first, and a box for each other says where
// the page is and why it was not opened.
void expectPageBoxes(ui::ScriptedResponder& responder, const std::function<void()>& open, const QString& what,
                     const QString& where) {
    // Exit code 0 counts as opened. Any other code, such as 4, and a missing program each produce
    // one box, whose reason quotes the code or the start error.
    const struct {
        const char* what;
        std::optional<int> exitCode;
        QString reason;  // "": no box
    } cases[] = {
        {"an opener that opens it", 0, QString()},
        {"an opener that fails", 4, QStringLiteral("xdg-open ended with the code 4")},
        {"no opener", std::nullopt, QStringLiteral("xdg-open could not be started: No such file or directory")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.clear();
        // The fake opener lasts for this iteration only, so each open() call meets its own
        // desktop.
        DesktopOpener opener(c.exitCode);
        open();
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(opener.ran());
            EXPECT_TRUE(responder.boxes().empty());
            continue;
        }
        // The box can arrive after open() returns, so the test waits up to five seconds for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !responder.boxes().empty(); }, 5000));
        ASSERT_EQ(responder.boxes().size(), 1u);
        const ui::ShownBox& box = responder.boxes()[0];
        // Compared as std::string so that a failure prints both texts in full.
        EXPECT_EQ(box.prompt.toStdString(), pageNotOpened(what, where, c.reason).toStdString());
        EXPECT_EQ(box.icon(), ui::vbExclamation);
        EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(box.title, QStringLiteral("Corvane"));
    }
}

// When the desktop cannot open the maker's page, a box says so and gives the address; the
// About window stays open.
TEST_F(AboutTest, MakerButtonSaysWhereThePageIsWhenTheDesktopCannotOpenIt) {
    // With no registry command and no address setting, every message gives the built-in address,
    // and the window stays open throughout.
    std::unique_ptr<frmAboutCorvane> about(frmAboutCorvane::create());
    ASSERT_TRUE(about);
    about->show();
    expectPageBoxes(
        responder, [&] { QTest::mouseClick(about->cmdQuenmark, Qt::LeftButton); }, QStringLiteral("The web page"),
        QStringLiteral("Its address is http://www.quenmark.com"));
    EXPECT_TRUE(about->isVisible());
}

// The same for the Help menu, with the help file's place; a help file that is not there
// opens nothing and says nothing.
TEST_F(StartupTest, HelpSaysWhereTheHelpPageIsWhenTheDesktopCannotOpenIt) {
    // The help file is written first so that the three opener cases can run. After it is removed,
    // a trigger with no opener must still show nothing within 200 ms.
    frmMain main;
    main.load();
    main.show();
    ASSERT_TRUE(writeFile(path(QStringLiteral("Help/corvane help.html")), "<html>help</html>"));
    expectPageBoxes(
        responder, [&] { main.menuItem(QStringLiteral("mnuHelpShowHelp"))->trigger(); },
        QStringLiteral("The help page"),
        QStringLiteral("It is the file ") + path(QStringLiteral("Help/corvane help.html")));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Help/corvane help.html"))));
    responder.clear();
    DesktopOpener none(std::nullopt);
    main.menuItem(QStringLiteral("mnuHelpShowHelp"))->trigger();
    QTest::qWait(200);
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(AboutTest, OkClosesTheWindow) {
    // OK schedules the window's deletion, and the QPointer reads null once the deferred delete has
    // run.
    QPointer<frmAboutCorvane> about = frmAboutCorvane::create();
    ASSERT_TRUE(about);
    about->show();
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
}

TEST_F(AboutTest, EnterAltOAndEscapeCloseItFromWhereItOpens) {
    // Keys sent to whatever has the focus when the window opens, as a keyboard user does.
    const std::vector<std::pair<int, Qt::KeyboardModifiers>> keys = {{Qt::Key_Return, Qt::NoModifier},
                                                                     {Qt::Key_Enter, Qt::KeypadModifier},
                                                                     {Qt::Key_O, Qt::AltModifier},
                                                                     {Qt::Key_Escape, Qt::NoModifier}};
    // Each key gets a fresh window. The wait lasts up to a second because an access key presses
    // its button a little later.
    for (const auto& [key, modifiers] : keys) {
        QPointer<frmAboutCorvane> about = frmAboutCorvane::create();
        ASSERT_TRUE(about);
        about->show();
        QApplication::setActiveWindow(about);
        ASSERT_TRUE(QTest::qWaitForWindowActive(about.data()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && about->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        // An access key presses its button the way a click looks, a moment later.
        (void)QTest::qWaitFor(
            [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !about;
            },
            1000);
        EXPECT_FALSE(about) << "key " << key << " left it open, the focus on " << focus->objectName().toStdString();
        // Deleting through a null QPointer does nothing, so this only frees a window that a
        // failing key left open.
        delete about.data();
    }
}

TEST_F(AboutTest, HelpMenuShowsItModallyUntilOk) {
    frmMain main;
    main.load();
    QString version;
    bool modal = false;
    // The About form runs modally, so mnuHelpAbout_Click returns only after it closes. The timer
    // fires inside that modal loop, records what is shown and clicks OK.
    QTimer::singleShot(20, [&] {
        auto* about = qobject_cast<frmAboutCorvane*>(QApplication::activeModalWidget());
        if (!about) return;
        modal = about->isModal() && about->isVisible();
        version = about->lblVersion->caption();
        QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    });
    main.mnuHelpAbout_Click();
    EXPECT_TRUE(modal);
    EXPECT_EQ(version, QStringLiteral("7.0.2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findWindow(QStringLiteral("frmAboutCorvane")), nullptr);

    // Without its text the command shows nothing and says nothing.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("text/About.rtf"))));
    responder.clear();
    // A second call after the file is removed must create nothing and show no box.
    main.mnuHelpAbout_Click();
    EXPECT_EQ(findWindow(QStringLiteral("frmAboutCorvane")), nullptr);
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(StartupTest, UtilitiesMenuOpensUpdateOwnerAsAChildWindow) {
    // The menu opens the update form as a child window. openForm then returns a visible form
    // loaded with the stored last name, and closeAllForms removes it before teardown.
    frmMain main;
    main.load();
    main.show();
    main.mnuUtilsEditUserProfile_Click();
    auto* form = qobject_cast<frmUpdateOwner*>(forms::openForm(QStringLiteral("frmUpdateOwner")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(txtBox(form, 0)->text(), QStringLiteral("Lee"));
    forms::closeAllForms();
}
