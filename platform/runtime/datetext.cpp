// The system's date and time formats from the locale, a date's texts in them, and
// reading a typed date.
#include "platform/runtime/datetext.h"

#include <QLocale>

namespace rt {

// ---------------------------------------------------------------------------
// The system's formats

namespace {

// Removes every unquoted occurrence of `letter` from a Qt date/time format,
// together with the blanks that separated it from the rest.
QString dropField(const QString& fmt, QChar letter) {
    QString out;
    bool quoted = false;
    for (QChar c : fmt) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == letter) continue;
        out += c;
    }
    return out.simplified();
}

// Qt and the locale data may put a no-break blank before AM/PM; the program's
// texts use the ordinary blank.
QString plainBlanks(QString s) {
    s.replace(QChar(0x202F), u' ');
    s.replace(QChar(0x00A0), u' ');
    return s;
}

}  // namespace

ShownDateTime toWholeSecond(const Date& d) {
    QDate day = d.toQDate();
    int secs = (d.timeOfDay().msecsSinceStartOfDay() + 500) / 1000;
    if (secs >= 86400) {
        day = day.addDays(1);
        secs = 0;
    }
    return {day, QTime(0, 0).addSecs(secs)};
}

QString shortDateFormat() {
    QString fmt = QLocale().dateFormat(QLocale::ShortFormat);
    if (!fmt.contains(QLatin1String("yyyy"))) fmt.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return fmt;
}

QString longDateFormat() { return QLocale().dateFormat(QLocale::LongFormat); }

QString timeFormat() {
    QString fmt = QLocale().timeFormat(QLocale::LongFormat);
    fmt = plainBlanks(dropField(fmt, u't'));
    if (!fmt.contains(u's')) {
        // A locale whose long form lacks seconds: put them after the minutes.
        const int m = fmt.indexOf(QLatin1String("mm"));
        if (m >= 0) fmt.insert(m + 2, QLatin1String(":ss"));
    }
    return fmt;
}

QString shortDateText(const Date& d) { return QLocale().toString(toWholeSecond(d).date, shortDateFormat()); }

QString longDateText(const Date& d) { return QLocale().toString(toWholeSecond(d).date, longDateFormat()); }

QString timeText(const Date& d) { return plainBlanks(QLocale().toString(toWholeSecond(d).time, timeFormat())); }

QString dateText(const Date& d) {
    const ShownDateTime shown = toWholeSecond(d);
    const Date whole = Date::fromYmdHms(shown.date.year(), shown.date.month(), shown.date.day(), shown.time.hour(),
                                        shown.time.minute(), shown.time.second());
    if (!whole.hasTimeOfDay()) return shortDateText(whole);
    if (whole.serial() > 0 && whole.serial() < 1) return timeText(whole);  // a time without a date
    return shortDateText(whole) + u' ' + timeText(whole);
}

// ---------------------------------------------------------------------------
// Reading dates

namespace {

struct Cursor {
    const QString& s;
    int i = 0;
    bool atEnd() const { return i >= s.size(); }
    QChar peek() const { return atEnd() ? QChar() : s[i]; }
    void skipSpace() {
        while (!atEnd() && s[i].isSpace()) ++i;
    }
    // Reads 1..maxDigits ASCII digits; -1 when there are none. `count` gets how many.
    int number(int maxDigits, int* count = nullptr) {
        int v = 0, n = 0;
        while (!atEnd() && n < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
            v = v * 10 + (s[i].unicode() - u'0');
            ++i;
            ++n;
        }
        if (count) *count = n;
        return n ? v : -1;
    }
    bool accept(const QString& word) {
        if (word.isEmpty() || s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        i += word.size();
        return true;
    }
};

bool isDateSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

// The order of day, month and year in the short date format, e.g. "MdY".
QString shortDateOrder() {
    QString order;
    for (QChar c : shortDateFormat()) {
        const QChar f = c == u'd' ? u'd' : c == u'M' ? u'M' : c == u'y' ? u'y' : QChar();
        if (!f.isNull() && !order.contains(f)) order += f;
    }
    return order.size() == 3 ? order : QStringLiteral("Mdy");
}

// Two-digit years: 00-29 are this century's, 30-99 the last.
int widenYear(int year, int digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool readTime(Cursor& c, int* h, int* m, int* s) {
    *m = 0;
    *s = 0;
    *h = c.number(2);
    if (*h < 0) return false;
    bool hasMinutes = false;
    if (c.peek() == u':') {
        ++c.i;
        *m = c.number(2);
        if (*m < 0) return false;
        hasMinutes = true;
        if (c.peek() == u':') {
            ++c.i;
            *s = c.number(2);
            if (*s < 0) return false;
        }
    }
    c.skipSpace();
    const QLocale loc;
    int half = 0;  // 1 morning, 2 afternoon
    if (c.accept(loc.amText()) || c.accept(QStringLiteral("AM")) || c.accept(QStringLiteral("A"))) half = 1;
    else if (c.accept(loc.pmText()) || c.accept(QStringLiteral("PM")) || c.accept(QStringLiteral("P"))) half = 2;
    if (!hasMinutes && !half) return false;
    if (*m > 59 || *s > 59) return false;
    if (half) {
        if (*h < 1 || *h > 12) return false;
        *h = *h % 12 + (half == 2 ? 12 : 0);
    } else if (*h > 23) {
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A date exactly as the locale's short date form writes it, words included (the C locale's
// "7 Mar 2012"), alone or followed by a time.
bool parseLocaleDate(const QString& t, Date* out) {
    const QLocale loc;
    const QString format = shortDateFormat();
    auto dateOf = [&](const QString& text) {
        const QDate day = loc.toDate(text, format);
        return day.isValid() && loc.toString(day, format) == text ? day : QDate();
    };
    if (const QDate day = dateOf(t); day.isValid()) {
        *out = Date::fromYmd(day.year(), day.month(), day.day());
        return true;
    }
    for (qsizetype at = t.lastIndexOf(u' '); at > 0; at = t.lastIndexOf(u' ', at - 1)) {
        const QDate day = dateOf(t.left(at).trimmed());
        if (!day.isValid()) continue;
        Cursor c{t.mid(at).trimmed()};
        int h = 0, m = 0, s = 0;
        if (!readTime(c, &h, &m, &s)) return false;
        c.skipSpace();
        if (!c.atEnd()) return false;
        *out = Date::fromYmdHms(day.year(), day.month(), day.day(), h, m, s);
        return true;
    }
    return false;
}

bool parseNumericDate(const QString& t, Date* out) {
    Cursor c{t};
    int field[3], digits[3];
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (!isDateSeparator(c.peek())) return false;
            ++c.i;
        }
        field[k] = c.number(4, &digits[k]);
        if (field[k] < 0) return false;
    }
    int year = 0, month = 0, day = 0, yearDigits = 0;
    if (digits[0] == 4) {  // year first, as in 2012-03-07
        year = field[0], month = field[1], day = field[2], yearDigits = 4;
        if (digits[1] > 2 || digits[2] > 2) return false;
    } else {
        const QString order = shortDateOrder();
        for (int k = 0; k < 3; ++k) {
            if (order[k] == u'y') {
                year = field[k];
                yearDigits = digits[k];
            } else {
                if (digits[k] > 2) return false;
                (order[k] == u'M' ? month : day) = field[k];
            }
        }
    }
    if (yearDigits == 3) return false;
    year = widenYear(year, yearDigits);
    if (!QDate::isValid(year, month, day) || year < 100) return false;

    int h = 0, m = 0, s = 0;
    bool hasTime = false;
    if (!c.atEnd()) {
        if (!c.peek().isSpace()) return false;
        c.skipSpace();
        if (!readTime(c, &h, &m, &s)) return false;
        c.skipSpace();
        if (!c.atEnd()) return false;
        hasTime = true;
    }
    *out = hasTime ? Date::fromYmdHms(year, month, day, h, m, s) : Date::fromYmd(year, month, day);
    return true;
}

}  // namespace

bool parseDate(const QString& text, Date* out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    return parseNumericDate(t, out) || parseLocaleDate(t, out);
}

}  // namespace rt
