#include "app/doses/planner.h"

#include <QTime>
#include <algorithm>
#include <array>
#include <limits>

namespace doses {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// The hours of one day and the next, so that each is worked out once a plan.
class DayHours {
public:
    explicit DayHours(const QDate& day) : day_(day) { starts_.fill(kUnknown); }
    qint64 start(int hour) {
        qint64& s = starts_[size_t(hour)];
        if (s == kUnknown) s = hourStart(hour < 24 ? day_ : day_.addDays(1), hour % 24);
        return s;
    }
    qint64 end(int hour) {
        const qint64 s = start(hour);
        for (int next = hour + 1; next < 48; ++next)
            if (start(next) > s) return start(next);
        return s + 3600 * 1000;
    }

private:
    static constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();
    QDate day_;
    std::array<qint64, 48> starts_;
};

}  // namespace

// The moment a whole hour of a day begins on the local clock, if it does. Worked out from
// the zone's offsets a day either side, not by the C library's guess: a time the change back
// repeats has two moments, of which the first is taken, whatever was converted before.
static bool localHour(const QDate& day, int hour, qint64* at) {
    const qint64 wall = QDateTime(day, QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
    bool found = false;
    for (const qint64 probe : {wall - kDayMs, wall + kDayMs}) {
        const qint64 candidate = wall - qint64(QDateTime::fromMSecsSinceEpoch(probe).offsetFromUtc()) * 1000;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(candidate);
        if (local.date() == day && local.time() == QTime(hour, 0) && (!found || candidate < *at)) {
            *at = candidate;
            found = true;
        }
    }
    return found;
}

qint64 hourStart(const QDate& day, int hour) {
    // A skipped hour has no moment; the first whole hour after it that has one takes its doses.
    QDate d = day;
    for (int h = hour, tries = 0; tries < 48; ++h, ++tries) {
        if (h == 24) {
            h = 0;
            d = d.addDays(1);
        }
        qint64 at = 0;
        if (localHour(d, h, &at)) return at;
    }
    return QDateTime(day, QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

qint64 hourEnd(const QDate& day, int hour) {
    DayHours hours(day);
    return hours.end(hour);
}

QString AppointmentNotice::key() const {
    return appointment.apptId + QLatin1Char('@') + appointment.date.toString(Qt::ISODate) +
           (tomorrow ? QStringLiteral("-1") : QStringLiteral("-0"));
}

Plan planAt(const QDateTime& now, qint64 announcedThrough, const std::vector<Dose>& today,
            const std::vector<Appointment>& appointments, const QSet<QString>& announced) {
    Plan plan;
    const qint64 n = now.toMSecsSinceEpoch();
    const QDate day = now.date();
    DayHours hours(day);
    qint64 mark = announcedThrough;
    if (mark > n + kDayMs) mark = n;
    // Nothing of an earlier day is announced today.
    const qint64 from = std::max(mark, hours.start(0) - 1);
    qint64 wake = hours.start(24);

    for (const Dose& dose : today) {
        if (dose.day != day || dose.hour < 0 || dose.hour > 23) continue;
        const qint64 s = hours.start(dose.hour);
        const qint64 e = hours.end(dose.hour);
        if (s > n) wake = std::min(wake, s);
        else if (e > n) wake = std::min(wake, e);
        if (s <= from || s > n || dose.isMarked()) continue;
        if (n < e) {
            auto mine = std::find_if(plan.reminders.begin(), plan.reminders.end(),
                                     [&](const Reminder& r) { return r.userId == dose.userId; });
            if (mine == plan.reminders.end()) {
                Reminder r;
                r.userId = dose.userId;
                r.userName = dose.userName;
                r.day = day;
                r.hour = QDateTime::fromMSecsSinceEpoch(s).time().hour();
                plan.reminders.push_back(std::move(r));
                mine = plan.reminders.end() - 1;
            }
            mine->doses.push_back(dose);
        } else {
            plan.missed.push_back(dose);
        }
    }

    for (const Appointment& a : appointments) {
        AppointmentNotice notice{a, a.date == day.addDays(1)};
        if ((a.date == day || notice.tomorrow) && !announced.contains(notice.key()))
            plan.appointments.push_back(std::move(notice));
    }

    plan.announcedThrough = std::max(mark, n);
    plan.wakeAt = wake;
    return plan;
}

}  // namespace doses
