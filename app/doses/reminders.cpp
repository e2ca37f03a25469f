/*
 * Drives the dose and appointment reminders from a single-shot timer and from clock and database
 * events. Each plan() reads what was already announced from the user's registry key and asks
 * planAt what is due. When anything is due it stores the new progress first, announces it, then
 * sets the timer for the plan's wake moment. announce() sends one notification per reminder, one
 * per appointment and one for all missed doses, all sharing a Round that counts their replies;
 * after the last reply settle() plays the alarm, shows the gathered message boxes and opens the
 * doses window once. Actions on a shown reminder mark its doses taken or open them.
 */
#include "app/doses/reminders.h"

#include "app/doses/dosebook.h"
#include "app/global.h"
#include "platform/registry/registry.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/notify.h"
#include "platform/ui/system.h"

#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

namespace doses {

namespace {

// Registry key under HKEY_CURRENT_USER with two values: "Announced", the moment announced through,
// and "Appointments", the notice keys already given, joined by semicolons.
const QString kDosesKey = QStringLiteral("Software\\Quenmark\\Corvane\\Doses");
const QString kAnnouncedValue = QStringLiteral("Announced");
const QString kAppointmentsValue = QStringLiteral("Appointments");
const QString kBreak = QStringLiteral("\n");

// The current instance, held by a QPointer so it reads null once that object is destroyed; the
// destructor also clears it when it is this one.
QPointer<Reminders>& theReminders() {
    static QPointer<Reminders> r;
    return r;
}

// Gives an empty string when the value is absent or the read fails, since tryStep contains the
// failure.
QString readSetting(const QString& name) {
    QString value;
    rt::tryStep(rt::lcDoses,
                [&] { value = reg::readValue(reg::HKEY_CURRENT_USER, kDosesKey, name).value_or(QString()); });
    return value;
}

void writeSetting(const QString& name, const QString& value) {
    rt::tryStep(rt::lcDoses, [&] { reg::writeValue(reg::HKEY_CURRENT_USER, kDosesKey, name, value); });
}

// The appointments of today and tomorrow.
std::vector<Appointment> appointmentsAround(const QDate& today) {
    std::vector<Appointment> out;
    data::RecordsetPtr rs;
    rt::tryStep(rt::lcDoses, [&] { rs = currentPill().LoadAppts(); });
    if (!rs || !rs->isOpen()) return out;
    rt::tryStep(rt::lcDoses, [&] {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const rt::Variant& date = rs->field(QStringLiteral("ApptDate"));
            if (date.isNull() || date.isEmpty()) continue;
            Appointment a;
            // A date that fails to convert leaves a.date invalid, so the test below drops that row
            // instead of ending the whole loop.
            rt::tryStep(rt::lcDoses, [&] { a.date = date.toDate().toQDate(); });
            if (a.date != today && a.date != today.addDays(1)) continue;
            a.apptId = fieldText(rs->field(QStringLiteral("ApptID")));
            a.userId = fieldText(rs->field(QStringLiteral("UserID")));
            a.userName = fieldText(rs->field(QStringLiteral("UserName")));
            a.time = fieldText(rs->field(QStringLiteral("ApptTime"))).trimmed();
            a.doctor = fieldText(rs->field(QStringLiteral("DocName")));
            a.clinic = fieldText(rs->field(QStringLiteral("ClinicName")));
            out.push_back(std::move(a));
        }
    });
    return out;
}

void playAlarm() {
    rt::tryStep(rt::lcDoses, [] {
        ui::sndPlaySound(programPath(QStringLiteral("sounds\\drumroll.wav")), ui::SND_ASYNC | ui::SND_NODEFAULT);
    });
}

}  // namespace

Reminders* reminders() { return theReminders().data(); }
void setReminders(Reminders* r) { theReminders() = r; }

// Example: a dose of pill "Aspirin" with quantity 2 and dosage "100 mg" adds the line "Aspirin: 2
// 100 mg" under the heading; an empty dosage leaves just "Aspirin: 2".
QString reminderBody(const Reminder& reminder) {
    QStringList lines{QStringLiteral("Due at %1:").arg(hourText(reminder.hour))};
    for (const Dose& d : reminder.doses) {
        QString line = d.pillName + QStringLiteral(": ") + QString::number(d.qty);
        if (!d.dosage.isEmpty()) line += QLatin1Char(' ') + d.dosage;
        lines << line;
    }
    return lines.join(kBreak);
}

QString missedText(int count) {
    return count == 1 ? QStringLiteral("1 dose of today was missed.")
                      : QStringLiteral("%1 doses of today were missed.").arg(count);
}

QString appointmentTitle(const Appointment& a) { return QStringLiteral("Appointment: ") + a.userName; }

QString appointmentBody(const AppointmentNotice& notice) {
    const Appointment& a = notice.appointment;
    QString when = (notice.tomorrow ? QStringLiteral("Tomorrow, ") : QStringLiteral("Today, ")) +
                   rt::longDateText(rt::Date::fromQDate(a.date));
    if (!a.time.isEmpty()) when += QStringLiteral(", at ") + a.time;
    QString with = a.doctor;
    // The comma goes in only when both doctor and clinic are present: clinic "North" with no
    // doctor gives "North", and with neither the body is the day line alone.
    if (!a.clinic.isEmpty()) with += (with.isEmpty() ? QString() : QStringLiteral(", ")) + a.clinic;
    return with.isEmpty() ? when : when + kBreak + with;
}

Reminders::Reminders(NotifierMaker makeNotifier, QObject* parent)
    : QObject(parent),
      makeNotifier_(std::move(makeNotifier)) {
    // Single-shot, because each plan() restarts it for its own wake moment. Precise, because the
    // coarse default may stray by a few percent of a wait that can last hours.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { plan(); });
}

Reminders::~Reminders() {
    if (theReminders() == this) theReminders() = nullptr;
}

// Created on first use, from the maker when one was given. A closed notification drops its
// reminder from shown_, so later actions on that id are ignored.
ui::Notifier& Reminders::notifier() {
    if (!notifier_) {
        notifier_ = makeNotifier_ ? makeNotifier_() : std::make_unique<ui::Notifier>();
        notifier_->setApplication(appTitle(), QGuiApplication::desktopFileName());
        connect(notifier_.get(), &ui::Notifier::actionInvoked, this,
                [this](uint32_t id, const QString& key) { actionInvoked(id, key); });
        connect(notifier_.get(), &ui::Notifier::closed, this, [this](uint32_t id, uint32_t) { shown_.erase(id); });
    }
    return *notifier_;
}

// Repeat calls return at once, so the event connections are made only once; the first call plans
// right away.
void Reminders::start() {
    if (started_) return;
    started_ = true;
    connect(&events(), &DoseEvents::clockChanged, this, [this] { plan(); });
    connect(&events(), &DoseEvents::databaseChanged, this, [this] { plan(); });
    events().clock();
    plan();
}

void Reminders::plan() {
    const QDateTime now = rt::currentDateTime();
    // A negative value means the stored moment has not been loaded yet. It is read once here, and
    // a missing or unparsable value counts as 0, nothing ever announced.
    if (announcedThrough_ < 0) {
        bool ok = false;
        const qint64 stored = readSetting(kAnnouncedValue).toLongLong(&ok);
        announcedThrough_ = ok ? stored : 0;
    }
    QSet<QString> announced;
    for (const QString& key : readSetting(kAppointmentsValue).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        announced.insert(key);

    const Plan p =
        planAt(now, announcedThrough_, dosesOfDay(now.date(), now), appointmentsAround(now.date()), announced);
    // Nothing is written when there is nothing to announce, so the stored moment moves only
    // together with an announcement.
    if (!p.reminders.empty() || !p.missed.empty() || !p.appointments.empty()) {
        // Kept before anything shows: a crash while announcing announces nothing twice.
        announcedThrough_ = p.announcedThrough;
        writeSetting(kAnnouncedValue, QString::number(announcedThrough_));
        if (!p.appointments.empty()) {
            QStringList keep;
            const QString yesterday = now.date().addDays(-1).toString(Qt::ISODate);
            for (const QString& key : announced)
                if (key.section(QLatin1Char('@'), 1).left(10) >= yesterday) keep << key;
            for (const AppointmentNotice& n : p.appointments) keep << n.key();
            keep.sort();
            writeSetting(kAppointmentsValue, keep.join(QLatin1Char(';')));
        }
        announce(p);
    }

    plannedFor_ = p.wakeAt;
    // The wait is held between 0, where a wake moment already past fires at once, and 25 hours,
    // which is 90,000,000 ms and fits the int the timer takes.
    const qint64 wait = std::clamp<qint64>(p.wakeAt - now.toMSecsSinceEpoch(), 0, 25LL * 3600 * 1000);
    timer_.start(int(wait));
    emit planned();
}

void Reminders::announce(const Plan& p) {
    auto round = std::make_shared<Round>();
    // One reply is expected per reminder and per appointment notice, plus one for all missed doses
    // together; 2 reminders, 1 appointment and 3 missed doses give 4.
    round->waiting = int(p.reminders.size() + p.appointments.size()) + (p.missed.empty() ? 0 : 1);
    const QString icon = programPath(QStringLiteral("images\\RX.png"));
    QPointer<Reminders> self = this;

    for (const Reminder& reminder : p.reminders) {
        ui::Notification n;
        n.summary = reminder.userName;
        n.body = reminderBody(reminder);
        n.actions = {{QStringLiteral("taken"), QStringLiteral("Taken")},
                     {QStringLiteral("open"), QStringLiteral("Open")}};
        n.icon = icon;
        send(
            round, n,
            [self, reminder](uint32_t id) {
            // The reminder is kept by its notification id so a later Taken or Open action knows
            // which doses it named.
            if (self) self->shown_[id] = reminder;
            },
            [reminder](Round& r) {
            r.open.insert(r.open.end(), reminder.doses.begin(), reminder.doses.end());
            r.alarm = true;
        });
    }
    if (!p.missed.empty()) {
        // One notice, and the window with those doses chosen, served or not.
        const std::vector<Dose> missed = p.missed;
        const QString text = missedText(int(missed.size()));
        ui::Notification n;
        n.summary = appTitle();
        n.body = text;
        n.icon = icon;
        send(
            round, n,
            [self, missed](uint32_t) {
            if (self) self->open(missed);
            },
            [missed, text](Round& r) {
            r.boxes << text;
            // Inserted at the front so the missed doses lead the list opened in settle(), with any
            // reminder doses after them.
            r.open.insert(r.open.begin(), missed.begin(), missed.end());
        });
    }
    for (const AppointmentNotice& notice : p.appointments) {
        ui::Notification n;
        n.summary = appointmentTitle(notice.appointment);
        n.body = appointmentBody(notice);
        n.icon = icon;
        // The message box version uses CR LF breaks: the title, a blank line, then the body.
        const QString box =
            n.summary + QStringLiteral("\r\n\r\n") + QString(n.body).replace(kBreak, QStringLiteral("\r\n"));
        send(round, n, {}, [box](Round& r) {
            r.boxes << box;
            r.alarm = true;
        });
    }
}

void Reminders::send(const std::shared_ptr<Round>& round, const ui::Notification& n,
                     std::function<void(uint32_t)> shown, std::function<void(Round&)> unanswered) {
    // Both callbacks count down the shared Round, and whichever reply comes last calls settle().
    // The shared_ptr keeps the Round alive until then, and the QPointer check skips settling once
    // this object is gone.
    QPointer<Reminders> self = this;
    notifier().notify(
        n,
        [self, round, shown](uint32_t id) {
        if (shown) shown(id);
        if (self && --round->waiting == 0) self->settle(*round);
        },
        [self, round, unanswered] {
        if (unanswered) unanswered(*round);
        if (self && --round->waiting == 0) self->settle(*round);
    });
}

// Runs once per round, after every notification has replied. It plays the alarm once however many
// notices asked for it, shows the boxes in the order their replies arrived, then opens one window
// with all the gathered doses.
void Reminders::settle(Round& round) {
    if (round.alarm) playAlarm();
    for (const QString& text : round.boxes)
        rt::tryStep(rt::lcDoses, [&] { ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, appTitle()); });
    open(round.open);
}

// Does nothing without an opener or without doses; the window opens on the first dose's day.
void Reminders::open(const std::vector<Dose>& doses) {
    if (opener_ && !doses.empty()) rt::tryStep(rt::lcDoses, [&] { opener_(doses.front().day, doses); });
}

void Reminders::actionInvoked(uint32_t id, const QString& key) {
    const auto found = shown_.find(id);
    if (found == shown_.end()) return;
    // Copied rather than referenced, so the doses stay usable after the entry is erased below.
    const Reminder reminder = found->second;
    if (key == QLatin1String("taken")) {
        // Exactly the doses the notification named, by their keys.
        for (Dose d : reminder.doses) markDose(d, State::Taken);
        shown_.erase(id);
        notifier().close(id);
    } else if (key == QLatin1String("open") || key == QLatin1String("default")) {
        open(reminder.doses);
    }
}

}  // namespace doses
