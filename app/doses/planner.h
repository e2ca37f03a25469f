#pragma once
// The reminder planner: which doses and appointments to announce at a moment, and the
// next moment to look again. Pure logic over the wall clock: the caller gives the time.
#include "platform/runtime/date.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace doses {

// What has become of a dose.
enum class State {
    Due,  // its hour has not passed, and it carries no mark
    Taken,
    Skipped,
    Missed,  // its hour has passed, and it carries no mark
};

// One dose: a schedule at one hour of one day, with its mark where it has one. Doses are
// told apart by their schedule's key, day and hour; the names are what the schedule, or
// the mark, holds.
struct Dose {
    QString dailyId;
    QString userId, userName, pillId, pillName, dosage;
    int qty = 0;
    QDate day;
    int hour = 0;
    State state = State::Due;
    rt::Date marked;        // when it was marked, to the second (with a mark only)
    bool scheduled = true;  // false: a mark the schedules no longer give (changed or deleted)

    bool isMarked() const { return state == State::Taken || state == State::Skipped; }
};

// The start of an hour of a day on the wall clock, in milliseconds since the epoch. An hour
// that a change to summer time skips starts with the next hour that exists; an hour that
// the change back repeats starts at its first coming.
qint64 hourStart(const QDate& day, int hour);
// The end of the hour: the start of the next hour that begins later.
qint64 hourEnd(const QDate& day, int hour);
// Whether a dose's hour is over at `now` (milliseconds since the epoch).
inline bool hourPassed(const QDate& day, int hour, qint64 now) { return now >= hourEnd(day, hour); }

// An appointment as the reminders announce it.
struct Appointment {
    QString apptId;
    QString userId, userName;
    QDate date;
    QString time, doctor, clinic;
};

// An appointment's notice: the day before or on its day.
struct AppointmentNotice {
    Appointment appointment;
    bool tomorrow = false;
    // What marks it announced: key, day and which notice.
    QString key() const;
};

// One user's reminder of the doses due at one hour.
struct Reminder {
    QString userId, userName;
    QDate day;
    int hour = 0;  // the hour the doses are announced at (the one that exists)
    std::vector<Dose> doses;
};

struct Plan {
    std::vector<Reminder> reminders;  // the hour reached: one a user, in the order of the doses
    std::vector<Dose> missed;         // today's doses whose hour passed unannounced and unmarked
    std::vector<AppointmentNotice> appointments;
    qint64 announcedThrough = 0;  // everything up to here has been announced
    qint64 wakeAt = 0;            // the next moment to plan again
};

// What to announce at `now`, everything up to `announcedThrough` (milliseconds since the
// epoch; 0 when nothing ever was) having been announced, and the notices in `announced`
// given already. `today` holds the doses of now's day in their order (hour, then user).
//
// A dose is announced when its hour has begun since the last announcement and is not over
// yet, unless it is marked already; one whose hour began and ended since (the computer
// slept, the program was closed, the clock was set forward) counts among the missed, once.
// A clock set back announces nothing up to the moment reached before, but a mark more
// than a day ahead of the clock is taken for a clock that was wrong and is let go. The plan
// wakes at the next hour a dose begins or ends and at midnight.
Plan planAt(const QDateTime& now, qint64 announcedThrough, const std::vector<Dose>& today,
            const std::vector<Appointment>& appointments, const QSet<QString>& announced);

}  // namespace doses
