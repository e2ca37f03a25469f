// The text box: its length limit as typing, pasting and an input method meet it, its
// alignment and its lock, driven through the real widget.
#include "platform/ui/textbox.h"
#include "tests/common/textinput.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using test::Arrives;
using test::deliver;
using test::hasLoneSurrogate;
using test::kSmile;

TEST(TextBox, MaxLengthRefusesTypingBeyondIt) {
    ui::TextBox box;
    box.setMaxLength(3);
    QTest::keyClicks(&box, "12345");
    EXPECT_EQ(box.text(), "123");
    EXPECT_EQ(box.maxLength(), 3);
    box.setMaxLength(0);  // no limit
    EXPECT_EQ(box.maxLength(), 0);
    QTest::keyClicks(&box, "45");
    EXPECT_EQ(box.text(), "12345");
}

TEST(TextBox, TextSetInCodeIsKeptWholeWhileTypingStaysWithinTheLimit) {
    ui::TextBox box;
    box.setMaxLength(7);
    box.setText("1,234.50");  // a cost as the list shows it: nothing is cut off
    EXPECT_EQ(box.text(), "1,234.50");
    box.setFocus();
    box.end(false);
    QTest::keyClicks(&box, "9");
    EXPECT_EQ(box.text(), "1,234.50");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "1,234.5");
    QTest::keyClicks(&box, "67");
    EXPECT_EQ(box.text(), "1,234.56");  // no longer than it was set
    // After a shorter text, the limit holds again: a paste keeps what fits.
    box.setText("1.5");
    box.selectAll();
    QApplication::clipboard()->setText("12345678");
    box.paste();
    EXPECT_EQ(box.text(), "1234567");
    QApplication::clipboard()->setText("1234567");
    box.selectAll();
    box.paste();
    EXPECT_EQ(box.text(), "1234567");
    QTest::keyClicks(&box, "8");
    EXPECT_EQ(box.text(), "1234567");
}

TEST(TextBox, LengthLimitNeverSplitsACharacterPair) {
    struct Case {
        const char* what;
        Arrives how;
        int max;
        QString before;
        int cursor;
        QString input;
        QString after;
    };
    const Case cases[] = {
        {"typed, one unit left", Arrives::Typed, 4, "abc", 3, kSmile, "abc"},
        {"typed, room for it", Arrives::Typed, 5, "abc", 3, kSmile, "abc" + kSmile},
        {"typed in the middle", Arrives::Typed, 5, "abcd", 2, kSmile, "abcd"},
        {"pasted, cut inside the pair", Arrives::Pasted, 4, "ab", 2, "x" + kSmile + "y", "abx"},
        {"pasted, cut after the pair", Arrives::Pasted, 5, "ab", 2, "x" + kSmile + "y", "abx" + kSmile},
        {"input method", Arrives::InputMethod, 4, "abc", 3, kSmile, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TextBox box;
        box.setMaxLength(c.max);
        box.setText(c.before);
        box.setCursorPosition(c.cursor);
        deliver(&box, c.how, c.input);
        EXPECT_EQ(box.text(), c.after);
        EXPECT_FALSE(hasLoneSurrogate(box.text()));
    }
    // Text set in code is kept whole, pairs and all, and a limit lowered under a text
    // leaves it as it is: typing only adds nothing.
    ui::TextBox box;
    box.setMaxLength(4);
    box.setText("abc" + kSmile);
    EXPECT_EQ(box.text(), "abc" + kSmile);
    box.setMaxLength(0);
    box.setText("ab" + kSmile + kSmile);
    box.setMaxLength(3);
    EXPECT_EQ(box.text(), "ab" + kSmile + kSmile);
    box.setCursorPosition(2);
    deliver(&box, Arrives::Typed, "x");
    EXPECT_EQ(box.text(), "ab" + kSmile + kSmile);
}

TEST(TextBox, Alignment) {
    ui::TextBox box;
    EXPECT_EQ(box.textAlignment(), ui::vbLeftJustify);
    for (ui::Alignment a : {ui::vbCenter, ui::vbRightJustify, ui::vbLeftJustify}) {
        box.setAlignment(a);
        EXPECT_EQ(box.textAlignment(), a);
    }
    box.setAlignment(ui::vbCenter);
    EXPECT_TRUE(box.alignment() & Qt::AlignHCenter);
}

TEST(TextBox, LockedTakesNoTyping) {
    ui::TextBox box;
    box.setText("kept");
    box.setLocked(true);
    QTest::keyClicks(&box, "x");
    EXPECT_EQ(box.text(), "kept");
}

}  // namespace
