// The small controls: the rules the forms rely on, driven through real widgets.
#include "platform/runtime/clock.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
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
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using test::errorNumber;

// ---- colours and twips

TEST(Units, WindowsColourValues) {
    struct Case { uint32_t value; QColor expected; };
    const Case cases[] = {
        {0x00FF8080, QColor(0x80, 0x80, 0xFF)},  // the splash background: blue FF, green 80, red 80
        {0x0000FF00, QColor(0, 255, 0)},
        {0x0000FFFF, QColor(255, 255, 0)},
        {0x000080FF, QColor(255, 128, 0)},
        {0x000000FF, QColor(255, 0, 0)},
        {0x00E0E0E0, QColor(0xE0, 0xE0, 0xE0)},
        {0x00FFFFFF, QColor(255, 255, 255)},
        {0x00000000, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::color(c.value), c.expected) << std::hex << c.value;
    EXPECT_EQ(ui::color(0x80000018), QGuiApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(ui::color(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Units, TwipsToPixels) {
    const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {7290, 486}, {4095, 273}, {14, 1}, {7, 0}, {8, 1}, {-15, -1}};
    for (auto [twips, pixels] : cases) EXPECT_EQ(ui::twipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(ui::twipsRect(90, 60, 7080, 3630), QRect(6, 4, 472, 242));
    EXPECT_EQ(ui::pixelsToTwips(10), 150);
}

// ---- text box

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

// An emoji is one character of two UTF-16 units: a limit that leaves room for one unit
// must leave the whole character out, however the text arrives.
enum class Arrives { Typed, Pasted, InputMethod, SetInCode };

void deliver(QWidget* box, Arrives how, const QString& text) {
    switch (how) {
    case Arrives::Typed: {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        break;
    }
    case Arrives::Pasted:
        QApplication::clipboard()->setText(text);
        QMetaObject::invokeMethod(box, "paste");
        break;
    case Arrives::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Arrives::SetInCode: break;
    }
}

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        else if (text[i].isSurrogate()) return true;
    }
    return false;
}

TEST(TextBox, LengthLimitNeverSplitsACharacterPair) {
    struct Case { const char* what; Arrives how; int max; QString before; int cursor; QString input; QString after; };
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

// ---- combo box

TEST(ComboBox, ListOnlyStartsWithNothingSelected) {
    ui::ComboBox list(ui::ComboBox::vbComboDropdownList);
    EXPECT_EQ(list.listIndex(), -1);
    list.addItem("Smith");
    list.addItem("Jones");
    EXPECT_EQ(list.listIndex(), -1);  // adding selects nothing
    EXPECT_EQ(list.text(), "");
    EXPECT_EQ(list.listCount(), 2);
    list.setListIndex(1);
    EXPECT_EQ(list.text(), "Jones");
    list.setListIndex(-1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(list.text(), "");
}

TEST(ComboBox, PositionOutOfRangeIsError380) {
    ui::ComboBox list;
    list.addItem("a");
    EXPECT_EQ(errorNumber([&] { list.setListIndex(1); }), 380);
    EXPECT_EQ(errorNumber([&] { list.setListIndex(-2); }), 380);
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(ComboBox, SortedListPlacesItemsAndKeepsSelection) {
    ui::ComboBox list;
    list.setSorted(true);
    const std::pair<const char*, int> adds[] = {{"Miller", 0}, {"adams", 0}, {"Zane", 2}, {"Baker", 1}, {"baker", 2}};
    for (auto [name, position] : adds) {
        EXPECT_EQ(list.addItem(name), position) << name;
        EXPECT_EQ(list.newIndex(), position);
    }
    QStringList items;
    for (int i = 0; i < list.listCount(); ++i) items << list.list(i);
    EXPECT_EQ(items, QStringList({"adams", "Baker", "baker", "Miller", "Zane"}));

    list.setListIndex(3);  // Miller
    list.addItem("Aaron");  // before it: the selection follows the item
    EXPECT_EQ(list.listIndex(), 4);
    EXPECT_EQ(list.text(), "Miller");
}

TEST(ComboBox, SortedListsUseTheOrderOfTexts) {
    // Added one by one or sorted afterwards, the same order: accents beside their letter.
    const QStringList added = {"Zane", "Émile Roy", "de Souza", "Eve Park", "Dr. Zhou", "edgar"};
    const QStringList expected = {"de Souza", "Dr. Zhou", "edgar", "Émile Roy", "Eve Park", "Zane"};
    ui::ComboBox placed, later;
    placed.setSorted(true);
    for (const QString& name : added) {
        placed.addItem(name);
        later.addItem(name);
    }
    later.setSorted(true);
    for (ui::ComboBox* list : {&placed, &later}) {
        QStringList items;
        for (int i = 0; i < list->listCount(); ++i) items << list->list(i);
        EXPECT_EQ(items, expected);
    }
}

// Many items added at once come out as added one after another: the same items in the same
// places, the selection on its item, the same newIndex, and no click.
TEST(ComboBox, ItemsAddedAtOnceLandWhereAddedOneByOne) {
    const QStringList held = {"Miller", "adams", "Baker"};
    const QStringList added = {"baker", "Zane", "ADAMS", "", "Émile", "adams", "10", "9", "miller", "Adams", "emile"};
    for (bool sorted : {true, false}) {
        for (bool holding : {false, true}) {
            ui::ComboBox one, all;
            one.setSorted(sorted);
            all.setSorted(sorted);
            QList<int> order;  // which text stands where in `one`: -1 for the items held before
            if (holding) {
                for (const QString& item : held) {
                    order.insert(one.addItem(item), -1);
                    all.addItem(item);
                }
                one.setListIndex(1);
                all.setListIndex(1);
            }
            for (int j = 0; j < added.size(); ++j) order.insert(one.addItem(added[j]), j);
            int clicks = 0;
            QObject::connect(&all, &ui::ComboBox::click, [&clicks] { ++clicks; });
            const std::vector<int> placed = all.addItems(added);
            const std::string when = std::string(sorted ? "sorted" : "unsorted") + (holding ? ", holding items" : "");
            QStringList a, b;
            for (int i = 0; i < one.listCount(); ++i) a << one.list(i);
            for (int i = 0; i < all.listCount(); ++i) b << all.list(i);
            EXPECT_EQ(b, a) << when;
            ASSERT_EQ(placed.size(), size_t(added.size()));
            for (int j = 0; j < added.size(); ++j) EXPECT_EQ(placed[size_t(j)], order.indexOf(j)) << when << " " << j;
            EXPECT_EQ(all.listIndex(), one.listIndex()) << when;
            EXPECT_EQ(all.newIndex(), one.newIndex()) << when;
            EXPECT_EQ(clicks, 0) << when;
        }
    }
}

// A list kept in step with another takes each text at the place the other gave it, its own
// items filling the rest; one shorter than the other still keeps the texts in their order.
TEST(ComboBox, InsertAtPutsTextsAtTheOtherListsPlaces) {
    ui::ComboBox ids;
    for (const char* id : {"DR-1", "DR-2"}) ids.addItem(id);
    ids.setListIndex(1);
    const std::vector<int> placed = ids.insertAt({"DR-3", "DR-4", "DR-5"}, {3, 0, 2});
    QStringList items;
    for (int i = 0; i < ids.listCount(); ++i) items << ids.list(i);
    EXPECT_EQ(items, QStringList({"DR-4", "DR-1", "DR-5", "DR-3", "DR-2"}));
    EXPECT_EQ(placed, std::vector<int>({3, 0, 2}));
    EXPECT_EQ(ids.text(), "DR-2");

    ui::ComboBox shorter;
    shorter.insertAt({"c", "a", "b"}, {7, 2, 5});  // places of a list that held five
    items.clear();
    for (int i = 0; i < shorter.listCount(); ++i) items << shorter.list(i);
    EXPECT_EQ(items, QStringList({"a", "b", "c"}));
}

TEST(ComboBox, UnsortedKeepsOrderAdded) {
    ui::ComboBox list;
    for (const char* name : {"Daily", "Twice Daily", "As Needed", "Other (See Notes)"}) list.addItem(name);
    EXPECT_EQ(list.list(0), "Daily");
    EXPECT_EQ(list.list(3), "Other (See Notes)");
}

TEST(ComboBox, ClickOnChoiceNotOnDeselect) {
    ui::ComboBox list;
    list.addItem("a");
    list.addItem("b");
    QSignalSpy clicks(&list, &ui::ComboBox::click);
    QSignalSpy changes(&list, &ui::ComboBox::change);
    list.setListIndex(1);
    EXPECT_EQ(clicks.count(), 1);
    list.setListIndex(-1);
    EXPECT_EQ(clicks.count(), 1);
    list.addItem("c");  // no event from adding
    EXPECT_EQ(clicks.count(), 1);
    list.setText("a");
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(list.listIndex(), 0);
    EXPECT_EQ(changes.count(), 0);  // a list-only box has no change event
}

TEST(ComboBox, ListOnlyTextMustBeAnItem) {
    ui::ComboBox list;
    list.addItem("Dr. Who");
    list.setListIndex(0);
    EXPECT_EQ(errorNumber([&] { list.setText("Nobody"); }), 383);
    EXPECT_EQ(list.text(), "Dr. Who");  // the selection stays
    list.setText("dr. who");  // case ignored
    EXPECT_EQ(list.listIndex(), 0);
}

TEST(ComboBox, EditableTypingSelectsNothingAndRaisesChange) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("Tablet");
    combo.addItem("Capsule");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.text(), "");
    combo.setListIndex(1);
    EXPECT_EQ(combo.text(), "Capsule");
    QSignalSpy changes(&combo, &ui::ComboBox::change);
    QSignalSpy clicks(&combo, &ui::ComboBox::click);
    combo.lineEdit()->selectAll();
    QTest::keyClicks(&combo, "Liq");
    EXPECT_EQ(combo.text(), "Liq");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(clicks.count(), 0);
    // Enter adds nothing to the list.
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.listCount(), 2);
    EXPECT_EQ(combo.text(), "Liq");
}

TEST(ComboBox, EditableSetText) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("Tablet");
    QSignalSpy changes(&combo, &ui::ComboBox::change);
    combo.setText("Anything typed");
    EXPECT_EQ(combo.text(), "Anything typed");
    EXPECT_EQ(combo.listIndex(), -1);
    combo.setText("Tablet");
    EXPECT_EQ(combo.listIndex(), 0);
    EXPECT_EQ(changes.count(), 2);
    combo.setText("Tablet");  // the same text again changes nothing
    EXPECT_EQ(changes.count(), 2);
    combo.addItem("Another");  // keeps the text and selection
    EXPECT_EQ(combo.text(), "Tablet");
    combo.setListIndex(-1);
    EXPECT_EQ(combo.text(), "");
}

TEST(ComboBox, ClearEmptiesItemsAndText) {
    ui::ComboBox combo(ui::ComboBox::vbComboDropdown);
    combo.addItem("x");
    combo.setText("typed");
    combo.clear();
    EXPECT_EQ(combo.listCount(), 0);
    EXPECT_EQ(combo.text(), "");
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.newIndex(), -1);
}

TEST(ComboBox, RemoveItemMovesSelection) {
    ui::ComboBox list;
    for (const char* s : {"a", "b", "c"}) list.addItem(s);
    list.setListIndex(2);
    list.removeItem(0);
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_EQ(list.text(), "c");
    list.removeItem(1);
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(errorNumber([&] { list.removeItem(5); }), 5);
}

// ---- rich text box

TEST(RichTextBox, TypingBeyondMaximumIsRefused) {
    ui::RichTextBox notes;
    notes.setMaxLength(254);
    notes.setText(QString(250, 'a'));
    notes.moveCursor(QTextCursor::End);
    QTest::keyClicks(&notes, "bcdefg");
    EXPECT_EQ(notes.text().size(), 254);
    EXPECT_TRUE(notes.text().endsWith("bcde"));
    QTest::keyClick(&notes, Qt::Key_Return);  // a line break is a character too
    EXPECT_EQ(notes.text().size(), 254);
    // Deleting makes room again; typing over a selection replaces it.
    QTest::keyClick(&notes, Qt::Key_Backspace);
    QTest::keyClicks(&notes, "X");
    EXPECT_TRUE(notes.text().endsWith("bcdX"));
    notes.selectAll();
    QTest::keyClicks(&notes, "new");
    EXPECT_EQ(notes.text(), "new");
}

TEST(RichTextBox, PastingBeyondMaximumKeepsWhatFits) {
    struct Case { int existing; QString pasted; int expectedLength; };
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
    struct Case { const char* what; Arrives how; QString input; QString added; };
    const Case cases[] = {
        {"typed", Arrives::Typed, kSmile, ""},
        {"pasted", Arrives::Pasted, "x" + kSmile, "x"},
        {"input method", Arrives::InputMethod, "x" + kSmile, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::RichTextBox notes;
        notes.setMaxLength(10);
        notes.setText(QString(c.input.size() == 2 ? 9 : 8, 'e'));  // one unit short of the last character
        notes.moveCursor(QTextCursor::End);
        const QString before = notes.text();
        deliver(&notes, c.how, c.input);
        EXPECT_EQ(notes.text(), before + c.added);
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
    EXPECT_EQ(errorNumber([&] { box.loadFile(dir.filePath("missing.rtf")); }), 53);
    QFile rtf(dir.filePath("About.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\qc\b Corvane\b0\par Keeps track.})");
    rtf.close();
    box.loadFile(dir.filePath("About.rtf"));
    EXPECT_EQ(box.text(), "Corvane\nKeeps track.");
    EXPECT_EQ(box.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QFile text(dir.filePath("plain.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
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
        box->setText("something to replace");
        box->moveCursor(QTextCursor::End);
        load(*box);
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
    box.loadFile(dir.path() + "\\Text\\about.RTF");
    EXPECT_EQ(box.text(), "About Corvane");
}

// ---- date picker

TEST(DatePicker, RangeAndDatesWithoutTime) {
    ui::DatePicker picker;
    EXPECT_EQ(picker.minimumDate(), QDate(2007, 1, 1));
    EXPECT_EQ(picker.maximumDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(picker.calendarPopup());
    EXPECT_EQ(picker.displayFormat(), rt::shortDateFormat());  // dates look as the lists show them
    struct Case { rt::Date in; QDate expected; };
    const Case cases[] = {
        {rt::Date::fromYmd(2020, 2, 29), QDate(2020, 2, 29)},
        {rt::Date::fromYmdHms(2021, 6, 1, 18, 30, 5), QDate(2021, 6, 1)},
        {rt::Date::fromYmd(2006, 12, 31), QDate(2007, 1, 1)},    // before the range: its first day
        {rt::Date::fromYmd(1899, 12, 30), QDate(2007, 1, 1)},
        {rt::Date::fromYmd(2007, 1, 1), QDate(2007, 1, 1)},
        {rt::Date::fromYmd(9999, 12, 31), QDate(9999, 12, 31)},
    };
    for (const Case& c : cases) {
        picker.setValue(c.in);
        EXPECT_EQ(picker.date(), c.expected);
        EXPECT_EQ(picker.value(), rt::Date::fromQDate(c.expected));
        EXPECT_FALSE(picker.value().hasTimeOfDay());
    }
}

TEST(DatePicker, TodayByTheProcessClock) {
    rt::setClock([] { return QDateTime(QDate(2031, 3, 14), QTime(23, 59, 58)); });
    ui::DatePicker picker;
    EXPECT_EQ(picker.date(), QDate(2031, 3, 14));
    picker.setValue(rt::Date::fromYmd(2010, 1, 1));
    picker.setToday();
    EXPECT_EQ(picker.value(), rt::Date::fromYmd(2031, 3, 14));
    rt::setClock({});
}

// ---- check box, option button, label, button, progress bar

TEST(CheckBox, Values) {
    ui::CheckBox box("Sun");
    EXPECT_EQ(box.value(), ui::CheckBox::vbUnchecked);
    for (int v : {1, 0, 2, 1}) {
        box.setValue(v);
        EXPECT_EQ(box.value(), v);
    }
    EXPECT_EQ(errorNumber([&] { box.setValue(3); }), 380);
    // A user's click never makes a box grayed: grayed and unchecked go to checked.
    box.setValue(2);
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
    EXPECT_EQ(label.foreColor(), QColor(0, 0, 255));
    label.setBold(true);
    EXPECT_TRUE(label.bold());
    label.setBold(false);
    label.setForeColor(ui::color(0));
    EXPECT_FALSE(label.bold());
    EXPECT_EQ(label.foreColor(), QColor(0, 0, 0));
    label.setAlignment(ui::vbRightJustify);
    EXPECT_EQ(label.textAlignment(), ui::vbRightJustify);
    label.setCaption("a <b>tag</b>");  // captions are text, never markup
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(GraphicalButton, ColourBoldAndAccessKey) {
    QWidget form;
    auto* save = new ui::GraphicalButton("&Save", ui::color(0x0000FF00), &form);
    EXPECT_EQ(save->backColor(), QColor(0, 255, 0));
    EXPECT_TRUE(save->font().bold());
    EXPECT_TRUE(save->styleSheet().contains("#00ff00"));
    QSignalSpy clicked(save, &QPushButton::clicked);
    form.show();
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
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Space, Qt::NoModifier, 1},
        {Qt::Key_A, Qt::NoModifier, 0},
        {Qt::Key_Tab, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        save->setFocus();
        saved.clear();
        QTest::keyClick(save, c.key, c.modifiers);
        EXPECT_EQ(saved.count(), c.presses);
    }
    // A key held down presses once; only the button with the focus is pressed.
    saved.clear();
    save->setFocus();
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
    EXPECT_EQ(errorNumber([&] { chkBox[7]; }), 340);
    EXPECT_EQ(chkBox.indexOf(chkBox[30]), 30);
    EXPECT_EQ(chkBox.indexOf(&form), -1);
    int visited = 0;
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
    ui::onKeyPress(text, [&](int& key) { seen.push_back(key); });  // passes through
    ui::onKeyPress(combo, [&](int& key) { seen.push_back(key); if (key == 13) key = 0; });
    ui::onKeyPress(picker, [&](int& key) { seen.push_back(key); });
    ui::onKeyPress(notes, [&](int& key) { if (key == 13) key = 0; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    for (QWidget* w : std::initializer_list<QWidget*>{text, combo, picker}) {
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(seen, std::vector<int>({13, 13, 13}));
    seen.clear();
    combo->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    EXPECT_EQ(seen, std::vector<int>({'a', 'b'}));
    EXPECT_EQ(combo->text(), "ab");
    notes->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // swallowed: no new line
    EXPECT_EQ(notes->text(), "x");
}

TEST(Events, FocusInAndOut) {
    // Outlives the form: the form's focus-out on destruction still records into it.
    std::vector<std::pair<int, bool>> seen;
    QWidget form;
    auto* first = new ui::TextBox(&form);
    auto* combo = new ui::ComboBox(ui::ComboBox::vbComboDropdown, &form);
    ui::onFocus(first, [&](bool got) { seen.push_back({0, got}); });
    ui::onFocus(combo, [&](bool got) { seen.push_back({1, got}); });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    combo->setFocus();
    first->setFocus();
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {0, false}, {1, true}, {1, false}, {0, true}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

TEST(DatePicker, TabLeavesThePickerAsItLeavesAnyField) {
    QWidget form;
    auto* before = new ui::TextBox(&form);
    auto* picker = new ui::DatePicker(&form);
    auto* after = new ui::TextBox(&form);
    QWidget::setTabOrder(before, picker);
    QWidget::setTabOrder(picker, after);
    picker->setValue(rt::Date::fromYmd(2027, 3, 9));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Typing a time after Tab must not reach the day.
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClicks(QApplication::focusWidget(), "10");
    EXPECT_EQ(picker->value(), rt::Date::fromYmd(2027, 3, 9));
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    QTest::keyClick(picker, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // Within the picker the arrow keys still change the part chosen.
    picker->setFocus(Qt::TabFocusReason);
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    EXPECT_EQ(picker->value(), rt::Date::fromYmd(2027, 3, 10));

    // A typed separator still moves on to the next part, so a whole date can be typed.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    QTest::keyClicks(picker, "1/20/2028");
    EXPECT_EQ(QApplication::focusWidget(), picker);
    EXPECT_EQ(picker->value(), rt::Date::fromYmd(2028, 1, 20));
}
