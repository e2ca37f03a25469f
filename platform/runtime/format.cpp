// Placeholder, replaced by the real implementation.
#include "platform/runtime/format.h"
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

#include <QLocale>
#include <cmath>

namespace rt {
QString shortDateFormat() { return QStringLiteral("M/d/yyyy"); }
QString longDateFormat() { return QLocale().dateFormat(QLocale::LongFormat); }
QString timeFormat() { return QStringLiteral("h:mm:ss AP"); }
QString shortDateText(const Date& d) { return d.toQDate().toString(shortDateFormat()); }
QString longDateText(const Date& d) { return QLocale().toString(d.toQDate(), longDateFormat()); }
QString timeText(const Date& d) { return QLocale().toString(d.toQDateTime().time(), timeFormat()); }
QString dateText(const Date& d) { return d.hasTimeOfDay() ? shortDateText(d) + " " + timeText(d) : shortDateText(d); }
bool parseDate(const QString& text, Date* out) {
    QDate q = QDate::fromString(text.trimmed(), shortDateFormat());
    if (!q.isValid()) return false;
    *out = Date::fromQDate(q);
    return true;
}
bool parseNumber(const QString& text, double* out) {
    bool ok = false;
    double d = QLocale().toDouble(text.trimmed(), &ok);
    if (ok) *out = d;
    return ok;
}
bool isNumeric(const QString& text) { double d; return parseNumber(text, &d); }
QString numberText(double value, int digits) { return QString::number(value, 'g', digits); }
int16_t cInt(double value) {
    double r = std::nearbyint(value);
    if (r < -32768 || r > 32767) throw Error(errOverflow);
    return int16_t(r);
}
int16_t cInt(const QString& text) { double d; if (!parseNumber(text, &d)) throw Error(errTypeMismatch); return cInt(d); }
float cSng(const QString& text) { double d; if (!parseNumber(text, &d)) throw Error(errTypeMismatch); return float(d); }
int16_t cIntOrZero(const QString& text) { try { return cInt(text); } catch (...) { return 0; } }
float cSngOrZero(const QString& text) { try { return cSng(text); } catch (...) { return 0; } }
QString format(const Variant& value, const QString&) { return value.isNull() ? QString() : value.toString(); }
QString ltrimBlanks(const QString& t) { int i = 0; while (i < t.size() && t[i] == ' ') ++i; return t.mid(i); }
QString rtrimBlanks(const QString& t) { int n = t.size(); while (n > 0 && t[n - 1] == ' ') --n; return t.left(n); }
QString trimBlanks(const QString& t) { return ltrimBlanks(rtrimBlanks(t)); }
}  // namespace rt
