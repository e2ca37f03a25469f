#pragma once
// The system's date and time formats, read from the user's locale, a date's texts in
// them, and reading a date typed by the short date rules.
#include "platform/runtime/date.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace rt {

// The system's formats, read from the default locale (QLocale()).
QString shortDateFormat();  // e.g. "M/d/yyyy"; a two-digit year is widened to four
QString longDateFormat();   // e.g. "dddd, MMMM d, yyyy"
QString timeFormat();       // hours, minutes, seconds and the AM/PM designator where the locale has one

QString shortDateText(const Date& d);  // the date in the short date format, no time
QString longDateText(const Date& d);
QString timeText(const Date& d);  // the time of day in the time format, no date
// A date's ordinary text: short date, and the time of day when it has one.
QString dateText(const Date& d);

// Reads a date by the short date rules (a time of day may follow); false when the text is no date.
bool parseDate(const QString& text, Date* out);

// Date and time of day to the nearest second, as they are shown. Kept apart from
// local QDateTime arithmetic, which would move times in a daylight-saving gap.
struct ShownDateTime {
    QDate date;
    QTime time;
};
ShownDateTime toWholeSecond(const Date& d);

}  // namespace rt
