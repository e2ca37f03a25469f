#pragma once
// Texts of numbers and dates as the program shows and reads them: the user's
// locale (short date, long date, time of day, number rules) and the Format patterns.
#include "platform/runtime/date.h"

#include <QString>
#include <cstdint>

namespace rt {

class Variant;

// The system's formats, read from the default locale (QLocale()).
QString shortDateFormat();  // e.g. "M/d/yyyy"; a two-digit year is widened to four
QString longDateFormat();   // e.g. "dddd, MMMM d, yyyy"
QString timeFormat();       // hours, minutes, seconds and the AM/PM designator where the locale has one

QString shortDateText(const Date& d);  // the date in the short date format, no time
QString longDateText(const Date& d);
QString timeText(const Date& d);       // the time of day in the time format, no date
// A date's ordinary text: short date, and the time of day when it has one.
QString dateText(const Date& d);

// Reads a date by the short date rules (a time of day may follow); false when the text is no date.
bool parseDate(const QString& text, Date* out);

// Reads a number by the locale's rules (group separators between groups of three digits,
// outer blanks ignored).
bool parseNumber(const QString& text, double* out);
bool isNumeric(const QString& text);

// The shortest text of a number with at most `digits` significant digits ("1.5", "10", "0.1").
QString numberText(double value, int digits);

// 16-bit conversion: rounds half to even; throws Error 6 (overflow) outside -32768..32767
// and Error 13 when the text is no number.
int16_t cInt(double value);
int16_t cInt(const QString& text);
// Single conversion; throws Error 13 when the text is no number, 6 when out of range.
float cSng(const QString& text);
float cSng(double value);
// True when the text is a number that cInt / cSng convert: one that rounds into the 16-bit
// range, a finite single-precision one.
bool fitsInteger(const QString& text);
bool fitsSingle(const QString& text);
// The forms' conversions: a failed conversion gives 0.
int16_t cIntOrZero(const QString& text);
float cSngOrZero(const QString& text);

// Format(value, pattern) for the patterns the program prints with: number patterns of
// 0 # , . and quoted literals, with up to three sections separated by ";"
// ("0", "##,##0.#0", "\"$\"#,##0.00", "#,##0.00;(#,##0.00)") and the date
// patterns of d, dd, M, MM, yy, yyyy ("M/d/yyyy", "MM/dd/yyyy").
// Null and Empty give "". A text that is a number is formatted as one; a text that is
// neither a number nor a date comes back unchanged. Displayed digits round half away
// from zero (unlike cInt). A one-section pattern shows a negative number with a leading "-".
QString format(const Variant& value, const QString& pattern);

// Trims the blank character (U+0020) only.
QString trimBlanks(const QString& text);
QString ltrimBlanks(const QString& text);
QString rtrimBlanks(const QString& text);

// Texts are counted in UTF-16 units; a character beyond the Basic Multilingual Plane
// (an emoji) takes two, a surrogate pair, that no cut may part.
// The first `length` units of the text, one fewer where the cut would split a pair.
QString leftWhole(const QString& text, qsizetype length);
// The text with every surrogate that lacks its partner replaced by U+FFFD, the
// replacement character; everything else unchanged.
QString withoutLoneSurrogates(const QString& text);

}  // namespace rt
