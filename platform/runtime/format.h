#pragma once
// The Format patterns the program prints values with: numbers and dates as the user's
// locale writes them.
#include <QString>

namespace rt {

class Variant;

// Format(value, pattern) for the patterns the program prints with: number patterns of
// 0 # , . and quoted literals, with up to three sections separated by ";"
// ("0", "##,##0.#0", "\"$\"#,##0.00", "#,##0.00;(#,##0.00)") and the date
// patterns of d, dd, M, MM, yy, yyyy ("M/d/yyyy", "MM/dd/yyyy").
// Null and Empty give "". A text that is a number is formatted as one; a text that is
// neither a number nor a date comes back unchanged. Displayed digits round half away
// from zero (unlike cInt). A one-section pattern shows a negative number with a leading "-".
QString format(const Variant& value, const QString& pattern);

}  // namespace rt
