#include "platform/runtime/format.h"

#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

#include <QLocale>
#include <QVector>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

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

// Date and time of day to the nearest second, as they are shown. Kept apart from
// local QDateTime arithmetic, which would move times in a daylight-saving gap.
struct Shown {
    QDate date;
    QTime time;
};
Shown toWholeSecond(const Date& d) {
    QDate day = d.toQDate();
    int secs = (d.timeOfDay().msecsSinceStartOfDay() + 500) / 1000;
    if (secs >= 86400) {
        day = day.addDays(1);
        secs = 0;
    }
    return {day, QTime(0, 0).addSecs(secs)};
}

}  // namespace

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

QString timeText(const Date& d) {
    return plainBlanks(QLocale().toString(toWholeSecond(d).time, timeFormat()));
}

QString dateText(const Date& d) {
    const Shown shown = toWholeSecond(d);
    const Date whole = Date::fromYmdHms(shown.date.year(), shown.date.month(), shown.date.day(),
                                        shown.time.hour(), shown.time.minute(), shown.time.second());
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
    if (c.accept(loc.amText()) || c.accept(QStringLiteral("AM")) || c.accept(QStringLiteral("A")))
        half = 1;
    else if (c.accept(loc.pmText()) || c.accept(QStringLiteral("PM")) || c.accept(QStringLiteral("P")))
        half = 2;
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

// ---------------------------------------------------------------------------
// Reading numbers

bool parseNumber(const QString& text, double* out) {
    const QLocale loc;
    const QString point = loc.decimalPoint();
    QString group = loc.groupSeparator();
    const bool blankGroup = group == QString(QChar(0x00A0)) || group == QString(QChar(0x202F));

    const QString t = text.trimmed();
    QString plain;  // the number in C form: sign, digits, '.', exponent
    int i = 0;
    const int n = int(t.size());
    auto isDigit = [&](int k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    auto at = [&](int k, const QString& what) { return !what.isEmpty() && t.mid(k, what.size()) == what; };

    if (i < n && (t[i] == u'+' || t[i] == u'-')) plain += t[i++];
    // Group separators stand only between groups of three digits ("1,234,567"), the first
    // group of one to three: "1,5" is no number, not 15.
    int digits = 0, run = 0;
    bool grouped = false;
    while (i < n) {
        if (isDigit(i)) {
            plain += t[i++];
            ++digits;
            ++run;
            continue;
        }
        const int separator = at(i, group) ? int(group.size()) : blankGroup && t[i] == u' ' ? 1 : 0;
        if (digits == 0 || separator == 0) break;
        const int k = i + separator;
        if ((grouped ? run != 3 : run > 3) || !isDigit(k) || !isDigit(k + 1) || !isDigit(k + 2) || isDigit(k + 3))
            return false;
        grouped = true;
        run = 0;
        i = k;
    }
    if (at(i, point)) {
        i += int(point.size());
        plain += u'.';
        while (isDigit(i)) {
            plain += t[i++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        int k = i + 1;
        QString exp = QStringLiteral("e");
        if (k < n && (t[k] == u'+' || t[k] == u'-')) exp += t[k++];
        if (!isDigit(k)) return false;
        while (isDigit(k)) exp += t[k++];
        plain += exp;
        i = k;
    }
    if (i != n) return false;
    bool ok = false;
    const double d = plain.toDouble(&ok);  // the C locale's reading of the normalised text
    if (!ok || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

bool isNumeric(const QString& text) {
    double d;
    return parseNumber(text, &d);
}

QString numberText(double value, int digits) {
    if (value == 0) return QStringLiteral("0");
    QString s = QString::number(value, 'g', digits);
    s.replace(u'e', u'E');
    s.replace(u'.', QLocale().decimalPoint());
    return s;
}

// ---------------------------------------------------------------------------
// Conversions

int16_t cInt(double value) {
    if (!std::isfinite(value)) throw Error(errOverflow);
    const double r = value - std::floor(value) == 0.5
                         ? (std::fmod(std::floor(value), 2.0) == 0 ? std::floor(value) : std::ceil(value))
                         : std::round(value);
    if (r < -32768.0 || r > 32767.0) throw Error(errOverflow);
    return int16_t(r);
}

int16_t cInt(const QString& text) {
    double d = 0;
    if (!parseNumber(text, &d)) throw Error(errTypeMismatch);
    return cInt(d);
}

float cSng(double value) {
    if (std::isnan(value) || std::fabs(value) > double(FLT_MAX)) throw Error(errOverflow);
    return float(value);
}

float cSng(const QString& text) {
    double d = 0;
    if (!parseNumber(text, &d)) throw Error(errTypeMismatch);
    return cSng(d);
}

bool fitsInteger(const QString& text) {
    double d = 0;
    if (!parseNumber(text, &d)) return false;
    try {
        cInt(d);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool fitsSingle(const QString& text) {
    double d = 0;
    return parseNumber(text, &d) && std::fabs(d) <= double(FLT_MAX);
}

int16_t cIntOrZero(const QString& text) {
    try {
        return cInt(text);
    } catch (const Error&) {
        return 0;
    }
}

float cSngOrZero(const QString& text) {
    try {
        return cSng(text);
    } catch (const Error&) {
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Format patterns

namespace {

// One piece of a number pattern: literal text, a digit placeholder or the decimal point.
struct Token {
    enum Kind { Literal, Digit, Point } kind;
    QString text;  // literal text or the placeholder ('0' or '#')
};

// Splits a pattern at its unquoted, unescaped ";".
QStringList sections(const QString& pattern) {
    QStringList out{QString()};
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (!quoted && c == u';') {
            out.append(QString());
            continue;
        }
        out.back() += c;
    }
    return out;
}

// The unquoted characters of a pattern, for deciding what kind it is.
QString unquoted(const QString& pattern) {
    QString out;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\') {
            ++i;
        } else if (!quoted) {
            out += c;
        }
    }
    return out;
}

bool isNumberPattern(const QString& pattern) {
    const QString u = unquoted(pattern);
    return u.contains(u'0') || u.contains(u'#');
}

bool isDatePattern(const QString& pattern) {
    for (QChar c : unquoted(pattern)) {
        switch (c.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c':
            return true;
        default: break;
        }
    }
    return false;
}

// --- numbers ---

struct NumberSection {
    QVector<Token> tokens;
    bool grouping = false;
    int scale = 0;        // powers of ten: +2 for each "%", -3 for each scaling ","
    int intDigits = 0;    // integer placeholders
    int intMinimum = 0;   // integer digits always shown (from the first "0" on)
    int decimals = 0;     // decimal placeholders
    int decMinimum = 0;   // decimals always shown (up to the last "0")
    bool hasPoint = false;
    bool hasDigits = false;
};

NumberSection parseNumberSection(const QString& text) {
    NumberSection sec;
    auto literal = [&sec](const QString& s) {
        if (!sec.tokens.isEmpty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += s;
        else
            sec.tokens.append({Token::Literal, s});
    };
    int firstZero = -1;
    bool pendingComma = false;  // a "," after an integer placeholder, not yet followed by one
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            const int end = text.indexOf(u'"', i + 1);
            literal(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < text.size()) literal(text.mid(++i, 1));
        } else if (c == u'0' || c == u'#') {
            sec.hasDigits = true;
            if (sec.hasPoint) {
                ++sec.decimals;
                if (c == u'0') sec.decMinimum = sec.decimals;
            } else {
                if (pendingComma) sec.grouping = true;
                pendingComma = false;
                if (c == u'0' && firstZero < 0) firstZero = sec.intDigits;
                ++sec.intDigits;
            }
            sec.tokens.append({Token::Digit, QString(c)});
        } else if (c == u'.' && !sec.hasPoint) {
            if (pendingComma) sec.scale -= 3;
            pendingComma = false;
            sec.hasPoint = true;
            sec.tokens.append({Token::Point, QString()});
        } else if (c == u',' && !sec.hasPoint && sec.intDigits > 0) {
            if (pendingComma) sec.scale -= 3;  // ",," scales twice
            pendingComma = true;
        } else if (c == u',') {
            // a comma outside the integer digits counts for nothing
        } else {
            if (c == u'%') sec.scale += 2;
            literal(QString(c));
        }
    }
    if (pendingComma) sec.scale -= 3;
    sec.intMinimum = firstZero < 0 ? 0 : sec.intDigits - firstZero;
    return sec;
}

// The digits of |value| rounded to `decimals` places, half away from zero, on the
// number's 15-significant-digit decimal form (so 2.675 rounds as written).
// Returns the integer digits (no leading zeros; "" for zero) and exactly `decimals` fraction digits.
void roundedDigits(double value, int decimals, int significant, QString* intPart, QString* fracPart) {
    intPart->clear();
    fracPart->clear();
    const double a = std::fabs(value);
    QString digits;  // significant digits d1 d2 ... with the value = 0.d1d2... x 10^point
    int point = 0;
    if (a != 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", significant - 1, a);
        const QString s = QString::fromLatin1(buf);
        const int e = s.indexOf(u'e');
        digits = s.left(e).remove(u'.');
        point = s.mid(e + 1).toInt() + 1;
    }
    const int keep = point + decimals;  // digits that survive the rounding
    if (keep < 0) {
        digits.clear();
        point = 0;
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[k] == u'9') digits[k--] = u'0';
            if (k >= 0) {
                digits[k] = QChar(digits[k].unicode() + 1);
            } else {
                digits.prepend(u'1');
                ++point;
            }
        }
    }
    // Place the digits around the decimal point.
    QString whole, frac;
    for (int k = 0; k < point; ++k) whole += k < digits.size() ? digits[k] : u'0';
    for (int k = 0; k < decimals; ++k) {
        const int idx = point + k;
        frac += idx >= 0 && idx < digits.size() ? digits[idx] : u'0';
    }
    int lead = 0;
    while (lead < whole.size() && whole[lead] == u'0') ++lead;
    *intPart = whole.mid(lead);
    *fracPart = frac;
}

QString renderNumber(const NumberSection& sec, const QString& intDigitsIn, const QString& fracIn) {
    const QLocale loc;
    QString intDigits = intDigitsIn;
    if (intDigits.size() < sec.intMinimum) intDigits = QString(sec.intMinimum - intDigits.size(), u'0') + intDigits;
    QString frac = fracIn;
    while (frac.size() > sec.decMinimum && frac.endsWith(u'0')) frac.chop(1);

    QString out;
    int intSeen = 0, decSeen = 0;
    const int total = int(intDigits.size());
    auto putDigit = [&](int idx) {  // idx counts from the left of intDigits
        out += intDigits[idx];
        const int power = total - 1 - idx;
        if (sec.grouping && power > 0 && power % 3 == 0) out += loc.groupSeparator();
    };
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Point:
            if (sec.intDigits == 0) out += intDigits;  // no integer placeholders: the digits still show
            out += loc.decimalPoint();
            break;
        case Token::Digit:
            if (intSeen < sec.intDigits) {
                // Placeholder k from the left takes the digit of its power; the first one also
                // takes every digit the pattern has no room for.
                const int k = intSeen++;
                const int power = sec.intDigits - 1 - k;
                const int idx = total - 1 - power;
                if (k == 0)
                    for (int j = 0; j < idx; ++j) putDigit(j);
                if (idx >= 0) putDigit(idx);
            } else {
                const int k = decSeen++;
                if (k < frac.size()) out += frac[k];
            }
            break;
        }
    }
    return out;
}

QString formatNumber(double value, int significant, const QString& pattern) {
    const QStringList secs = sections(pattern);
    const NumberSection first = parseNumberSection(secs[0]);

    auto render = [&](const NumberSection& sec, double v, QString* intPart, QString* frac) {
        const double scaled = sec.scale ? v * std::pow(10.0, sec.scale) : v;
        roundedDigits(scaled, sec.hasDigits ? sec.decimals : 0, significant, intPart, frac);
        return renderNumber(sec, *intPart, *frac);
    };
    auto isZero = [](const QString& i, const QString& f) {
        return i.isEmpty() && std::all_of(f.begin(), f.end(), [](QChar c) { return c == u'0'; });
    };

    QString ip, fp;
    if (value < 0 && secs.size() >= 2 && !secs[1].isEmpty()) {
        const NumberSection neg = parseNumberSection(secs[1]);
        const QString text = render(neg, value, &ip, &fp);
        if (!isZero(ip, fp)) return text;
        value = 0;
    }
    if (value != 0) {
        const QString text = render(first, value, &ip, &fp);
        if (!isZero(ip, fp) || !first.hasDigits) return value < 0 ? u'-' + text : text;
        value = 0;  // rounds to nothing: shown as zero
    }
    if (secs.size() >= 3 && !secs[2].isEmpty()) return render(parseNumberSection(secs[2]), 0, &ip, &fp);
    return render(first, 0, &ip, &fp);
}

// --- dates ---

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString formatDateValue(const Date& date, const QString& pattern) {
    const QLocale loc;
    const Shown shown = toWholeSecond(date);
    const QDate d = shown.date;
    const QTime t = shown.time;
    const QString lower = unquoted(pattern).toLower();
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                        lower.contains(QLatin1String("ampm"));

    QString out;
    bool afterHour = false;  // an "m" right after an hour field means minutes
    const int n = int(pattern.size());
    auto run = [&](int i) {
        int k = i;
        while (k < n && pattern[k].toLower() == pattern[i].toLower()) ++k;
        return k - i;
    };
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const int end = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n) out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString word = t.hour() < 12 ? loc.amText() : loc.pmText();
            out += pattern[i].isLower() ? word.toLower() : word;
            i += 5;
            continue;
        }
        if (pattern.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? loc.amText() : loc.pmText();
            i += 4;
            continue;
        }
        if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const QString word = (t.hour() < 12 ? loc.amText() : loc.pmText()).left(1);
            out += pattern[i].isLower() ? word.toLower() : word;
            i += 3;
            continue;
        }
        const int len = run(i);
        switch (lc.unicode()) {
        case 'd':
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += two(d.day());
            else if (len == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (len == 4) out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (len == 5) out += shortDateText(date);
            else out += longDateText(date);
            afterHour = false;
            break;
        case 'm':
            if (afterHour && len <= 2) {
                out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += two(d.month());
            else if (len == 3) out += loc.monthName(d.month(), QLocale::ShortFormat);
            else out += loc.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
            break;
        case 'y':
            if (len == 1) out += QString::number(d.dayOfYear());
            else if (len <= 3) out += two(d.year() % 100);
            else out += QString::number(d.year());
            afterHour = false;
            break;
        case 'h': {
            int h = t.hour();
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += len == 1 ? QString::number(h) : two(h);
            afterHour = true;
            break;
        }
        case 'n':
            out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
            break;
        case 's':
            out += len == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
            break;
        case 'w':
            out += QString::number(date.weekday());
            afterHour = false;
            break;
        case 'q':
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'c':
            out += dateText(date);
            afterHour = false;
            break;
        case 't':
            if (len == 5) {
                out += timeText(date);
                break;
            }
            out += QString(len, c);
            break;
        case '/':
            out += QString(len, u'/');
            break;
        case ':':
            out += QString(len, u':');
            break;
        default:
            out += pattern.mid(i, len);
            break;
        }
        i += len;
    }
    return out;
}

}  // namespace

QString format(const Variant& value, const QString& pattern) {
    if (value.isNull() || value.isEmpty()) return QString();
    if (pattern.isEmpty()) return value.toString();
    const int significant = value.type() == Variant::Type::Single ? 7 : 15;

    if (value.type() == Variant::Type::Date) {
        if (isNumberPattern(pattern)) return formatNumber(value.asDate().serial(), 15, pattern);
        return formatDateValue(value.asDate(), pattern);
    }
    if (value.type() == Variant::Type::String) {
        double d = 0;
        if (parseNumber(value.asString(), &d)) {
            if (isDatePattern(pattern) && !isNumberPattern(pattern))
                return formatDateValue(Date::fromSerial(d), pattern);
            return formatNumber(d, 15, pattern);
        }
        Date date;
        if (parseDate(value.asString(), &date)) {
            if (isNumberPattern(pattern)) return formatNumber(date.serial(), 15, pattern);
            return formatDateValue(date, pattern);
        }
        return value.asString();  // a text that is neither stays as it is
    }
    const double d = value.toDouble();
    if (isDatePattern(pattern) && !isNumberPattern(pattern)) return formatDateValue(Date::fromSerial(d), pattern);
    return formatNumber(d, significant, pattern);
}

// ---------------------------------------------------------------------------
// Trimming

QString ltrimBlanks(const QString& t) {
    int i = 0;
    while (i < t.size() && t[i] == u' ') ++i;
    return t.mid(i);
}

QString rtrimBlanks(const QString& t) {
    int n = int(t.size());
    while (n > 0 && t[n - 1] == u' ') --n;
    return t.left(n);
}

QString trimBlanks(const QString& t) { return ltrimBlanks(rtrimBlanks(t)); }

QString leftWhole(const QString& text, qsizetype length) {
    if (length <= 0) return QString();
    if (length >= text.size()) return text;
    if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate()) --length;
    return text.left(length);
}

QString withoutLoneSurrogates(const QString& text) {
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;  // a whole pair
            continue;
        }
        if (out.isNull()) out = text;  // copied only for a text that needs it
        out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out.isNull() ? text : out;
}

}  // namespace rt
