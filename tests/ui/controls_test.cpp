// The small controls (check box, option button, label, command button, progress bar),
// control arrays, colours and twips, and the key and focus events the forms hook into:
// the rules the forms rely on, driven through real widgets.
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/events.h"
#include "platform/ui/graphicalbutton.h"
#include "platform/ui/label.h"
#include "platform/ui/optionbutton.h"
#include "platform/ui/progressbar.h"
#include "platform/ui/richtextbox.h"
#include "platform/ui/textbox.h"
#include "platform/ui/units.h"
#include "tests/common/errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using test::errorNumber;

// ---- colours and twips

TEST(Units, WindowsColourValues) {
    struct Case {
        uint32_t value;
        QColor expected;
    };
    const Case cases[] = {
        {0x00FF8080, QColor(0x80, 0x80, 0xFF)},  // the splash background: blue FF, green 80, red 80
        {0x0000FF00, QColor(0, 255, 0)},        {0x0000FFFF, QColor(255, 255, 0)},
        {0x000080FF, QColor(255, 128, 0)},      {0x000000FF, QColor(255, 0, 0)},
        {0x00E0E0E0, QColor(0xE0, 0xE0, 0xE0)}, {0x00FFFFFF, QColor(255, 255, 255)},
        {0x00000000, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::color(c.value), c.expected) << std::hex << c.value;
    // Values with the top bit set are not split into bytes; they name roles of the application
    // palette, so the expected colours are read from the palette itself.
    EXPECT_EQ(ui::color(0x80000018), QGuiApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(ui::color(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Units, TwipsToPixels) {
    // Fifteen twips make a pixel, rounded to the nearest: 7290 / 15 = 486, 14 / 15 = 0.93 gives 1,
    // 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53 gives 1, and -15 gives -1.
    const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {7290, 486}, {4095, 273}, {14, 1}, {7, 0}, {8, 1}, {-15, -1}};
    for (auto [twips, pixels] : cases) EXPECT_EQ(ui::twipsToPixels(twips), pixels) << twips;
    // Each of left, top, width and height is converted alone: 90 / 15 = 6, 60 / 15 = 4, 7080 / 15
    // = 472, 3630 / 15 = 242.
    EXPECT_EQ(ui::twipsRect(90, 60, 7080, 3630), QRect(6, 4, 472, 242));
    EXPECT_EQ(ui::pixelsToTwips(10), 150);
}

// ---- check box, option button, label, button, progress bar

TEST(CheckBox, Values) {
    ui::CheckBox box("Sun");
    EXPECT_EQ(box.value(), ui::CheckBox::vbUnchecked);
    // The three states 0, 1 and 2 can be set in any order, each read back unchanged.
    for (int v : {1, 0, 2, 1}) {
        box.setValue(v);
        EXPECT_EQ(box.value(), v);
    }
    // Any value past the grayed state is refused with error 380, leaving the box as it was.
    EXPECT_EQ(errorNumber([&] { box.setValue(3); }), 380);
    // A user's click never makes a box grayed: grayed and unchecked go to checked.
    box.setValue(2);
    // Starting from grayed (2), the first click gives checked and later clicks alternate between
    // unchecked and checked.
    const int afterClicks[] = {1, 0, 1, 0};
    for (int expected : afterClicks) {
        box.click();
        EXPECT_EQ(box.value(), expected);
    }
}

TEST(OptionButton, ExclusiveInOneParent) {
    QWidget parent;
    auto* a = new ui::OptionButton("Yes", &parent);
    auto* b = new ui::OptionButton("No", &parent);
    // Both buttons share one parent, so setting the second clears the first without any explicit
    // group.
    a->setValue(true);
    b->setValue(true);
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
}

TEST(Label, CaptionBorderColoursBold) {
    ui::Label label(" Doctor's Name");
    EXPECT_EQ(label.caption(), " Doctor's Name");
    label.setBorderFixedSingle(true);
    EXPECT_TRUE(label.borderFixedSingle());
    label.setBackColor(ui::color(0x80000018));
    EXPECT_EQ(label.backColor(), ui::color(0x80000018));
    label.setForeColor(ui::color(0x00FF0000));
    // The low byte is red and the third is blue, so 0x00FF0000 comes out as pure blue.
    EXPECT_EQ(label.foreColor(), QColor(0, 0, 255));
    label.setBold(true);
    EXPECT_TRUE(label.bold());
    label.setBold(false);
    label.setForeColor(ui::color(0));
    // Bold is read after a colour change, showing that setting the colour leaves the weight as it
    // was.
    EXPECT_FALSE(label.bold());
    EXPECT_EQ(label.foreColor(), QColor(0, 0, 0));
    label.setAlignment(ui::vbRightJustify);
    EXPECT_EQ(label.textAlignment(), ui::vbRightJustify);
    label.setCaption("a <b>tag</b>");  // captions are text, never markup
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(GraphicalButton, ColourBoldAndAccessKey) {
    QWidget form;
    // The ampersand marks the access key, giving Alt+S below; the colour also appears in the style
    // sheet as lowercase hex.
    auto* save = new ui::GraphicalButton("&Save", ui::color(0x0000FF00), &form);
    EXPECT_EQ(save->backColor(), QColor(0, 255, 0));
    EXPECT_TRUE(save->font().bold());
    EXPECT_TRUE(save->styleSheet().contains("#00ff00"));
    QSignalSpy clicked(save, &QPushButton::clicked);
    form.show();
    // The shortcut only reaches the button once its window is active, hence the wait before
    // pressing Alt+S.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
    QTest::keyClick(form.windowHandle(), Qt::Key_S, Qt::AltModifier);
    if (clicked.isEmpty()) clicked.wait(1000);  // the access key clicks after a short animation
    EXPECT_EQ(clicked.count(), 1);
}

TEST(GraphicalButton, FocusedButtonIsPressedByEnterAndSpaceAlike) {
    // A plain window, not a dialog: no default-button rule helps here.
    QWidget form;
    auto* save = new ui::GraphicalButton("&Save", ui::color(0x0000FF00), &form);
    auto* other = new ui::GraphicalButton("e&Xit", ui::color(0x000080FF), &form);
    other->move(0, 40);
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy exited(other, &QPushButton::clicked);
    form.show();
    QApplication::setActiveWindow(&form);
    save->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
    };
    // Return, keypad Enter and Space each press the focused button once; a letter or Tab presses
    // nothing.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1}, {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_Space, Qt::NoModifier, 1},
        {Qt::Key_A, Qt::NoModifier, 0},      {Qt::Key_Tab, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Focus is put back before each case because Tab in the previous case moved it to the
        // other button.
        save->setFocus();
        saved.clear();
        QTest::keyClick(save, c.key, c.modifiers);
        EXPECT_EQ(saved.count(), c.presses);
    }
    // A key held down presses once; only the button with the focus is pressed.
    saved.clear();
    save->setFocus();
    // An auto-repeat press sent between the real press and release must not add a second click.
    QTest::keyPress(save, Qt::Key_Return);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString("\r"), /*autorep=*/true);
    QApplication::sendEvent(save, &repeat);
    QTest::keyRelease(save, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(exited.count(), 0);
    // A disabled button is not pressed.
    save->setEnabled(false);
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
}

TEST(ProgressBar, MinMaxValue) {
    ui::ProgressBar bar;
    bar.setMin(0);
    bar.setMax(16);
    bar.setValue(8);
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.max(), 16);
    EXPECT_EQ(bar.value(), 8);
    EXPECT_FALSE(bar.isTextVisible());
}

// ---- control arrays

TEST(ControlArray, IndexesWithGaps) {
    QWidget form;
    ui::ControlArray<ui::CheckBox> chkBox;
    chkBox.add(0, new ui::CheckBox("Sun", &form));
    chkBox.add(30, new ui::CheckBox("11 PM", &form));
    EXPECT_EQ(chkBox.count(), 2);
    EXPECT_EQ(chkBox[30]->text(), "11 PM");
    EXPECT_EQ(chkBox.lBound(), 0);
    EXPECT_EQ(chkBox.uBound(), 30);
    EXPECT_FALSE(chkBox.contains(7));
    // Reading an index that was never added raises error 340 instead of returning null.
    EXPECT_EQ(errorNumber([&] { chkBox[7]; }), 340);
    EXPECT_EQ(chkBox.indexOf(chkBox[30]), 30);
    // A widget not held in the array gives -1, even one on the same form.
    EXPECT_EQ(chkBox.indexOf(&form), -1);
    int visited = 0;
    // Iteration visits only held entries, so the indexes sum to 0 + 30 = 30.
    for (const auto& [index, box] : chkBox) visited += index;
    EXPECT_EQ(visited, 30);
}

// ---- key press and focus events

TEST(Events, EnterSwallowedOrPassedThrough) {
    QWidget form;
    auto* text = new ui::TextBox(&form);
    auto* combo = new ui::ComboBox(ui::ComboBox::vbComboDropdown, &form);
    auto* picker = new ui::DatePicker(&form);
    auto* notes = new ui::RichTextBox(&form);
    std::vector<int> seen;
    // The handler gets the key code by reference; leaving it unchanged lets the key through, and
    // setting it to 0 swallows it.
    ui::onKeyPress(text, [&](int& key) { seen.push_back(key); });  // passes through
    ui::onKeyPress(combo, [&](int& key) {
        seen.push_back(key);
        if (key == 13) key = 0;
    });
    ui::onKeyPress(picker, [&](int& key) { seen.push_back(key); });
    ui::onKeyPress(notes, [&](int& key) {
        if (key == 13) key = 0;
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Keys go to the current focus widget, so each key reaches whatever child of the control
    // actually took the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{text, combo, picker}) {
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Each of the three handlers saw Return once as 13, including the combo, which then swallowed
    // it.
    EXPECT_EQ(seen, std::vector<int>({13, 13, 13}));
    seen.clear();
    combo->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    // Letters pass the combo's handler unchanged and land in its edit text.
    EXPECT_EQ(seen, std::vector<int>({'a', 'b'}));
    EXPECT_EQ(combo->text(), "ab");
    notes->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "x");
    // Swallowing Return in the rich text box keeps it from adding a line break, so the text stays
    // "x".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // swallowed: no new line
    EXPECT_EQ(notes->text(), "x");
}

TEST(Events, FocusInAndOut) {
    // Outlives the form: the form's focus-out on destruction still records into it.
    std::vector<std::pair<int, bool>> seen;
    QWidget form;
    auto* first = new ui::TextBox(&form);
    auto* combo = new ui::ComboBox(ui::ComboBox::vbComboDropdown, &form);
    // The handler gets true when the control gains focus and false when it loses it.
    ui::onFocus(first, [&](bool got) { seen.push_back({0, got}); });
    ui::onFocus(combo, [&](bool got) { seen.push_back({1, got}); });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    combo->setFocus();
    first->setFocus();
    // On each move the losing control reports false before the gaining one reports true.
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {0, false}, {1, true}, {1, false}, {0, true}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
