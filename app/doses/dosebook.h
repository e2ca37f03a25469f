#pragma once
// The dose record: the doses of a day or a range as the weekly schedules give them, with
// their marks, read through the record store; marking and unmarking them; and the
// program's dose events, which keep every window that shows doses in step.
#include "app/doses/planner.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace doses {

class ClockWatch;

// The day text of the weekday schedules: "Sun" .. "Sat".
QString dayText(const QDate& day);
// An hour as the day schedules print it: "12:00 AM", "8:00 AM", "12:00 PM".
QString hourText(int hour);
// A state in words: "Due", "Taken", "Skipped", "Missed".
QString stateText(State state);
// A state as the record store keeps a mark: "TAKEN", "SKIPPED".
QString storedState(State state);

// When a dose was marked, as the lists show it: the time of day, with the date before it
// where that is not the dose's own day; "" without a mark.
QString markedText(const Dose& dose);

// The state of a dose without a mark at `now`.
State unmarkedState(const QDate& day, int hour, const QDateTime& now);

// The doses of one day in hour order, then by user in the program's text order: one for
// each schedule of that weekday and each hour it flags (from the day the dose record knew
// the schedule), with its mark where it has one, and each mark of that day that no
// schedule gives any more. A read that fails gives what could be read.
std::vector<Dose> dosesOfDay(const QDate& day, const QDateTime& now);
// The same for every day from `from` to `to`, day after day.
std::vector<Dose> dosesOfRange(const QDate& from, const QDate& to, const QDateTime& now);

// The first day the dose record knew a schedule (by its row number, which only rises):
// a schedule gives no doses on the days before. Kept in the registry.
QDate scheduleSince(qint64 rowId);

// Marks the dose taken or skipped, or takes its mark away. On success the dose holds its
// new state and the dose events tell every window; false when the store could not (it has
// said why in its box), the dose as it was.
bool markDose(Dose& dose, State state);
bool undoDose(Dose& dose);

// The program's dose events.
class DoseEvents : public QObject {
    Q_OBJECT
public:
    // Watches the database file for changes made by anyone but the dose record itself
    // (schedules added, changed or deleted, appointments, another program).
    void watchDatabase(const QString& file);
    QString watchedDatabase() const;
    ClockWatch* clock();

    // The dose record's own write, which the database's watch passes over.
    void ownWrite();

signals:
    // A dose marked, marked again or unmarked here, as it is now.
    void marked(const doses::Dose& dose);
    // The database changed otherwise: what shows doses reads them again.
    void databaseChanged();
    // The wall clock jumped (set, or the computer woke) or the time zone changed.
    void clockChanged();

private:
    friend DoseEvents& events();
    DoseEvents();
    void fileChanged();

    QPointer<QFileSystemWatcher> watcher_;
    QTimer* settle_ = nullptr;
    // The database's change counter as last seen or written here: a change of the file that
    // leaves it as it was is the dose record's own.
    quint32 known_ = 0;
    ClockWatch* clock_ = nullptr;
};

DoseEvents& events();

}  // namespace doses
