// The rich text box: its length limit as typing, pasting and an input method meet it,
// its plain text, and files shown from their start, driven through the real widget.
#include "platform/ui/richtextbox.h"
#include "tests/common/errors.h"
#include "tests/common/textinput.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

using test::Arrives;
using test::deliver;
using test::errorNumber;
using test::hasLoneSurrogate;
using test::kSmile;

TEST(RichTextBox, TypingBeyondMaximumIsRefused) {
    ui::RichTextBox notes;
    notes.setMaxLength(254);
    notes.setText(QString(250, 'a'));
    notes.moveCursor(QTextCursor::End);
    // Six keys arrive but only four fit, since 250 + 4 = 254, so "f" and "g" are refused and the
    // existing text stays whole.
    QTest::keyClicks(&notes, "bcdefg");
    EXPECT_EQ(notes.text().size(), 254);
    EXPECT_TRUE(notes.text().endsWith("bcde"));
    QTest::keyClick(&notes, Qt::Key_Return);  // a line break is a character too
    EXPECT_EQ(notes.text().size(), 254);
    // Deleting makes room again; typing over a selection replaces it.
    QTest::keyClick(&notes, Qt::Key_Backspace);
    // Backspace took off the "e", leaving 253 characters, so one more key is accepted.
    QTest::keyClicks(&notes, "X");
    EXPECT_TRUE(notes.text().endsWith("bcdX"));
    notes.selectAll();
    // With all 254 characters selected, a key is measured against what remains once the selection
    // goes; otherwise "n" would be refused at the full limit.
    QTest::keyClicks(&notes, "new");
    EXPECT_EQ(notes.text(), "new");
}

TEST(RichTextBox, PastingBeyondMaximumKeepsWhatFits) {
    struct Case {
        int existing;
        QString pasted;
        int expectedLength;
    };
    // Each row gives the text already there, the clipboard text and the length after pasting at
    // the end. Only the leading part that fits is kept, so 250 plus "123456" keeps "1234", and a
    // full box takes nothing.
    const Case cases[] = {
        {0, QString(300, 'p'), 254},
        {250, "123456", 254},
        {254, "more", 254},
        {10, "short", 15},
    };
    for (const Case& c : cases) {
        ui::RichTextBox notes;
        notes.setMaxLength(254);
        notes.setText(QString(c.existing, 'e'));
        notes.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(c.pasted);
        notes.paste();
        EXPECT_EQ(notes.text().size(), c.expectedLength) << c.existing;
        EXPECT_TRUE(notes.text().startsWith(QString(c.existing, 'e')));
    }
}

TEST(RichTextBox, LengthLimitNeverSplitsACharacterPair) {
    struct Case {
        const char* what;
        Arrives how;
        QString input;
        QString added;
    };
    const Case cases[] = {
        {"typed", Arrives::Typed, kSmile, ""},
        {"pasted", Arrives::Pasted, "x" + kSmile, "x"},
        {"input method", Arrives::InputMethod, "x" + kSmile, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::RichTextBox notes;
        notes.setMaxLength(10);
        // A two-unit input gets nine units ahead of it, leaving one unit. A longer input gets
        // eight, leaving two, so the "x" fits and the pair after it finds only one unit left.
        notes.setText(QString(c.input.size() == 2 ? 9 : 8, 'e'));  // one unit short of the last character
        notes.moveCursor(QTextCursor::End);
        const QString before = notes.text();
        // deliver sends the input by the route the case names, so typing, pasting and an input
        // method each meet the same limit.
        deliver(&notes, c.how, c.input);
        EXPECT_EQ(notes.text(), before + c.added);
        // Half a pair would leave a lone surrogate in the text, so the whole pair must be refused
        // instead.
        EXPECT_FALSE(hasLoneSurrogate(notes.text()));
    }
}

TEST(RichTextBox, PlainTextInAndOut) {
    ui::RichTextBox notes;
    notes.setText("line one\r\nline two");
    EXPECT_EQ(notes.text(), "line one\nline two");
    // Text set in code is not cut: nothing read from the database is lost.
    notes.setMaxLength(5);
    notes.setText("longer than five");
    EXPECT_EQ(notes.text(), "longer than five");
}

TEST(RichTextBox, LoadFile) {
    QTemporaryDir dir;
    ui::RichTextBox box;
    // errorNumber runs the call and returns the error number it raised; a file that is not there
    // gives 53.
    EXPECT_EQ(errorNumber([&] { box.loadFile(dir.filePath("missing.rtf")); }), 53);
    QFile rtf(dir.filePath("About.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    // Inside the centred paragraph the title is bold, and \par starts a second paragraph that
    // text() shows as "\n".
    rtf.write(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\qc\b Corvane\b0\par Keeps track.})");
    rtf.close();
    box.loadFile(dir.filePath("About.rtf"));
    EXPECT_EQ(box.text(), "Corvane\nKeeps track.");
    // Masking to the horizontal bits keeps any vertical flag out of the comparison.
    EXPECT_EQ(box.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QFile text(dir.filePath("plain.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // This file does not start as RTF, so it is shown literally: its braces and backslash are kept
    // rather than read as control words.
    text.write("just text {\\b}");
    text.close();
    box.loadFile(dir.filePath("plain.txt"));
    EXPECT_EQ(box.text(), "just text {\\b}");
}

TEST(RichTextBox, ATextLongerThanTheBoxShowsFromItsStart) {
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\qc\b Title\b0\par )";
    QString plain = "Title";
    for (int i = 1; i <= 40; ++i) {
        rtf += QByteArray("Paragraph ") + QByteArray::number(i) + "\\par ";
        plain += QString("\nParagraph %1").arg(i);
    }
    rtf += "}";
    QTemporaryDir dir;
    QFile file(dir.filePath("About.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();

    // Each way in must leave the view at the start: the file, the same RTF bytes given directly,
    // and the matching plain text.
    const std::vector<std::pair<const char*, std::function<void(ui::RichTextBox&)>>> loads = {
        {"file", [&](ui::RichTextBox& b) { b.loadFile(file.fileName()); }},
        {"rtf", [&](ui::RichTextBox& b) { b.setTextRtf(rtf); }},
        {"plain", [&](ui::RichTextBox& b) { b.setText(plain); }},
    };
    for (const auto& [how, load] : loads) {
        SCOPED_TRACE(how);
        QWidget window;
        auto* box = new ui::RichTextBox(&window);
        box->setGeometry(0, 0, 200, 120);
        box->setLocked(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Old text with the cursor at its end means a load that kept the cursor, or scrolled to
        // it, shows as a nonzero position or scroll value.
        box->setText("something to replace");
        box->moveCursor(QTextCursor::End);
        load(*box);
        // Pending events are handled once, so the new layout reaches the scroll bar before it is
        // read.
        QCoreApplication::processEvents();
        ASSERT_GT(box->verticalScrollBar()->maximum(), 0);  // the text needs scrolling
        EXPECT_EQ(box->verticalScrollBar()->value(), 0);
        EXPECT_EQ(box->textCursor().position(), 0);
        EXPECT_TRUE(box->text().startsWith("Title\n"));
    }
}

TEST(RichTextBox, LoadFileFindsAPathWrittenWithBackslashesAndOtherCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("text"));
    QFile about(dir.filePath("text/About.rtf"));
    ASSERT_TRUE(about.open(QIODevice::WriteOnly));
    about.write("About Corvane");
    about.close();
    ui::RichTextBox box;
    // The folder and file names differ in case and separators from text/About.rtf on disk, yet
    // loadFile still finds the file.
    box.loadFile(dir.path() + "\\Text\\about.RTF");
    EXPECT_EQ(box.text(), "About Corvane");
}

}  // namespace
