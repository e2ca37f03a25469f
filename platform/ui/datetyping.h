#pragma once
// A date typed part by part into the date picker: what stands in each part of its display
// format, the text that makes, and the date it gives, if any. No widget: the picker shows it.
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

class DateTyping {
public:
    // Formats of one day, one month (number or name) and a four-digit year, in any order and
    // with any texts between them ("M/d/yyyy", "dd.MM.yyyy", "d MMM yyyy"). Any other: none.
    static std::optional<DateTyping> forFormat(const QString& format, const QLocale& locale);
    const QString& format() const { return format_; }

    // The dates that can be held, and the year by which years of one or two digits are read.
    void setRange(const QDate& first, const QDate& last, int thisYear);

    // The parts as the date shows them; nothing is being typed.
    void show(const QDate& date);
    // Typing starts (again) at that part; the other parts keep what stands in them.
    void startAt(int part);
    // A digit or letter goes into the part at hand, which moves on by itself once it can take
    // no more; anything else is a separator that moves on, but not again right after such a
    // move. A key the part cannot take changes nothing (returns false).
    bool type(QChar c);
    // The last character typed into the part at hand goes; with none typed, the whole part.
    void erase();
    // Empties the part at hand.
    void clearPart();
    // Typing ends: the part at hand is taken as it stands.
    void finish();
    bool typing() const { return active_; }
    int part() const { return at_; }
    int partCount() const { return int(parts_.size()); }

    // What the picker shows, and where each part stands in it.
    QString text() const;
    int start(int part) const;
    int length(int part) const { return int(entries_[part].shown.size()); }
    // The part a cursor position falls in (the part at hand where two touch; a position
    // between parts goes with the part after it).
    int partAt(int position) const;

    // The date the parts give, when it exists and lies in the range.
    std::optional<QDate> date() const;
    // No date, and none can come of typing on: the typing has ended, the last part is full,
    // or the year being typed can become no year of the range.
    bool refused() const;

    // A year of one or two digits is one of the hundred years from 49 before this year to 50
    // after it, that hundred moved to lie within the range's years where it would leave them.
    static int fullYear(int digits, int thisYear, int firstYear, int lastYear);

private:
    enum Kind { Day, Month, MonthName, Year };
    struct Part {
        Kind kind;
        bool twoDigits = false;  // dd, MM
        bool longName = false;   // MMMM
    };
    // What stands in a part: its number (0: none yet) and the text shown for it.
    struct Entry {
        int value = 0;
        QString shown;
    };
    DateTyping() = default;
    // What a part holds with that text typed into it; none when no such part can be typed.
    std::optional<Entry> read(const Part& part, const QString& typed, bool* full) const;
    QString shownValue(const Part& part, int value) const;
    int valueOf(Kind kind) const;
    void commit();  // the part at hand shown as its value, when it has one

    QString format_;
    QLocale locale_;
    QList<Part> parts_;
    QStringList literals_;  // before, between and after the parts
    QList<Entry> entries_;
    QDate first_ = QDate(2007, 1, 1), last_ = QDate(9999, 12, 31);
    int thisYear_ = 2007;
    int at_ = 0;               // the part at hand
    QString typed_;            // what was typed into it so far
    bool active_ = false;      // keys have been typed since typing started there
    bool moved_ = false;       // the last key moved on to the part at hand
    bool filledLast_ = false;  // the last key filled the last part
};

}  // namespace ui
