// The Format patterns: number patterns in up to three sections and date patterns, as
// the program prints values with them.
#include "platform/runtime/format.h"

#include "platform/runtime/datetext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/variant.h"

#include <QLocale>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// One piece of a number pattern: literal text, a digit placeholder or the decimal point.
struct Token {
    // Point marks only the first '.' of a section; any later dot becomes literal text.
    enum Kind { Literal, Digit, Point } kind;
    QString text;  // literal text or the placeholder ('0' or '#')
};

// Splits a pattern at its unquoted, unescaped ";".
QStringList sections(const QString& pattern) {
    // Starts with one empty section, so a pattern without ';' gives one section and "a;;c" gives
    // an empty middle one. A backslash and the character after it are copied together, so an
    // escaped ';' stays in its section. Quotes stay in the text for parseNumberSection to read.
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

// format() tests this before the date letters, so a pattern with both, such as "0 d", is treated
// as a number pattern.
bool isNumberPattern(const QString& pattern) {
    const QString u = unquoted(pattern);
    return u.contains(u'0') || u.contains(u'#');
}

bool isDatePattern(const QString& pattern) {
    for (QChar c : unquoted(pattern)) {
        switch (c.toLower().unicode()) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 'w':
        case 'q':
        case 'c': return true;
        default: break;
        }
    }
    return false;
}

// --- numbers ---

struct NumberSection {
    QVector<Token> tokens;
    bool grouping = false;
    int scale = 0;       // powers of ten: +2 for each "%", -3 for each scaling ","
    int intDigits = 0;   // integer placeholders
    int intMinimum = 0;  // integer digits always shown (from the first "0" on)
    int decimals = 0;    // decimal placeholders
    int decMinimum = 0;  // decimals always shown (up to the last "0")
    bool hasPoint = false;
    bool hasDigits = false;
};

// Example "#,##0.00": the comma after the first '#' is pending until the next '#' turns it into
// grouping; the '0' is found after 3 placeholders, so with 4 integer placeholders intMinimum is 1;
// two decimal '0's give decimals 2 and decMinimum 2.
NumberSection parseNumberSection(const QString& text) {
    NumberSection sec;
    auto literal = [&sec](const QString& s) {
        if (!sec.tokens.isEmpty() && sec.tokens.back().kind == Token::Literal) sec.tokens.back().text += s;
        else sec.tokens.append({Token::Literal, s});
    };
    int firstZero = -1;
    bool pendingComma = false;  // a "," after an integer placeholder, not yet followed by one
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            // An unclosed quote takes the rest of the section as literal text.
            const int end = text.indexOf(u'"', i + 1);
            literal(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < text.size()) literal(text.mid(++i, 1));
        } else if (c == u'0' || c == u'#') {
            sec.hasDigits = true;
            if (sec.hasPoint) {
                ++sec.decimals;
                // decMinimum is the position of the last '0', so "0.0#0" always shows all three
                // decimals.
                if (c == u'0') sec.decMinimum = sec.decimals;
            } else {
                if (pendingComma) sec.grouping = true;
                pendingComma = false;
                // firstZero counts the integer placeholders in front of the first '0'.
                if (c == u'0' && firstZero < 0) firstZero = sec.intDigits;
                ++sec.intDigits;
            }
            sec.tokens.append({Token::Digit, QString(c)});
        } else if (c == u'.' && !sec.hasPoint) {
            // A comma right before the point scales: "0,.00" divides by a thousand.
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
            // '%' multiplies by a hundred and also stays in the output as text.
            if (c == u'%') sec.scale += 2;
            literal(QString(c));
        }
    }
    // A comma left at the end, as in "0,", scales by a thousand.
    if (pendingComma) sec.scale -= 3;
    // Every placeholder from the first '0' rightwards is shown: "#00" has firstZero 1 and
    // intDigits 3, so intMinimum is 2.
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
        // "%.*e" with significant-1 decimals gives exactly `significant` digits; 2.675 at 15
        // prints "2.67500000000000e+00", so digits become "267500000000000" with point 1, and
        // rounding to two places sees a real 5 and gives 2.68.
        std::snprintf(buf, sizeof buf, "%.*e", significant - 1, a);
        const QString s = QString::fromLatin1(buf);
        const int e = s.indexOf(u'e');
        digits = s.left(e).remove(u'.');
        point = s.mid(e + 1).toInt() + 1;
    }
    const int keep = point + decimals;  // digits that survive the rounding
    // With keep below zero the value lies too far below the last shown place to round up, so it
    // becomes zero.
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
    // Positions past the significant digits are filled with zeros, and leading zeros are stripped
    // below, so zero yields an empty integer part.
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
    // The integer digits are padded to intMinimum, and trailing fraction zeros are dropped down to
    // decMinimum, so under "0.0#" the value 1 prints as "1.0" and 1.25 as "1.25".
    if (intDigits.size() < sec.intMinimum) intDigits = QString(sec.intMinimum - intDigits.size(), u'0') + intDigits;
    QString frac = fracIn;
    while (frac.size() > sec.decMinimum && frac.endsWith(u'0')) frac.chop(1);

    QString out;
    int intSeen = 0, decSeen = 0;
    const int total = int(intDigits.size());
    auto putDigit = [&](int idx) {  // idx counts from the left of intDigits
        out += intDigits[idx];
        const int power = total - 1 - idx;
        // A separator follows each digit whose power is a positive multiple of three: 1234567 gets
        // one after the 1 and one after the 4.
        if (sec.grouping && power > 0 && power % 3 == 0) out += loc.groupSeparator();
    };
    for (const Token& t : sec.tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Point:
            // With no integer placeholders, as in ".00", the integer digits are still written;
            // they are empty for a value below one.
            if (sec.intDigits == 0) out += intDigits;  // no integer placeholders: the digits still show
            out += loc.decimalPoint();
            break;
        case Token::Digit:
            if (intSeen < sec.intDigits) {
                // Placeholder k from the left takes the digit of its power; the first one also
                // takes every digit the pattern has no room for.
                const int k = intSeen++;
                const int power = sec.intDigits - 1 - k;
                // Under "#0" with digits "1234" the first placeholder has power 1 and idx 2, so it
                // writes digits 0 and 1 and then digit 2; the second writes digit 3. A negative
                // idx, a power beyond the digits, writes nothing.
                const int idx = total - 1 - power;
                if (k == 0)
                    for (int j = 0; j < idx; ++j) putDigit(j);
                if (idx >= 0) putDigit(idx);
            } else {
                const int k = decSeen++;
                // Decimal placeholders beyond the trimmed fraction write nothing, which is how
                // unneeded '#' places vanish.
                if (k < frac.size()) out += frac[k];
            }
            break;
        }
    }
    return out;
}

// The first section serves positives and is the fallback, the second serves negatives without a
// minus sign, the third serves zero. Under "0.0;(0.0);-" the value -0.04 renders as "(0.0)" in the
// negative section; that is zero, so value becomes 0 and the third section prints "-".
QString formatNumber(double value, int significant, const QString& pattern) {
    const QStringList secs = sections(pattern);
    const NumberSection first = parseNumberSection(secs[0]);

    auto render = [&](const NumberSection& sec, double v, QString* intPart, QString* frac) {
        // Scaling happens before rounding, so "0%" turns 0.125 into 12.5 before it is rounded.
        const double scaled = sec.scale ? v * std::pow(10.0, sec.scale) : v;
        // A section without placeholders rounds to zero places and prints only its literal text.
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
        // A section without placeholders returns its literal text even when the value rounds to
        // zero. For a negative value the first section gets a '-' in front, because it has no sign
        // of its own.
        if (!isZero(ip, fp) || !first.hasDigits) return value < 0 ? u'-' + text : text;
        // Under "0.00" the value -0.004 rounds to nothing and prints as "0.00", not "-0.00".
        value = 0;  // rounds to nothing: shown as zero
    }
    if (secs.size() >= 3 && !secs[2].isEmpty()) return render(parseNumberSection(secs[2]), 0, &ip, &fp);
    return render(first, 0, &ip, &fp);
}

// --- dates ---

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString formatDateValue(const Date& date, const QString& pattern) {
    const QLocale loc;
    // The value is rounded to the whole second first, so 23:59:59.6 shows as 00:00:00 of the next
    // day.
    const ShownDateTime shown = toWholeSecond(date);
    const QDate d = shown.date;
    const QTime t = shown.time;
    const QString lower = unquoted(pattern).toLower();
    // This is decided for the whole unquoted pattern, so an AM/PM anywhere in it puts every hour
    // field on the 12-hour clock.
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                        lower.contains(QLatin1String("ampm"));

    QString out;
    bool afterHour = false;  // an "m" right after an hour field means minutes
    const int n = int(pattern.size());
    auto run = [&](int i) {
        // The run of the same letter, ignoring case, is measured at i; its length selects the
        // field form in the switch below.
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
        // "AM/PM" and "A/P" follow the case of their first letter, so "am/pm" gives the locale's
        // texts in lower case; "AMPM" uses them as they are.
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
            // One or two d's give the day number, three or four the day name, five the short date
            // text, six or more the long date text.
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += two(d.day());
            else if (len == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (len == 4) out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (len == 5) out += shortDateText(date);
            else out += longDateText(date);
            afterHour = false;
            break;
        case 'm':
            // Cases ':', '/' and the default leave afterHour as it is, so "h:mm" reads minutes,
            // while "mmm" after an hour stays a month name.
            if (afterHour && len <= 2) {
                out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += two(d.month());
            else if (len == 3) out += loc.monthName(d.month(), QLocale::ShortFormat);
            else out += loc.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
            break;
        case 'y':
            // A single y is the day of the year; two or three give two digits of the year; four or
            // more give the whole year.
            if (len == 1) out += QString::number(d.dayOfYear());
            else if (len <= 3) out += two(d.year() % 100);
            else out += QString::number(d.year());
            afterHour = false;
            break;
        case 'h': {
            int h = t.hour();
            // On the 12-hour clock both hour 0 and hour 12 print as 12.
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
            // Exactly five t's give the locale time text; any other run of t is copied as it is.
            if (len == 5) {
                out += timeText(date);
                break;
            }
            out += QString(len, c);
            break;
        case '/': out += QString(len, u'/'); break;
        case ':': out += QString(len, u':'); break;
        default: out += pattern.mid(i, len); break;
        }
        i += len;
    }
    return out;
}

}  // namespace

QString format(const Variant& value, const QString& pattern) {
    // An empty pattern prints the variant's own text; Single values keep 7 significant digits, all
    // other types 15.
    if (value.isNull() || value.isEmpty()) return QString();
    if (pattern.isEmpty()) return value.toString();
    const int significant = value.type() == Variant::Type::Single ? 7 : 15;

    if (value.type() == Variant::Type::Date) {
        // A Date under a number pattern prints its serial day count: noon on 31 December 1899
        // prints as 1.5 under "0.0".
        if (isNumberPattern(pattern)) return formatNumber(value.asDate().serial(), 15, pattern);
        return formatDateValue(value.asDate(), pattern);
    }
    if (value.type() == Variant::Type::String) {
        double d = 0;
        // Reading the text as a number is tried first; only a text that is not a number is tried
        // as a date.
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

}  // namespace rt
