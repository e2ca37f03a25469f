// A date typed part by part: the parts of the format, what each holds, and the date they give.
#include "platform/ui/datetyping.h"

#include <algorithm>

namespace ui {

// Parses the display format into parts and the literal text around them, so literals_ always holds
// one more entry than parts_. The format is taken only if it has exactly one day (d or dd), one
// month (M, MM, MMM or MMMM) and one year (yyyy); any other letter run gives no typing. For
// "dd.MM.yyyy" the parts are Day, Month and Year, and the literals are "", ".", "." and "".
std::optional<DateTyping> DateTyping::forFormat(const QString& format, const QLocale& locale) {
    DateTyping typing;
    typing.format_ = format;
    typing.locale_ = locale;
    typing.literals_ << QString();
    bool day = false, month = false, year = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            int end = int(format.indexOf(u'\'', i + 1));
            if (end < 0) end = int(format.size());
            // Two quotes in a row give one quote character; a quote that is never closed runs to
            // the end of the format.
            typing.literals_.last() += end == i + 1 ? QStringLiteral("'") : format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!c.isLetter()) {
            typing.literals_.last() += c;
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        // Year is the default, so the yyyy branch only has to mark the year as seen.
        Part part{Year};
        if (c == u'd' && n <= 2 && !day) part = {Day, n == 2}, day = true;
        else if (c == u'M' && n <= 2 && !month) part = {Month, n == 2}, month = true;
        else if (c == u'M' && n <= 4 && !month) part = {MonthName, false, n == 4}, month = true;
        else if (c == u'y' && n == 4 && !year) year = true;
        else return std::nullopt;
        typing.parts_.append(part);
        typing.literals_ << QString();
        i += n;
    }
    if (!day || !month || !year) return std::nullopt;
    typing.entries_.resize(typing.parts_.size());
    return typing;
}

void DateTyping::setRange(const QDate& first, const QDate& last, int thisYear) {
    first_ = first;
    last_ = last;
    thisYear_ = thisYear;
}

// Years are read within a window of 100 years starting at the later of fifty years before this one
// and the range's first year. With this year 2026 and a range of 2007 to 9999, start is 2007: 26
// gives 2007 + 19 = 2026, and 5 gives 2007 + 98 = 2105.
int DateTyping::fullYear(int digits, int thisYear, int firstYear, int lastYear) {
    const int start = std::max(std::min(thisYear - 49, lastYear - 99), firstYear);
    return start + ((digits - start) % 100 + 100) % 100;
}

QString DateTyping::shownValue(const Part& part, int value) const {
    switch (part.kind) {
    case Day:
    case Month: return QString::number(value).rightJustified(part.twoDigits ? 2 : 1, u'0');
    case MonthName: return locale_.monthName(value, part.longName ? QLocale::LongFormat : QLocale::ShortFormat);
    case Year: return QString::number(value).rightJustified(4, u'0');
    }
    return QString();
}

void DateTyping::show(const QDate& date) {
    for (int i = 0; i < parts_.size(); ++i) {
        const Kind kind = parts_[i].kind;
        const int value = kind == Day ? date.day() : kind == Year ? date.year() : date.month();
        entries_[i] = {value, shownValue(parts_[i], value)};
    }
    startAt(0);
}

// The part being left gets its full shown form first, and the new part is clamped into the parts
// that exist.
void DateTyping::startAt(int part) {
    commit();
    at_ = std::clamp(part, 0, int(parts_.size()) - 1);
    typed_.clear();
    active_ = moved_ = filledLast_ = false;
}

// Returns no entry when the typed text cannot belong to the part. Sets full when no further
// character could extend it.
std::optional<DateTyping::Entry> DateTyping::read(const Part& part, const QString& typed, bool* full) const {
    *full = false;
    if (typed.isEmpty()) return Entry{0, QStringLiteral(" ")};  // a blank holds the empty part's place
    const bool digits = typed.at(0).isDigit();
    if (part.kind == Year) {
        if (!digits || typed.size() > 4) return std::nullopt;
        const int number = typed.toInt();
        *full = typed.size() == 4;
        // Three digits give year 0, so there is no date until the fourth digit is typed.
        const int year = typed.size() <= 2   ? fullYear(number, thisYear_, first_.year(), last_.year())
                         : typed.size() == 4 ? number
                                             : 0;
        return Entry{year, typed};
    }
    if (digits) {
        const int most = part.kind == Day ? 31 : 12;
        const int value = typed.toInt();
        if (typed.size() > 2 || value > most || (typed.size() == 2 && value == 0)) return std::nullopt;
        // A day is taken as of a month of 31 days: the month may follow.
        *full = typed.size() == 2 || value * 10 > most;
        // A month typed by its number into a month shown by name shows that name.
        const bool named = part.kind == MonthName && value > 0;
        return Entry{value, named ? shownValue(part, value) : typed};
    }
    if (part.kind != MonthName) return std::nullopt;
    QList<int> months;
    for (int m = 1; m <= 12; ++m)
        if (shownValue(part, m).startsWith(typed, Qt::CaseInsensitive)) months << m;
    if (months.isEmpty()) return std::nullopt;
    // When a prefix fits more than one month name, it stays shown as typed with value 0 until one
    // more letter decides it.
    if (months.size() > 1) return Entry{0, typed};
    *full = true;
    return Entry{months.front(), shownValue(part, months.front())};
}

// Returns false when the character is refused. A separator moves to the next part, except at the
// last part or right after the part already moved on by itself.
bool DateTyping::type(QChar c) {
    if (!c.isLetterOrNumber()) {
        // Right after the part moved on by itself the separator has been had.
        if (moved_ || at_ + 1 >= parts_.size()) return false;
        commit();
        ++at_;
        typed_.clear();
        active_ = moved_ = true;
        filledLast_ = false;
        return true;
    }
    const Part& part = parts_[at_];
    // Digits after letters (or letters after digits) start the part again, as does a digit
    // after a whole year.
    const bool sameKind = !typed_.isEmpty() && typed_.at(0).isDigit() == c.isDigit();
    // Digits of any script are stored as their ASCII equivalents.
    QString next = (sameKind ? typed_ : QString()) + (c.isDigit() ? QChar(u'0' + c.digitValue()) : c);
    // A fifth digit starts the year again from that digit alone, so "20261" becomes "1".
    if (part.kind == Year && next.size() > 4) next = next.right(1);
    bool full = false;
    const std::optional<Entry> entry = read(part, next, &full);
    if (!entry) return false;
    entries_[at_] = *entry;
    typed_ = next;
    active_ = true;
    moved_ = filledLast_ = false;
    if (full) {
        commit();
        typed_.clear();
        if (at_ + 1 < parts_.size()) {
            ++at_;
            moved_ = true;
        } else {
            filledLast_ = true;
        }
    }
    return true;
}

void DateTyping::erase() {
    bool full = false;
    typed_.chop(1);
    entries_[at_] = *read(parts_[at_], typed_, &full);
    active_ = true;
    moved_ = filledLast_ = false;
}

void DateTyping::clearPart() {
    typed_.clear();
    erase();
}

void DateTyping::finish() {
    commit();
    typed_.clear();
    active_ = moved_ = filledLast_ = false;
}

// Replaces what was typed with the value's own form, so "3" in a dd part shows "03" and a year
// typed "26" shows "2026". Empty or undecided parts keep their text.
void DateTyping::commit() {
    if (at_ >= entries_.size()) return;
    Entry& entry = entries_[at_];
    if (entry.value > 0) entry.shown = shownValue(parts_[at_], entry.value);
}

QString DateTyping::text() const {
    QString text = literals_.front();
    for (int i = 0; i < parts_.size(); ++i) text += entries_[i].shown + literals_[i + 1];
    return text;
}

int DateTyping::start(int part) const {
    int at = int(literals_.front().size());
    // Each earlier part adds its shown text plus the literal that follows it.
    for (int i = 0; i < part; ++i) at += int(entries_[i].shown.size() + literals_[i + 1].size());
    return at;
}

int DateTyping::partAt(int position) const {
    // A position on the current part's edges stays in that part. A position past every part falls
    // to the last one.
    if (position >= start(at_) && position <= start(at_) + length(at_)) return at_;
    for (int i = 0; i < parts_.size(); ++i)
        if (position <= start(i) + length(i)) return i;
    return int(parts_.size()) - 1;
}

int DateTyping::valueOf(Kind kind) const {
    for (int i = 0; i < parts_.size(); ++i)
        if (parts_[i].kind == kind || (kind == Month && parts_[i].kind == MonthName)) return entries_[i].value;
    return 0;
}

std::optional<QDate> DateTyping::date() const {
    const int day = valueOf(Day), month = valueOf(Month), year = valueOf(Year);
    if (day <= 0 || month <= 0 || year <= 0) return std::nullopt;
    const QDate date(year, month, day);
    // There is no date while any part is 0, the date is not a real one, or it lies outside the
    // range.
    if (!date.isValid() || date < first_ || date > last_) return std::nullopt;
    return date;
}

bool DateTyping::refused() const {
    if (date()) return false;
    if (!active_ || filledLast_) return true;
    if (parts_[at_].kind != Year || typed_.size() != 3) return false;
    // Three digits of a year: refused when no fourth makes a year of the range.
    const int from = typed_.toInt() * 10;
    // With a range of 2007 to 9999, "201" is not refused, since 2010 to 2019 fits. "199" is
    // refused because 1999 is before 2007.
    return from + 9 < first_.year() || from > last_.year();
}

}  // namespace ui
