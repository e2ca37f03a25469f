// Reading numbers by the locale's rules, their shortest texts, and the 16-bit and
// single-precision conversions.
#include "platform/runtime/numbers.h"

#include "platform/runtime/error.h"

#include <QLocale>
#include <cfloat>
#include <cmath>

namespace rt {

// ---------------------------------------------------------------------------
// Reading numbers

bool parseNumber(const QString& text, double* out) {
    const QLocale loc;
    const QString point = loc.decimalPoint();
    QString group = loc.groupSeparator();
    // Where the locale's group separator is a no-break space (U+00A0) or narrow no-break space
    // (U+202F), an ordinary space is also accepted as the separator below.
    const bool blankGroup = group == QString(QChar(0x00A0)) || group == QString(QChar(0x202F));

    const QString t = text.trimmed();
    QString plain;  // the number in C form: sign, digits, '.', exponent
    int i = 0;
    const int n = int(t.size());
    auto isDigit = [&](int k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    auto at = [&](int k, const QString& what) { return !what.isEmpty() && t.mid(k, what.size()) == what; };

    // At most one sign, and only before the first digit.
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
        // A separator before any digit, or any other character, ends the integer part. ",5" then
        // has no digits and fails.
        if (digits == 0 || separator == 0) break;
        const int k = i + separator;
        // "1,234,567": the first run of 1 is at most 3, and "234" is followed by a comma, not a
        // digit. "1234,567" fails because the first run is 4. "1,5" fails because fewer than three
        // digits follow. "1,2345" fails because a fourth digit follows.
        if ((grouped ? run != 3 : run > 3) || !isDigit(k) || !isDigit(k + 1) || !isDigit(k + 2) || isDigit(k + 3))
            return false;
        grouped = true;
        run = 0;
        i = k;
    }
    // Digits after the point count too, so ".5" and "5." both parse.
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
    // Any leftover character fails the whole text, such as "12abc" or a second point.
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
    // Negative zero also compares equal to 0, so it gives "0".
    if (value == 0) return QStringLiteral("0");
    QString s = QString::number(value, 'g', digits);
    // 'g' writes a lowercase exponent and a C point. With a comma locale, 1.5 gives "1,5".
    s.replace(u'e', u'E');
    s.replace(u'.', QLocale().decimalPoint());
    return s;
}

// ---------------------------------------------------------------------------
// Conversions

int16_t cInt(double value) {
    if (!std::isfinite(value)) throw Error(errOverflow);
    // Only exact halves go to even. 2.5 has an even floor and gives 2. 3.5 has an odd floor and
    // gives 4. -2.5 has a floor of -3 and gives -2. Every other value rounds to the nearest.
    const double r = value - std::floor(value) == 0.5
                         ? (std::fmod(std::floor(value), 2.0) == 0 ? std::floor(value) : std::ceil(value))
                         : std::round(value);
    // The range is checked after rounding. 32767.4 gives 32767, while 32767.5 rounds to 32768 and
    // overflows.
    if (r < -32768.0 || r > 32767.0) throw Error(errOverflow);
    return int16_t(r);
}

int16_t cInt(const QString& text) {
    double d = 0;
    // Text that does not parse is a type mismatch. A parsed value out of range is an overflow from
    // cInt(double).
    if (!parseNumber(text, &d)) throw Error(errTypeMismatch);
    return cInt(d);
}

float cSng(double value) {
    // Infinities fail too, because their magnitude exceeds FLT_MAX. Values too small for a float
    // are not rejected.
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
    } catch (const Error&) { return false; }
}

bool fitsSingle(const QString& text) {
    double d = 0;
    // No NaN test is needed here, because parseNumber only yields finite values.
    return parseNumber(text, &d) && std::fabs(d) <= double(FLT_MAX);
}

// Both failures give 0, so "abc" and "40000" give the same result.
int16_t cIntOrZero(const QString& text) {
    try {
        return cInt(text);
    } catch (const Error&) { return 0; }
}

float cSngOrZero(const QString& text) {
    try {
        return cSng(text);
    } catch (const Error&) { return 0; }
}

}  // namespace rt
