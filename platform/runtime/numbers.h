#pragma once
// Numbers as the user types and sees them: reading by the locale's rules, the shortest
// text of a number, and the 16-bit and single-precision conversions with their errors.
#include <QString>
#include <cstdint>

namespace rt {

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

}  // namespace rt
