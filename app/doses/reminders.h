#pragma once
// The reminders while the program runs: at the hour doses are due, one desktop notification
// a user, with the actions "Taken" and "Open"; one notice of the doses of today missed while
// the program was closed or the computer slept; the appointments of tomorrow and of today.
// One timer waits for the next moment the planner names; a clock that jumps, a new day and
// a changed database plan again. Where no notification service answers, Today's Doses comes
// to the front with those doses chosen, and the refill alarm's sound plays.
#include "app/doses/planner.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {
class Notifier;
struct Notification;
}  // namespace ui

namespace doses {

class Reminders : public QObject {
    Q_OBJECT
public:
    using NotifierMaker = std::function<std::unique_ptr<ui::Notifier>()>;
    // Brings Today's Doses to the front at a day with those doses chosen.
    using Opener = std::function<void(const QDate& day, const std::vector<Dose>& chosen)>;

    // makeNotifier: how the notifier is made when first needed (by default on the session bus).
    explicit Reminders(NotifierMaker makeNotifier = {}, QObject* parent = nullptr);
    ~Reminders() override;

    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // Plans now, announcing what the time asks for, and again at every moment planned, on a
    // jump of the clock and when the database changes.
    void start();
    void plan();

    // The moment the timer waits for, in milliseconds since the epoch (0 before the first plan).
    qint64 plannedFor() const { return plannedFor_; }
    const QTimer& timer() const { return timer_; }
    // The notifications on the desktop now, by their service's id.
    const std::map<uint32_t, Reminder>& shown() const { return shown_; }

signals:
    // After every plan.
    void planned();

private:
    // What one plan announces, settled once every notification of it has its answer: what
    // found no service is told in the window (and boxes), with one alarm.
    struct Round {
        int waiting = 0;
        std::vector<Dose> open;  // doses to choose in Today's Doses
        QStringList boxes;       // notices no service took
        bool alarm = false;
    };

    ui::Notifier& notifier();
    void announce(const Plan& plan);
    void send(const std::shared_ptr<Round>& round, const ui::Notification& n, std::function<void(uint32_t id)> shown,
              std::function<void(Round&)> unanswered);
    void settle(Round& round);
    void actionInvoked(uint32_t id, const QString& key);
    void open(const std::vector<Dose>& doses);

    QTimer timer_;
    qint64 plannedFor_ = 0;
    qint64 announcedThrough_ = -1;  // -1: not yet read
    NotifierMaker makeNotifier_;
    std::unique_ptr<ui::Notifier> notifier_;
    std::map<uint32_t, Reminder> shown_;
    Opener opener_;
    bool started_ = false;
};

// The program's reminders (made with the main window, see doses::install).
Reminders* reminders();
void setReminders(Reminders* reminders);

// The texts the reminders show.
QString reminderBody(const Reminder& reminder);
QString missedText(int count);
QString appointmentTitle(const Appointment& appointment);
QString appointmentBody(const AppointmentNotice& notice);

}  // namespace doses
