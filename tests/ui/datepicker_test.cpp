// Dates typed into the date picker as it shows them, key by key, in the locales a user may
// have: month first (en_US), day first (en_GB, de_DE) and the C locale the program falls back
// to where the user's locale is not set (its short date names the month: "15 Dec 2026").
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/ui/controls.h"
#include "tests/common/locale.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <cstring>
#include <ostream>

namespace {

using test::LocaleFor;

// A picker between two text boxes, reached with Tab from the first as a keyboard user
// reaches it, showing `shown` until typed over.
struct Form {
    explicit Form(const QDate& shown) {
        before = new ui::TextBox(&window);
        picker = new ui::DatePicker(&window);
        after = new ui::TextBox(&window);
        QWidget::setTabOrder(before, picker);
        QWidget::setTabOrder(picker, after);
        picker->setValue(rt::Date::fromQDate(shown));
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
    }
    QWidget window;
    ui::TextBox* before = nullptr;
    ui::DatePicker* picker = nullptr;
    ui::TextBox* after = nullptr;
};

TEST(TypedDate, TheLocalesShowTheirShortDates) {
    // The table below types dates in these forms.
    const struct { const char* locale; const char* format; const char* shown; } cases[] = {
        {"en_US", "M/d/yyyy", "4/5/2027"},
        {"en_GB", "dd/MM/yyyy", "05/04/2027"},
        {"de_DE", "dd.MM.yyyy", "05.04.2027"},
        {"C", "d MMM yyyy", "5 Apr 2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleFor locale(c.locale);
        ui::DatePicker picker;
        picker.setValue(rt::Date::fromYmd(2027, 4, 5));
        EXPECT_EQ(picker.displayFormat(), QString::fromLatin1(c.format));
        EXPECT_EQ(picker.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(picker.text(), rt::shortDateText(picker.value()));  // as the lists show it
    }
}

struct Typed {
    const char* locale;
    const char* keys;
    QDate expected;
    QDate shown = QDate(2026, 12, 15);  // what the picker showed before
};

void PrintTo(const Typed& c, std::ostream* out) {
    *out << c.locale << " \"" << c.keys << "\" over " << c.shown.toString(Qt::ISODate).toStdString();
}

class TypedDates : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedDates, GiveExactlyTheDateTyped) {
    const Typed& c = GetParam();
    LocaleFor locale(c.locale);
    Form form(c.shown);
    ASSERT_EQ(QApplication::focusWidget(), form.picker);

    QTest::keyClicks(form.picker, QString::fromUtf8(c.keys));
    // Already while the picker has the focus: a save by its access key reads it there.
    EXPECT_EQ(form.picker->date(), c.expected) << form.picker->text().toStdString();
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.after);
    EXPECT_EQ(form.picker->date(), c.expected);
    EXPECT_EQ(form.picker->text(), rt::shortDateText(rt::Date::fromQDate(c.expected)));
}

const QDate kFeb10(2027, 2, 10);  // a month of 28 days on show

INSTANTIATE_TEST_SUITE_P(MonthFirst, TypedDates, ::testing::Values(
    Typed{"en_US", "4/15/2027", {2027, 4, 15}},   // the month moves on by itself after 4; the / then skips nothing
    Typed{"en_US", "04/15/2027", {2027, 4, 15}},
    Typed{"en_US", "4/5/2027", {2027, 4, 5}},
    Typed{"en_US", "04/05/2027", {2027, 4, 5}},
    Typed{"en_US", "1/5/2027", {2027, 1, 5}},     // 1 may still become 10 to 12: the / moves on
    Typed{"en_US", "12/5/2027", {2027, 12, 5}},
    Typed{"en_US", "11/30/2027", {2027, 11, 30}},
    Typed{"en_US", "12/31/2027", {2027, 12, 31}},
    Typed{"en_US", "1/1/2027", {2027, 1, 1}},
    Typed{"en_US", "4152027", {2027, 4, 15}},     // digits alone
    Typed{"en_US", "01012027", {2027, 1, 1}},
    Typed{"en_US", "2/29/2028", {2028, 2, 29}},   // a day the year on show lacks
    Typed{"en_US", "4/30/2027", {2027, 4, 30}, kFeb10}));

INSTANTIATE_TEST_SUITE_P(DayFirst, TypedDates, ::testing::Values(
    Typed{"en_GB", "15/04/2027", {2027, 4, 15}},
    Typed{"en_GB", "15/4/2027", {2027, 4, 15}},
    Typed{"en_GB", "5/4/2027", {2027, 4, 5}},
    Typed{"en_GB", "05/04/2027", {2027, 4, 5}},
    Typed{"en_GB", "1/1/2027", {2027, 1, 1}},
    Typed{"en_GB", "31/12/2027", {2027, 12, 31}},
    Typed{"en_GB", "15042027", {2027, 4, 15}},
    Typed{"en_GB", "29/02/2028", {2028, 2, 29}},
    Typed{"en_GB", "30/04/2027", {2027, 4, 30}, kFeb10},  // a day the month on show lacks
    Typed{"en_GB", "31/03/2027", {2027, 3, 31}, kFeb10},
    Typed{"de_DE", "15.04.2027", {2027, 4, 15}},
    Typed{"de_DE", "15.4.2027", {2027, 4, 15}},
    Typed{"de_DE", "1.4.2027", {2027, 4, 1}},
    Typed{"de_DE", "01.04.2027", {2027, 4, 1}},
    Typed{"de_DE", "5.4.2027", {2027, 4, 5}},
    Typed{"de_DE", "05.04.2027", {2027, 4, 5}},
    Typed{"de_DE", "31.12.2027", {2027, 12, 31}},
    Typed{"de_DE", "15042027", {2027, 4, 15}},
    Typed{"de_DE", "29.2.2028", {2028, 2, 29}},
    Typed{"de_DE", "30.04.2027", {2027, 4, 30}, kFeb10},
    Typed{"de_DE", "31.01.2027", {2027, 1, 31}, kFeb10}));

INSTANTIATE_TEST_SUITE_P(CLocale, TypedDates, ::testing::Values(
    Typed{"C", "15 Apr 2027", {2027, 4, 15}},
    Typed{"C", "15 apr 2027", {2027, 4, 15}},
    Typed{"C", "1 Apr 2027", {2027, 4, 1}},
    Typed{"C", "05 Apr 2027", {2027, 4, 5}},
    Typed{"C", "5 Jan 2027", {2027, 1, 5}},
    Typed{"C", "15 Jun 2027", {2027, 6, 15}},     // "Ju" is June or July until the third letter
    Typed{"C", "15 Jul 2027", {2027, 7, 15}},
    Typed{"C", "15 May 2027", {2027, 5, 15}},
    Typed{"C", "15 4 2027", {2027, 4, 15}},       // the month by its number
    Typed{"C", "15 12 2027", {2027, 12, 15}},
    Typed{"C", "30 Apr 2027", {2027, 4, 30}, kFeb10}));

TEST(TypedDate, ASeparatorRightAfterAPartMovedOnSkipsNothing) {
    LocaleFor locale("de_DE");
    Form form(QDate(2026, 12, 15));
    QTest::keyClicks(form.picker, "15");  // the day can take no more: on to the month
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(form.picker, ".");
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(form.picker, "1");  // the month may still become 10 to 12
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(form.picker, ".");
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(form.picker, "..");  // nothing follows the year
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(form.picker, "2027");
    EXPECT_EQ(form.picker->date(), QDate(2027, 1, 15));
}

TEST(TypedDate, ShiftPressedForASeparatorOrACapitalKeepsWhatIsBeingTyped) {
    // As a keyboard sends them: Shift goes down on its own before a shifted key (the German
    // keyboard's "/", a capital), and up after it.
    const struct { const char* locale; const char* keys; const char* shifted; QDate expected; } cases[] = {
        {"en_US", "4/15/2027", "/", {2027, 4, 15}},
        {"de_DE", "15/04/2027", "/", {2027, 4, 15}},
        {"en_GB", "15/04/2027", "/", {2027, 4, 15}},
        {"C", "15 Apr 2027", "A", {2027, 4, 15}},
        {"en_US", "2:15:2027", ":", {2027, 2, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
        LocaleFor locale(c.locale);
        Form form(QDate(2026, 12, 15));
        for (const char* k = c.keys; *k; ++k) {
            const bool shift = std::strchr(c.shifted, *k) != nullptr;
            if (shift) QTest::keyPress(form.picker, Qt::Key_Shift);
            QTest::keyClick(form.picker, *k, shift ? Qt::ShiftModifier : Qt::NoModifier);
            if (shift) QTest::keyRelease(form.picker, Qt::Key_Shift, Qt::ShiftModifier);
        }
        QTest::keyClick(form.picker, Qt::Key_Tab);
        EXPECT_EQ(form.picker->date(), c.expected);
    }
}

TEST(TypedDate, ReachedBackwardsWithShiftTabTheDateIsTypedFromItsFirstPart) {
    for (const char* name : {"en_US", "de_DE"}) {
        SCOPED_TRACE(name);
        LocaleFor locale(name);
        Form form(QDate(2026, 12, 15));
        form.after->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.after, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), form.picker);
        EXPECT_EQ(form.picker->currentSectionIndex(), 0);
        QTest::keyClicks(form.picker, std::string(name) == "en_US" ? "2/1/2027" : "1.2.2027");
        QTest::keyClick(form.picker, Qt::Key_Tab);
        EXPECT_EQ(form.picker->date(), QDate(2027, 2, 1));
    }
}

TEST(TypedDate, ATwoDigitYearIsWidenedOnLeaving) {
    const struct { const char* locale; const char* keys; QDate expected; } cases[] = {
        {"en_US", "4/15/27", {2027, 4, 15}},
        {"de_DE", "15.04.27", {2027, 4, 15}},
        {"en_GB", "1/2/29", {2029, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        LocaleFor locale(c.locale);
        Form form(QDate(2026, 12, 15));
        QTest::keyClicks(form.picker, c.keys);
        QTest::keyClick(form.picker, Qt::Key_Tab);
        EXPECT_EQ(form.picker->date(), c.expected);
    }
}

TEST(TypedDate, TypingAfterChoosingAPartChangesThatPartOnly) {
    LocaleFor locale("en_US");
    Form form(QDate(2027, 4, 15));
    form.picker->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(form.picker, "2031");
    EXPECT_EQ(form.picker->date(), QDate(2031, 4, 15));
    form.picker->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(form.picker, "9");  // moves on to the year by itself
    EXPECT_EQ(form.picker->date(), QDate(2031, 4, 9));
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::YearSection);
    // The arrow keys still step the part at hand; typing then starts afresh where a part is chosen.
    QTest::keyClick(form.picker, Qt::Key_Up);
    EXPECT_EQ(form.picker->date(), QDate(2032, 4, 9));
    form.picker->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(form.picker, "7");
    EXPECT_EQ(form.picker->date(), QDate(2032, 7, 9));
}

TEST(TypedDate, WhatIsNoPartOfADateChangesNothing) {
    LocaleFor locale("en_US");
    Form form(QDate(2027, 4, 15));
    QTest::keyClicks(form.picker, "x");  // letters into a month by number
    QTest::keyClicks(form.picker, "13");  // no thirteenth month: the 3 is refused
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(form.picker->date(), QDate(2027, 1, 15));
}

}  // namespace
