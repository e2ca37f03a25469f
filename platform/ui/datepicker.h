#pragma once
// The drop-down date picker of the forms. What is typed into it is read part by part by
// DateTyping (datetyping.h); the picker shows that and keeps Qt's date edit in step with it.
#include "platform/runtime/date.h"

#include <QColor>
#include <QDateEdit>
#include <QValidator>
#include <functional>
#include <memory>

class QLineEdit;

namespace ui {

class DateTyping;

// A drop-down date picker with a calendar. It holds a date without time of day within
// its range (by default 1 January 2007 to 31 December 9999); a date outside the range
// is moved to the nearer end.
//
// Typing goes part by part (see DateTyping), and what the picker shows is its value at
// every moment, however the typing ends: each key changes the date at once, a year of one
// or two digits read as DateTyping::fullYear says. What makes no date of the range (a year
// before it, a day the month lacks, a part not typed whole) is shown as typed, in the
// refused colour once nothing more can be typed into it; the picker then holds no date and
// value() is the empty date, earlier than any of the range, until a date is typed or chosen.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    // The date held; the empty date while the picker holds none.
    rt::Date value() const;
    // False while what is shown is no date of the range.
    bool holdsDate() const;
    void setValue(const rt::Date& date);  // time of day dropped; what was typed goes
    void setToday();
    void setMinDate(const rt::Date& date);
    void setMaxDate(const rt::Date& date);
    rt::Date minDate() const;
    rt::Date maxDate() const;

    static QDate defaultMinimum() { return QDate(2007, 1, 1); }
    static QDate defaultMaximum() { return QDate(9999, 12, 31); }
    // The colour of the text while what it shows is refused.
    static QColor refusedColor() { return QColor(0xC0, 0x00, 0x00); }

    // The edit's own reading of its text follows the typing, and takes no other text.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // The arrow keys step the part at hand; without a date there is nothing to step from.
    void stepBy(int steps) override;

protected:
    // Tab and Shift+Tab go to the next or previous field, as from any other field, not to
    // the next part of the date: what is typed after Tab must not land in the day. (A typed
    // separator still moves on to the next part.) Alt and a letter end the typing; what an
    // input method puts in is typed as keys are.
    bool event(QEvent* event) override;
    // Digits, letters and separators are typed part by part; Backspace takes back the last
    // character typed into the part at hand, Delete empties it; Enter ends the typing. Any
    // editing of the text by other means is refused.
    void keyPressEvent(QKeyEvent* event) override;
    // Whenever the focus comes other than by a click (Tab, Shift+Tab, a box closed, a check
    // that failed, the window activated), typing starts at the first part; a click keeps
    // the part clicked.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    StepEnabled stepEnabled() const override;

private:
    // The typing of the display format in use; none where the edit's own typing serves.
    DateTyping* typing();
    const DateTyping* shownTyping() const;  // when the text shown is the typing's
    // A key typed into the part under the cursor, the typing shown.
    void typeInto(const std::function<void(DateTyping&)>& key);
    void showTyping();
    // Typing ends; from the first part, when asked, once it starts again.
    void endTyping(bool fromFirstPart);
    void dropTyping();  // a date chosen otherwise
    void selectPart(int part);
    void markRefused(bool refused);
    void watchCalendar();
    // The edit's cursor and selection as the picker last placed them on a part.
    struct Placing {
        int cursor = -1, selectionStart = -1, selectionLength = 0;
        static Placing of(const QLineEdit* edit);
        bool operator==(const Placing&) const = default;
    };
    std::unique_ptr<DateTyping> typing_;
    Placing placed_;
    int placedPart_ = 0;
    bool typed_ = false;    // the text shown is typing_'s, not the date's own
    bool showing_ = false;  // the picker's date and text are being set from typing_
    bool marked_ = false;
    bool calendarWatched_ = false;
};

}  // namespace ui
