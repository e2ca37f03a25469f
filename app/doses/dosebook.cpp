/*
 * Builds the doses of a day or a range by reading the weekday schedules and the stored marks
 * through the current pill object, then merging them hour by hour in mergeDay. Since, kept in the
 * registry, holds a schedule back on days before the record first saw it. dosesOfDay and
 * dosesOfRange both note the highest schedule row they read before merging. markDose and undoDose
 * write through the store and call ownWrite before emitting marked, so the file watch does not
 * report the program's own write. DoseEvents is one object made on first use; its file watch
 * restarts a short single-shot timer and emits databaseChanged only when the header's change
 * counter differs from the one last known.
 */
#include "app/doses/dosebook.h"

#include "app/doses/clockwatch.h"
#include "app/global.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/runtime/textorder.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <array>
#include <map>

namespace doses {

namespace {

const QString kDosesKey = QStringLiteral("Software\\Quenmark\\Corvane\\Doses");
// Since's pairs are stored under this value as "id@ISO-day" entries joined by ';'.
const QString kSinceValue = QStringLiteral("Schedules");

// A String passes through as it is; any other kind goes through fieldText, so a number or date
// column reads as it does elsewhere in the program.
QString text(const rt::Variant& v) {
    if (v.type() == rt::Variant::Type::String) return v.asString();
    return fieldText(v);
}

// Null or Empty gives 0, as does a conversion that fails inside tryStep; the cast cuts fractions
// toward zero, so 2.7 gives 2.
qint64 number(const rt::Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    qint64 n = 0;
    rt::tryStep(rt::lcDoses, [&] { n = qint64(v.toDouble()); });
    return n;
}

// An invalid QDate for Null, Empty or a failed conversion; readMarks drops rows whose day is
// invalid.
QDate dayOf(const rt::Variant& v) {
    QDate d;
    if (!v.isNull() && !v.isEmpty()) rt::tryStep(rt::lcDoses, [&] { d = v.toDate().toQDate(); });
    return d;
}

// One schedule of a weekday, as LoadDaySchedules gives it.
struct ScheduleRow {
    qint64 rowId = 0;
    QString dailyId, userId, userName, pillId, pillName, dosage;
    int qty = 0;
    uint32_t hours = 0;  // bit h: hour h flagged
};

// An empty list when the load fails or its recordset is not open.
std::vector<ScheduleRow> readSchedules(const QString& day) {
    std::vector<ScheduleRow> out;
    data::RecordsetPtr rs;
    rt::tryStep(rt::lcDoses, [&] { rs = currentPill().LoadDaySchedules(day); });
    if (!rs || !rs->isOpen()) return out;
    rt::tryStep(rt::lcDoses, [&] {
        const int id = rs->columnIndex(QStringLiteral("ID")), daily = rs->columnIndex(QStringLiteral("DailyID")),
                  user = rs->columnIndex(QStringLiteral("UserID")), name = rs->columnIndex(QStringLiteral("UserName")),
                  pill = rs->columnIndex(QStringLiteral("PillID")), med = rs->columnIndex(QStringLiteral("Med")),
                  dosage = rs->columnIndex(QStringLiteral("Dosage")), qty = rs->columnIndex(QStringLiteral("Qty")),
                  am12 = rs->columnIndex(QStringLiteral("AM12"));
        // Any missing column gives no schedules at all rather than rows with misread fields.
        if (std::min({id, daily, user, name, pill, med, dosage, qty, am12}) < 0) return;
        out.reserve(size_t(rs->recordCount()));
        for (const auto row : rs->rows()) {
            ScheduleRow s{number(row[size_t(id)]),   text(row[size_t(daily)]),      text(row[size_t(user)]),
                          text(row[size_t(name)]),   text(row[size_t(pill)]),       text(row[size_t(med)]),
                          text(row[size_t(dosage)]), int(number(row[size_t(qty)])), 0};
            // The hour columns stand in the order of the day from midnight.
            for (int h = 0; h < 24; ++h) {
                // The 24 hour columns must follow AM12 with no other column between them.
                const rt::Variant& flag = row[size_t(am12 + h)];
                // Only a String reading YES, in any case, sets the bit; Null, numbers or other
                // text leave the hour unflagged.
                if (flag.type() == rt::Variant::Type::String &&
                    flag.asString().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0)
                    s.hours |= 1u << h;
            }
            // A schedule that flags no hour would give no doses, so it is dropped here.
            if (s.hours) out.push_back(std::move(s));
        }
    });
    return out;
}

// The marks of a range of days, as LoadDoses gives them.
std::vector<Dose> readMarks(const QDate& from, const QDate& to) {
    std::vector<Dose> out;
    data::RecordsetPtr rs;
    rt::tryStep(rt::lcDoses, [&] { rs = currentPill().LoadDoses(rt::Date::fromQDate(from), rt::Date::fromQDate(to)); });
    if (!rs || !rs->isOpen()) return out;
    rt::tryStep(rt::lcDoses, [&] {
        const int daily = rs->columnIndex(QStringLiteral("DailyID")), user = rs->columnIndex(QStringLiteral("UserID")),
                  name = rs->columnIndex(QStringLiteral("UserName")), pill = rs->columnIndex(QStringLiteral("PillID")),
                  pillName = rs->columnIndex(QStringLiteral("PillName")),
                  dosage = rs->columnIndex(QStringLiteral("Dosage")), qty = rs->columnIndex(QStringLiteral("Qty")),
                  day = rs->columnIndex(QStringLiteral("DoseDay")), hour = rs->columnIndex(QStringLiteral("DoseHour")),
                  state = rs->columnIndex(QStringLiteral("State")), marked = rs->columnIndex(QStringLiteral("Marked"));
        if (std::min({daily, user, name, pill, pillName, dosage, qty, day, hour, state, marked}) < 0) return;
        out.reserve(size_t(rs->recordCount()));
        for (const auto row : rs->rows()) {
            Dose d;
            d.dailyId = text(row[size_t(daily)]);
            d.userId = text(row[size_t(user)]);
            d.userName = text(row[size_t(name)]);
            d.pillId = text(row[size_t(pill)]);
            d.pillName = text(row[size_t(pillName)]);
            d.dosage = text(row[size_t(dosage)]);
            d.qty = int(number(row[size_t(qty)]));
            d.day = dayOf(row[size_t(day)]);
            d.hour = int(number(row[size_t(hour)]));
            // Any State text but SKIPPED, empty included, is read as Taken.
            d.state = text(row[size_t(state)]) == QLatin1String("SKIPPED") ? State::Skipped : State::Taken;
            const rt::Variant& at = row[size_t(marked)];
            // A Marked value that is Null, Empty or fails to convert leaves marked as the default
            // Date.
            if (!at.isNull() && !at.isEmpty()) rt::tryStep(rt::lcDoses, [&] { d.marked = at.toDate(); });
            // mergeDay sets this to true for a mark that a schedule still gives.
            d.scheduled = false;
            // mergeDay indexes hours by the hour, so rows with an invalid day or an hour outside
            // 0..23 are dropped.
            if (d.day.isValid() && d.hour >= 0 && d.hour < 24) out.push_back(std::move(d));
        }
    });
    return out;
}

// The days the dose record first knew its schedules: pairs of the highest row number it had
// seen and the day it saw it, rising. A schedule whose number lies above every pair is new.
class Since {
public:
    Since() {
        const QString stored = reg::readValue(reg::HKEY_CURRENT_USER, kDosesKey, kSinceValue).value_or(QString());
        // An entry with a bad number or day, or an id not above the last kept one, is skipped,
        // which keeps pairs_ strictly rising for the binary search in of.
        for (const QString& pair : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = pair.split(QLatin1Char('@'));
            bool ok = false;
            const qint64 id = parts.value(0).toLongLong(&ok);
            const QDate day = QDate::fromString(parts.value(1), Qt::ISODate);
            if (ok && day.isValid() && (pairs_.empty() || id > pairs_.back().first)) pairs_.emplace_back(id, day);
        }
    }

    QDate of(qint64 rowId, const QDate& today) const {
        // Finds the first pair whose id is at least rowId. With pairs (50, D1) and (90, D2), rows
        // 40 and 50 give D1, row 70 gives D2, and row 95 lies above both and gives today.
        auto at = std::lower_bound(pairs_.begin(), pairs_.end(), rowId,
                                   [](const std::pair<qint64, QDate>& p, qint64 id) { return p.first < id; });
        return at == pairs_.end() ? today : at->second;
    }

    // Notes the schedules seen today whose numbers lie above every pair.
    void saw(qint64 highest, const QDate& today) {
        // Nothing to note when no schedule was read or none lies above the last pair.
        if (highest <= 0 || (!pairs_.empty() && highest <= pairs_.back().first)) return;
        // A second new highest on the same day raises that day's pair instead of adding one, so
        // the list grows by at most one pair a day.
        if (!pairs_.empty() && pairs_.back().second == today) pairs_.back().first = highest;
        else pairs_.emplace_back(highest, today);
        QStringList out;
        for (const auto& [id, day] : pairs_) out << QString::number(id) + QLatin1Char('@') + day.toString(Qt::ISODate);
        // The whole list is written again each time; a failed write leaves the registry as it was.
        rt::tryStep(rt::lcDoses, [&] {
            reg::writeValue(reg::HKEY_CURRENT_USER, kDosesKey, kSinceValue, out.join(QLatin1Char(';')));
        });
    }

private:
    std::vector<std::pair<qint64, QDate>> pairs_;
};

// A dose of a schedule at one hour, before its mark is known.
Dose doseOf(const ScheduleRow& s, const QDate& day, int hour) {
    // state and marked keep Dose's defaults here; mergeDay sets the state from the clock.
    Dose d;
    d.dailyId = s.dailyId;
    d.userId = s.userId;
    d.userName = s.userName;
    d.pillId = s.pillId;
    d.pillName = s.pillName;
    d.dosage = s.dosage;
    d.qty = s.qty;
    d.day = day;
    d.hour = hour;
    return d;
}

// A mark is found by its schedule's DailyID and hour alone, because mergeDay is only handed the
// marks of one day.
struct MarkKey {
    QString dailyId;
    int hour;
    bool operator==(const MarkKey& o) const { return hour == o.hour && dailyId == o.dailyId; }
};
size_t qHash(const MarkKey& k, size_t seed = 0) { return ::qHash(k.dailyId, seed) ^ size_t(k.hour); }

// One day's doses: the schedules' doses by hour in the schedules' order (user, medication),
// each with its mark, and the marks no schedule gives placed among them by user. `hours`
// is room the caller lends for the hours, emptied here.
void mergeDay(const QDate& day, const std::vector<ScheduleRow>& schedules, std::vector<Dose>::const_iterator marks,
              std::vector<Dose>::const_iterator marksEnd, const Since& since, const QDateTime& now,
              std::array<std::vector<Dose>, 24>& hours, std::vector<Dose>& out) {
    // Each use of take removes a matched mark from byKey. What is left after the schedules are
    // placed is the marks no schedule gave. Of two marks with one key, insert keeps the later.
    QHash<MarkKey, const Dose*> byKey;
    byKey.reserve(marksEnd - marks);
    for (auto m = marks; m != marksEnd; ++m) byKey.insert(MarkKey{m->dailyId, m->hour}, &*m);
    for (auto& h : hours) h.clear();

    // Before today every hour is over, after it none has begun; only today asks the clock.
    const QDate today = now.date();
    std::array<State, 24> unmarked;
    for (int h = 0; h < 24; ++h)
        unmarked[size_t(h)] = day < today ? State::Missed : day > today ? State::Due : unmarkedState(day, h, now);
    for (const ScheduleRow& s : schedules) {
        // of gives today for a row above every pair, so a schedule first seen today gives doses
        // from today on and none on earlier days.
        if (since.of(s.rowId, today) > day) continue;
        // left &= left - 1 clears the lowest set bit and ctz gives its index; flags with bits 5
        // and 7 set visit hour 5, then hour 7.
        for (uint32_t left = s.hours; left; left &= left - 1) {
            const int h = __builtin_ctz(left);
            std::vector<Dose>& at = hours[size_t(h)];
            // The isEmpty test skips hashing once every mark has been matched.
            if (const Dose* mark = byKey.isEmpty() ? nullptr : byKey.take(MarkKey{s.dailyId, h})) {
                // A mark keeps the names it was made with.
                at.push_back(*mark);
                // Marks arrive from readMarks with scheduled false.
                at.back().scheduled = true;
            } else {
                at.push_back(doseOf(s, day, h));
                at.back().state = unmarked[size_t(h)];
            }
        }
    }
    // What is left are marks of schedules changed or deleted since, taken in their order.
    for (auto m = marks; !byKey.isEmpty() && m != marksEnd; ++m) {
        if (byKey.take(MarkKey{m->dailyId, m->hour}) != &*m) continue;
        std::vector<Dose>& at = hours[size_t(m->hour)];
        // upper_bound places the mark after every dose that sorts equal to it by user then
        // medication, so among ties the schedule's doses come first.
        auto place = std::upper_bound(at.begin(), at.end(), *m, [](const Dose& a, const Dose& b) {
            const int byUser = rt::compareText(a.userName, b.userName);
            return byUser != 0 ? byUser < 0 : rt::compareText(a.pillName, b.pillName) < 0;
        });
        at.insert(place, *m);
    }
    // Emptying hours 0 to 23 in turn gives hour order; the moved-from vectors are cleared at the
    // start of the next call.
    for (auto& h : hours)
        for (Dose& d : h) out.push_back(std::move(d));
}

// Gives 0 for no schedules, which saw treats as nothing new.
qint64 highestRow(const std::vector<ScheduleRow>& schedules) {
    qint64 top = 0;
    for (const ScheduleRow& s : schedules) top = std::max(top, s.rowId);
    return top;
}

}  // namespace

QString dayText(const QDate& day) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday; % 7 turns Sunday into 0.
    return QString::fromLatin1(kDays[day.dayOfWeek() % 7]);
}

QString hourText(int hour) {
    // Built once: hour 0 gives "12:00 AM" and hour 13 gives "1:00 PM".
    static const std::array<QString, 24> texts = [] {
        std::array<QString, 24> t;
        for (int h = 0; h < 24; ++h)
            t[size_t(h)] = QStringLiteral("%1:00 %2").arg(h % 12 == 0 ? 12 : h % 12).arg(h < 12 ? "AM" : "PM");
        return t;
    }();
    return hour >= 0 && hour < 24 ? texts[size_t(hour)] : QString();
}

QString markedText(const Dose& d) {
    if (!d.isMarked()) return QString();
    // A dose marked on its own day shows only the time; yesterday's dose marked this morning also
    // shows the date.
    if (d.marked.toQDate() == d.day) return rt::timeText(d.marked);
    return rt::shortDateText(d.marked) + QLatin1Char(' ') + rt::timeText(d.marked);
}

QString stateText(State state) {
    switch (state) {
    case State::Due: return QStringLiteral("Due");
    case State::Taken: return QStringLiteral("Taken");
    case State::Skipped: return QStringLiteral("Skipped");
    case State::Missed: return QStringLiteral("Missed");
    }
    // Reached only for a value outside the four states.
    return QString();
}

QString storedState(State state) {
    // Due and Missed also give TAKEN; markDose passes only Taken or Skipped.
    return state == State::Skipped ? QStringLiteral("SKIPPED") : QStringLiteral("TAKEN");
}

State unmarkedState(const QDate& day, int hour, const QDateTime& now) {
    return hourPassed(day, hour, now.toMSecsSinceEpoch()) ? State::Missed : State::Due;
}

// Reads the registry anew on each call.
QDate scheduleSince(qint64 rowId) { return Since().of(rowId, rt::currentDateTime().date()); }

std::vector<Dose> dosesOfDay(const QDate& day, const QDateTime& now) {
    std::vector<Dose> out;
    if (!day.isValid()) return out;
    const std::vector<ScheduleRow> schedules = readSchedules(dayText(day));
    const std::vector<Dose> marks = readMarks(day, day);
    Since since;
    // New schedules are noted before the merge, so a schedule first seen now counts from today and
    // its doses show at once.
    since.saw(highestRow(schedules), now.date());
    std::array<std::vector<Dose>, 24> hours;
    size_t doses = marks.size();
    // popcount gives the number of flagged hours; marks are added for those that no schedule
    // gives.
    for (const ScheduleRow& s : schedules) doses += size_t(__builtin_popcount(s.hours));
    out.reserve(doses);
    mergeDay(day, schedules, marks.begin(), marks.end(), since, now, hours, out);
    return out;
}

std::vector<Dose> dosesOfRange(const QDate& from, const QDate& to, const QDateTime& now) {
    std::vector<Dose> out;
    if (!from.isValid() || !to.isValid() || to < from) return out;
    std::array<std::vector<ScheduleRow>, 7> week;
    qint64 top = 0;
    // Only the first seven days are read. Each weekday's schedules are read once and reused for
    // every later day with that weekday, and a shorter range reads only its own weekdays.
    for (int d = 0; d < 7 && d <= from.daysTo(to); ++d) {
        const QDate day = from.addDays(d);
        auto& schedules = week[size_t(day.dayOfWeek() % 7)];
        schedules = readSchedules(dayText(day));
        top = std::max(top, highestRow(schedules));
    }
    const std::vector<Dose> marks = readMarks(from, to);
    Since since;
    since.saw(top, now.date());
    size_t perWeek = 0;
    for (const auto& schedules : week)
        for (const ScheduleRow& s : schedules) perWeek += size_t(__builtin_popcount(s.hours));
    // Weekly doses times the weeks rounded up, plus an eighth of the marks; 70 a week over 10 days
    // reserves 70 * 16 / 7 = 160, plus the marks' share.
    out.reserve(perWeek * size_t(from.daysTo(to) + 7) / 7 + marks.size() / 8);
    std::array<std::vector<Dose>, 24> hours;
    auto m = marks.begin();
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        while (m != marks.end() && m->day < day) ++m;
        auto end = m;
        while (end != marks.end() && end->day == day) ++end;
        mergeDay(day, week[size_t(day.dayOfWeek() % 7)], m, end, since, now, hours, out);
        m = end;
    }
    return out;
}

bool markDose(Dose& dose, State state) {
    // Only Taken and Skipped can be stored as marks.
    if (state != State::Taken && state != State::Skipped) return false;
    bool ok = false;
    rt::tryStep(rt::lcDoses, [&] {
        // Any result but rt::False counts as success.
        ok = currentPill().MarkDose(dose.dailyId, rt::Date::fromQDate(dose.day), int16_t(dose.hour),
                                    storedState(state)) != rt::False;
    });
    if (!ok) return false;
    // ownWrite reads the counter this write left, so when the settled watch reads the file again
    // it finds no difference and emits nothing.
    events().ownWrite();
    dose.state = state;
    dose.marked = rt::Date::now();  // to the second, as the store keeps it
    emit events().marked(dose);
    return true;
}

bool undoDose(Dose& dose) {
    // An unmarked dose needs no write and counts as success.
    if (!dose.isMarked()) return true;
    bool ok = false;
    rt::tryStep(rt::lcDoses, [&] {
        ok = currentPill().UnmarkDose(dose.dailyId, rt::Date::fromQDate(dose.day), int16_t(dose.hour)) != rt::False;
    });
    if (!ok) return false;
    events().ownWrite();
    // The state comes from the clock now, so a dose whose hour has passed goes back to Missed.
    dose.state = unmarkedState(dose.day, dose.hour, rt::currentDateTime());
    dose.marked = rt::Date();
    emit events().marked(dose);
    return true;
}

// ---- the events ----

namespace {

// The engine's count of the commits to a database file (its header's bytes 24 to 27).
quint32 changeCounter(const QString& file) {
    QFile f(file);
    // Gives 0 for an empty name, a file that cannot be opened, or a header under 28 bytes; the
    // four bytes are read most significant first.
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = f.read(28);
    if (header.size() < 28) return 0;
    return quint32(uchar(header[24])) << 24 | quint32(uchar(header[25])) << 16 | quint32(uchar(header[26])) << 8 |
           quint32(uchar(header[27]));
}

}  // namespace

DoseEvents::DoseEvents() {
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    // Each fileChanged restarts the timer, so a burst of writes gives one read 150 ms after the
    // last of them.
    settle_->setInterval(150);
    connect(settle_, &QTimer::timeout, this, [this] {
        const quint32 now = changeCounter(watchedDatabase());
        // A counter equal to known_ means no commit, or the program's own write already noted by
        // ownWrite.
        if (now == known_) return;
        known_ = now;
        emit databaseChanged();
    });
}

DoseEvents& events() {
    // Made on first use and never deleted here, so it outlives the windows connected to it.
    static DoseEvents* e = new DoseEvents();
    return *e;
}

ClockWatch* DoseEvents::clock() {
    // The ClockWatch is made on first request, owned by this object, and its changed signal is
    // forwarded as clockChanged.
    if (!clock_) {
        clock_ = new ClockWatch(this);
        connect(clock_, &ClockWatch::changed, this, &DoseEvents::clockChanged);
    }
    return clock_;
}

void DoseEvents::watchDatabase(const QString& file) {
    // Watching the same file again changes nothing and keeps the known counter.
    if (watcher_ && watcher_->files().contains(file)) return;
    delete watcher_.data();
    // Stopping the timer drops a read that was still pending for the old file.
    settle_->stop();
    if (file.isEmpty()) return;
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(file);
    // The baseline for the first change; an empty or unreadable file gives 0.
    known_ = changeCounter(file);
    connect(watcher_.data(), &QFileSystemWatcher::fileChanged, this, [this](const QString& changed) {
        // A file put in place of the old one is watched in its place.
        if (watcher_ && !watcher_->files().contains(changed) && QFileInfo::exists(changed)) watcher_->addPath(changed);
        fileChanged();
    });
}

QString DoseEvents::watchedDatabase() const {
    // The first path the watcher holds, or empty when nothing is watched.
    return watcher_ && !watcher_->files().isEmpty() ? watcher_->files().front() : QString();
}

void DoseEvents::ownWrite() { known_ = changeCounter(watchedDatabase()); }

// The engine writes a commit in several steps: the file is read once it has settled.
void DoseEvents::fileChanged() { settle_->start(); }

}  // namespace doses
