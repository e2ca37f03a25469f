// Dates typed into the date picker as it shows them, key by key, in the locales a user may
// have: month first (en_US), day first (en_GB, de_DE) and the C locale the program falls back
// to where the user's locale is not set (its short date names the month: "15 Dec 2026").
#include "platform/ui/datepicker.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/ui/datetyping.h"
#include "platform/ui/textbox.h"
#include "tests/common/locale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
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

// The picker shows its text in the refused colour.
bool refusedShown(const ui::DatePicker* picker) {
    return picker->findChild<QLineEdit*>()->palette().color(QPalette::Text) == ui::DatePicker::refusedColor();
}

TEST(TypedDate, TheLocalesShowTheirShortDates) {
    // The table below types dates in these forms.
    const struct {
        const char* locale;
        const char* format;
        const char* shown;
    } cases[] = {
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
    EXPECT_EQ(form.picker->value(), rt::Date::fromQDate(c.expected)) << form.picker->text().toStdString();
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.after);
    EXPECT_EQ(form.picker->value(), rt::Date::fromQDate(c.expected));
    EXPECT_EQ(form.picker->text(), rt::shortDateText(rt::Date::fromQDate(c.expected)));
    EXPECT_FALSE(refusedShown(form.picker));
}

const QDate kFeb10(2027, 2, 10);  // a month of 28 days on show

INSTANTIATE_TEST_SUITE_P(
    MonthFirst, TypedDates,
    ::testing::Values(
        Typed{"en_US", "4/15/2027", {2027, 4, 15}},  // the month moves on by itself after 4; the / then skips nothing
        Typed{"en_US", "04/15/2027", {2027, 4, 15}}, Typed{"en_US", "4/5/2027", {2027, 4, 5}},
        Typed{"en_US", "04/05/2027", {2027, 4, 5}},
        Typed{"en_US", "1/5/2027", {2027, 1, 5}},  // 1 may still become 10 to 12: the / moves on
        Typed{"en_US", "12/5/2027", {2027, 12, 5}}, Typed{"en_US", "11/30/2027", {2027, 11, 30}},
        Typed{"en_US", "12/31/2027", {2027, 12, 31}}, Typed{"en_US", "1/1/2027", {2027, 1, 1}},
        Typed{"en_US", "4152027", {2027, 4, 15}},  // digits alone
        Typed{"en_US", "01012027", {2027, 1, 1}},
        Typed{"en_US", "2/29/2028", {2028, 2, 29}},  // a day the year on show lacks
        Typed{"en_US", "4/30/2027", {2027, 4, 30}, kFeb10}));

INSTANTIATE_TEST_SUITE_P(
    DayFirst, TypedDates,
    ::testing::Values(Typed{"en_GB", "15/04/2027", {2027, 4, 15}}, Typed{"en_GB", "15/4/2027", {2027, 4, 15}},
                      Typed{"en_GB", "5/4/2027", {2027, 4, 5}}, Typed{"en_GB", "05/04/2027", {2027, 4, 5}},
                      Typed{"en_GB", "1/1/2027", {2027, 1, 1}}, Typed{"en_GB", "31/12/2027", {2027, 12, 31}},
                      Typed{"en_GB", "15042027", {2027, 4, 15}}, Typed{"en_GB", "29/02/2028", {2028, 2, 29}},
                      Typed{"en_GB", "30/04/2027", {2027, 4, 30}, kFeb10},  // a day the month on show lacks
                      Typed{"en_GB", "31/03/2027", {2027, 3, 31}, kFeb10}, Typed{"de_DE", "15.04.2027", {2027, 4, 15}},
                      Typed{"de_DE", "15.4.2027", {2027, 4, 15}}, Typed{"de_DE", "1.4.2027", {2027, 4, 1}},
                      Typed{"de_DE", "01.04.2027", {2027, 4, 1}}, Typed{"de_DE", "5.4.2027", {2027, 4, 5}},
                      Typed{"de_DE", "05.04.2027", {2027, 4, 5}}, Typed{"de_DE", "31.12.2027", {2027, 12, 31}},
                      Typed{"de_DE", "15042027", {2027, 4, 15}}, Typed{"de_DE", "29.2.2028", {2028, 2, 29}},
                      Typed{"de_DE", "30.04.2027", {2027, 4, 30}, kFeb10},
                      Typed{"de_DE", "31.01.2027", {2027, 1, 31}, kFeb10}));

INSTANTIATE_TEST_SUITE_P(
    CLocale, TypedDates,
    ::testing::Values(Typed{"C", "15 Apr 2027", {2027, 4, 15}}, Typed{"C", "15 apr 2027", {2027, 4, 15}},
                      Typed{"C", "1 Apr 2027", {2027, 4, 1}}, Typed{"C", "05 Apr 2027", {2027, 4, 5}},
                      Typed{"C", "5 Jan 2027", {2027, 1, 5}},
                      Typed{"C", "15 Jun 2027", {2027, 6, 15}},  // "Ju" is June or July until the third letter
                      Typed{"C", "15 Jul 2027", {2027, 7, 15}}, Typed{"C", "15 May 2027", {2027, 5, 15}},
                      Typed{"C", "15 4 2027", {2027, 4, 15}},  // the month by its number
                      Typed{"C", "15 12 2027", {2027, 12, 15}}, Typed{"C", "30 Apr 2027", {2027, 4, 30}, kFeb10}));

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
    const struct {
        const char* locale;
        const char* keys;
        const char* shifted;
        QDate expected;
    } cases[] = {
        {"en_US", "4/15/2027", "/", {2027, 4, 15}},  {"de_DE", "15/04/2027", "/", {2027, 4, 15}},
        {"en_GB", "15/04/2027", "/", {2027, 4, 15}}, {"C", "15 Apr 2027", "A", {2027, 4, 15}},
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

TEST(TypedDate, AYearOfOneOrTwoDigitsIsOneOfTheHundredYearsAroundThisOneWithinTheRange) {
    const struct {
        int digits, thisYear, first, last, year;
    } cases[] = {
        {26, 2026, 2007, 9999, 2026}, {76, 2026, 2007, 9999, 2076}, {99, 2026, 2007, 9999, 2099},
        {7, 2026, 2007, 9999, 2007},  {6, 2026, 2007, 9999, 2106},   // 2006 lies before the range
        {0, 2026, 2007, 9999, 2100},  {31, 2080, 2007, 9999, 2031},  // the hundred years move with this year
        {30, 2080, 2007, 9999, 2130}, {99, 9990, 2007, 9999, 9999},  // and stop at the range's end
        {0, 9990, 2007, 9999, 9900},  {19, 2026, 2020, 2030, 2119},  // a range shorter than a hundred years misses some
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::DateTyping::fullYear(c.digits, c.thisYear, c.first, c.last), c.year)
            << c.digits << " in " << c.thisYear << ", range " << c.first << "-" << c.last;
}

TEST(TypedDate, AYearOfTwoDigitsIsTheDateAtOnceAndShownWholeOnLeaving) {
    rt::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); });
    const struct {
        const char* locale;
        const char* keys;
        QDate expected;
    } cases[] = {
        {"en_US", "4/15/27", {2027, 4, 15}},   {"de_DE", "15.04.27", {2027, 4, 15}},
        {"en_GB", "1/2/29", {2029, 2, 1}},     {"C", "15 Apr 27", {2027, 4, 15}},
        {"en_US", "12/20/26", {2026, 12, 20}}, {"en_US", "1/15/30", {2030, 1, 15}},  // not 1930, before the range
        {"en_US", "1/15/99", {2099, 1, 15}},   {"en_GB", "15/04/06", {2106, 4, 15}},
        {"en_US", "1/15/7", {2007, 1, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
        LocaleFor locale(c.locale);
        Form form(QDate(2026, 12, 15));
        QTest::keyClicks(form.picker, c.keys);
        EXPECT_EQ(form.picker->value(), rt::Date::fromQDate(c.expected));  // while the year is still typed
        EXPECT_FALSE(refusedShown(form.picker));
        QTest::keyClick(form.picker, Qt::Key_Tab);
        EXPECT_EQ(form.picker->value(), rt::Date::fromQDate(c.expected));
        EXPECT_EQ(form.picker->text(), rt::shortDateText(rt::Date::fromQDate(c.expected)));
    }
    rt::setClock({});
}

TEST(TypedDate, WhatThePickerCannotHoldStaysAsTypedAndRefused) {
    const struct {
        const char* locale;
        const char* keys;
        const char* shown;
        bool atOnce;  // refused as soon as typed; else once the typing ends
    } cases[] = {
        {"en_US", "1/15/1999", "1/15/1999", true},  // before the range
        {"en_GB", "15/04/2006", "15/04/2006", true}, {"C", "15 Apr 2006", "15 Apr 2006", true},
        {"en_US", "2/29/2027", "2/29/2027", true},  // a day the month lacks
        {"de_DE", "31.04.2027", "31.04.2027", true}, {"C", "31 Apr 2027", "31 Apr 2027", true},
        {"en_US", "1/15/199", "1/15/199", true},   // no fourth digit makes a year of the range
        {"en_US", "1/15/202", "1/15/202", false},  // a year not typed whole
        {"de_DE", "15.0", "15.0.2026", false},     // nor a month
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
        LocaleFor locale(c.locale);
        Form form(QDate(2026, 12, 15));
        QTest::keyClicks(form.picker, c.keys);
        EXPECT_FALSE(form.picker->holdsDate());
        EXPECT_EQ(form.picker->value(), rt::Date());  // nothing else in its place
        EXPECT_EQ(refusedShown(form.picker), c.atOnce);
        QTest::keyClick(form.picker, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form.after);
        EXPECT_EQ(form.picker->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(refusedShown(form.picker));
        EXPECT_EQ(form.picker->value(), rt::Date());
        // No date to step from; a date typed over it is held again.
        QTest::keyClick(form.after, Qt::Key_Backtab);
        QTest::keyClick(form.picker, Qt::Key_Up);
        EXPECT_EQ(form.picker->text(), QString::fromLatin1(c.shown));
        QTest::keyClicks(form.picker, rt::shortDateText(rt::Date::fromYmd(2027, 3, 1)));
        EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2027, 3, 1));
        EXPECT_FALSE(refusedShown(form.picker));
    }
    // A date set in code replaces what was refused.
    LocaleFor locale("en_US");
    Form form(QDate(2026, 12, 15));
    QTest::keyClicks(form.picker, "1/15/1999");
    form.picker->setValue(rt::Date::fromYmd(2027, 5, 6));
    EXPECT_TRUE(form.picker->holdsDate());
    EXPECT_EQ(form.picker->text(), "5/6/2027");
    EXPECT_FALSE(refusedShown(form.picker));
}

TEST(TypedDate, ADateChosenInTheCalendarReplacesARefusedOne) {
    LocaleFor locale("en_US");
    for (const int daysOn : {0, 1}) {
        SCOPED_TRACE(daysOn == 0 ? "the day the calendar opens on" : "the next day");
        Form form(QDate(2026, 12, 15));
        QTest::keyClicks(form.picker, "1/15/1999");
        // The arrow clicked, a day chosen with the keys and Enter.
        QTest::mouseClick(form.picker, Qt::LeftButton, {}, QPoint(form.picker->width() - 4, form.picker->height() / 2));
        QCalendarWidget* calendar = form.picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        ASSERT_TRUE(calendar->isVisible());
        auto* days = calendar->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        const QDate chosen = calendar->selectedDate().addDays(daysOn);
        if (daysOn) QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_EQ(form.picker->value(), rt::Date::fromQDate(chosen));
        EXPECT_EQ(form.picker->text(), rt::shortDateText(rt::Date::fromQDate(chosen)));
        EXPECT_FALSE(refusedShown(form.picker));
    }
}

// Whatever ends the typing, and however the focus comes back, the next date typed starts at
// the first part, not in the year where the last one ended.
TEST(TypedDate, TypingStartsAgainAtTheFirstPartAfterEachWayTheTypingEnds) {
    QWidget other;  // a box or another window
    const struct {
        const char* name;
        std::function<void(Form&)> end;
    } ways[] =
        {
            {"Enter", [](Form& f) { QTest::keyClick(f.picker, Qt::Key_Return); }},
            {"Alt+letter", [](Form& f) { QTest::keyClick(f.picker, Qt::Key_X, Qt::AltModifier); }},
            {"another window activated and left",
             [&other](Form& f) {
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        other.hide();
        QApplication::setActiveWindow(&f.window);
        QApplication::processEvents();
             }},
            {"focus put back by the program",
             [](Form& f) {
        f.after->setFocus(Qt::MouseFocusReason);
        f.picker->setFocus(Qt::OtherFocusReason);
             }},
      };
    for (const char* name : {"en_US", "de_DE"}) {
        LocaleFor locale(name);
        const bool us = std::string(name) == "en_US";
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(name) + ", " + way.name);
            Form form(QDate(2026, 12, 15));
            QTest::keyClicks(form.picker, us ? "4/15/27" : "15.4.27");
            way.end(form);
            ASSERT_EQ(QApplication::focusWidget(), form.picker);
            EXPECT_EQ(form.picker->text(), us ? "4/15/2027" : "15.04.2027");
            EXPECT_EQ(form.picker->currentSectionIndex(), 0);
            QTest::keyClicks(form.picker, us ? "5/1/2028" : "1.5.2028");
            EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2028, 5, 1));
        }
    }
}

TEST(TypedDate, BackspaceTakesBackWhatWasTypedAndDeleteEmptiesThePart) {
    LocaleFor locale("en_US");
    Form form(QDate(2026, 12, 15));
    QTest::keyClicks(form.picker, "4/15/2027");
    QTest::keyClick(form.picker, Qt::Key_Backspace);  // the whole year was typed: it goes
    EXPECT_EQ(form.picker->text(), "4/15/ ");
    EXPECT_FALSE(form.picker->holdsDate());
    QTest::keyClicks(form.picker, "2029");
    QTest::keyClick(form.picker, Qt::Key_Backspace);
    EXPECT_EQ(form.picker->text(), "4/15/ ");
    QTest::keyClicks(form.picker, "203");
    QTest::keyClick(form.picker, Qt::Key_Backspace);  // the last digit of a year being typed
    EXPECT_EQ(form.picker->text(), "4/15/20");
    QTest::keyClicks(form.picker, "31");
    EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2031, 4, 15));
    form.picker->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(form.picker, Qt::Key_Delete);
    EXPECT_EQ(form.picker->text(), "4/ /2031");  // a blank in its place
    EXPECT_FALSE(form.picker->holdsDate());
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(form.picker->text(), "4/ /2031");  // left as it stands, refused
    EXPECT_TRUE(refusedShown(form.picker));
    QTest::keyClick(form.after, Qt::Key_Backtab);
    QTest::keyClicks(form.picker, "4/9/2031");
    EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2031, 4, 9));
}

TEST(TypedDate, TextPutInOtherwiseThanByTypingIsRefused) {
    LocaleFor locale("en_US");
    Form form(QDate(2026, 12, 15));
    QApplication::clipboard()->setText("1/1/2030");
    QTest::keyClick(form.picker, Qt::Key_V, Qt::ControlModifier);
    QInputMethodEvent composed;
    composed.setCommitString("x");
    QApplication::sendEvent(form.picker, &composed);  // no part takes a letter here
    EXPECT_EQ(form.picker->text(), "12/15/2026");
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2026, 12, 15));
    // An input method's digits are typed as keys are.
    QTest::keyClick(form.after, Qt::Key_Backtab);
    QInputMethodEvent digits;
    digits.setCommitString("3/4/2027");
    QApplication::sendEvent(form.picker, &digits);
    EXPECT_EQ(form.picker->value(), rt::Date::fromYmd(2027, 3, 4));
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
    QTest::keyClicks(form.picker, "x");   // letters into a month by number
    QTest::keyClicks(form.picker, "13");  // no thirteenth month: the 3 is refused
    EXPECT_EQ(form.picker->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(form.picker, Qt::Key_Tab);
    EXPECT_EQ(form.picker->date(), QDate(2027, 1, 15));
}

// The picker as code sets it, and the Tab key.

TEST(DatePicker, RangeAndDatesWithoutTime) {
    ui::DatePicker picker;
    EXPECT_EQ(picker.minimumDate(), QDate(2007, 1, 1));
    EXPECT_EQ(picker.maximumDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(picker.calendarPopup());
    EXPECT_EQ(picker.displayFormat(), rt::shortDateFormat());  // dates look as the lists show them
    struct Case {
        rt::Date in;
        QDate expected;
    };
    const Case cases[] = {
        {rt::Date::fromYmd(2020, 2, 29), QDate(2020, 2, 29)},
        {rt::Date::fromYmdHms(2021, 6, 1, 18, 30, 5), QDate(2021, 6, 1)},
        {rt::Date::fromYmd(2006, 12, 31), QDate(2007, 1, 1)},  // before the range: its first day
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

}  // namespace
