#pragma once
// The small controls the forms are built from: thin Qt widgets with the properties
// and events the window code uses, named as that code names them.
#include "platform/runtime/date.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace ui {

class DateTyping;

// Text alignment of text boxes and labels.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
Qt::Alignment toQtAlignment(Alignment alignment);

// A one-line text box. A maximum length of 0 means no limit; it refuses typing and
// pasting beyond it, while text set in code is kept whole.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    // Text set in code is not cut to the maximum; typing does not lengthen it further.
    void setText(const QString& text);
    using QLineEdit::setAlignment;
    void setAlignment(Alignment alignment);
    Alignment textAlignment() const;
    // A locked box shows its text but takes no typing.
    void setLocked(bool locked) { setReadOnly(locked); }
    bool locked() const { return isReadOnly(); }

private:
    int maxLength_ = 0;
    int setLength_ = 0;  // the length of the text last set in code
};

// A drop-down list, with typing (editable) or selection only, sorted or in the order
// added. Positions run from 0; listIndex() is -1 when nothing is selected.
// click: an item was chosen (by the user, or by setListIndex / setText in code).
// change: the text of an editable list was typed, or set by setText.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    enum Style : int { vbComboDropdown = 0, vbComboDropdownList = 2 };
    explicit ComboBox(Style style = vbComboDropdownList, QWidget* parent = nullptr);

    Style style() const { return style_; }
    bool editable() const { return style_ == vbComboDropdown; }
    // A sorted list places each new item in the order of texts (rt::compareText).
    void setSorted(bool sorted);
    bool sorted() const { return sorted_; }

    // Adds an item (at its sorted place when sorted); returns its position.
    // A new item never changes what is selected.
    int addItem(const QString& text);
    // Adds the texts as addItem adds them one after another, in one insertion: a sorted list
    // sorts them once, equal texts after the equal items already there and in the order
    // given. Returns the position each text took, in the order given.
    std::vector<int> addItems(const QStringList& texts);
    // Puts text j in at place places[j] of the list that results, whether sorted or not; the
    // items there fill the other places in their order. A list kept in step with a sorted
    // one takes its new items this way, at the places the sorted list gave its own (were
    // the two lists not of one length, each text goes after as many of the items here as
    // stood before it there). Returns the position each text took.
    std::vector<int> insertAt(const QStringList& texts, const std::vector<int>& places);
    void removeItem(int index);
    void clear();  // items and text
    int listCount() const { return count(); }
    QString list(int index) const { return itemText(index); }
    // The position last added (VB's NewIndex), -1 before any.
    int newIndex() const { return newIndex_; }

    int listIndex() const { return currentIndex(); }
    // -1 deselects (an editable list's text is emptied); other positions outside the
    // list raise error 380.
    void setListIndex(int index);

    // The text of the edit field (editable) or of the selected item ("" for none).
    QString text() const { return currentText(); }
    // Editable: the text is set and the item with exactly that text, if any, selected.
    // Selection only: selects the item with that text; error 383 when there is none.
    void setText(const QString& text);

    void showPopup() override;

signals:
    void click();
    void change();

private:
    void restoreSelection(int index, const QString& text);
    // Puts texts[j] for j in that order after the first before[j] items there (before is
    // rising along the order). Returns the position each text took.
    std::vector<int> insertInOrder(const QStringList& texts, const std::vector<int>& order,
                                   const std::vector<int>& before);
    // Replaces the items with these, the selection moved to selected (quietly).
    void replaceItems(const QStringList& items, int selected, const QString& editText);
    int popupIndex_ = -2;
    Style style_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int quiet_ = 0;  // internal moves raise no events
};

// The rich text box of notes and of the About text. text() is the plain text; a
// maximum length (0: none) refuses typing and pasting beyond it (text set in code
// is kept whole). Text set in code or loaded is shown from its start.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);  // plain text
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    void setLocked(bool locked) { setReadOnly(locked); }
    bool locked() const { return isReadOnly(); }

    // Reads a file (found as resolvePath finds it): RTF (starting "{\rtf") shown formatted,
    // anything else as plain text.
    // Error 53 when the file does not exist, 75 when it cannot be read.
    void loadFile(const QString& path);
    // Shows an RTF text formatted.
    void setTextRtf(const QByteArray& rtf);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;  // characters that may still be added in place of the selection
    void showFromStart();
    int maxLength_ = 0;
};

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

// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grayed).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum Value : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    void setBackColor(const QColor& color);
    void setBold(bool bold);

protected:
    void nextCheckState() override;  // a click checks or unchecks, never grays
};

// An option button; those with one parent exclude each other.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = QString(), QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }
    void setBackColor(const QColor& color);
    void setBold(bool bold);
};

// A label: caption, alignment, border, colours, bold.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    using QLabel::setAlignment;
    void setAlignment(Alignment alignment);
    Alignment textAlignment() const;
    // A fixed single border (true) or none.
    void setBorderFixedSingle(bool border);
    bool borderFixedSingle() const;
    void setForeColor(const QColor& color);
    QColor foreColor() const;
    // An invalid colour makes the label transparent.
    void setBackColor(const QColor& color);
    QColor backColor() const;
    void setBold(bool bold);
    bool bold() const { return font().bold(); }
};

// A graphical command button: solid background colour, bold caption ("&Save": the
// letter after & is the access key). With the focus it is pressed by Enter as by Space.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(const QString& caption = QString(), const QColor& backColor = QColor(),
                             QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setBackColor(const QColor& color);
    QColor backColor() const { return backColor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor backColor_;
};

// A progress bar (min, max, value; no percentage text).
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int min() const { return minimum(); }
    int max() const { return maximum(); }
    void setMin(int value) { setMinimum(value); }
    void setMax(int value) { setMaximum(value); }
};

// A frame holding other controls, with or without a caption.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
    void setBackColor(const QColor& color);
};

// Sets a widget's background colour (through its palette and auto-filled background).
void setBackColor(QWidget* widget, const QColor& color);
void setForeColor(QWidget* widget, const QColor& color);

}  // namespace ui
