// The reminder planner on the wall clock of a zone with summer time (New York), set for
// these tests: the hour reached, the hours slept through, the clock set back and forward,
// the hour a change to summer time skips and the one the change back repeats.
#include "app/doses/planner.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace doses;

namespace {

class PlannerTest : public ::testing::Test {
protected:
    // TZ is saved and set to New York so that local QDateTime values follow that zone's
    // summer-time rules, and `tzset` makes the C library reread it.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        hadZone_ = tz != nullptr;
        setenv("TZ", "America/New_York", 1);
        tzset();
    }
    void TearDown() override {
        // Restores the previous zone, or removes TZ if there was none, so later tests see the
        // usual clock.
        if (hadZone_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    static QDateTime at(const QDate& day, int hour, int minute = 0, int ms = 0) {
        // The milliseconds are added after the minute, so `at(day, 8, 0, 40)` is 40 ms past 8:00.
        return QDateTime(day, QTime(hour, minute)).addMSecs(ms);
    }
    static qint64 ms(const QDateTime& t) { return t.toMSecsSinceEpoch(); }

    static Dose dose(const QString& id, const QString& user, const QDate& day, int hour, State state = State::Due) {
        Dose d;
        d.dailyId = id;
        d.userId = user;
        d.userName = QStringLiteral("Name of ") + user;
        d.pillName = QStringLiteral("Med ") + id;
        d.dosage = QStringLiteral("Tablet");
        d.qty = 1;
        d.day = day;
        d.hour = hour;
        d.state = state;
        return d;
    }

    static QStringList ids(const std::vector<Dose>& doses) {
        QStringList out;
        for (const Dose& d : doses) out << d.dailyId;
        return out;
    }

    std::string saved_;
    bool hadZone_ = false;
};

const QDate kDay(2026, 12, 15);
const QDate kSpring(2026, 3, 8);  // 2:00 becomes 3:00
const QDate kFall(2026, 11, 1);   // 2:00 becomes 1:00 again

// Six doses: three at 8 (D-1 and D-2 for User-2), then one each at 9, 10 and 12. `firstState` lets
// D-1 start out already marked.
std::vector<Dose> aDay(const QDate& day, State firstState = State::Due) {
    auto d = [&](const char* id, const char* user, int hour, State s = State::Due) {
        Dose x;
        x.dailyId = QString::fromLatin1(id);
        x.userId = QString::fromLatin1(user);
        x.userName = QStringLiteral("Name of ") + x.userId;
        x.pillName = QStringLiteral("Med ") + x.dailyId;
        x.qty = 1;
        x.day = day;
        x.hour = hour;
        x.state = s;
        return x;
    };
    return {d("D-1", "User-2", 8, firstState),
            d("D-2", "User-2", 8),
            d("D-3", "User-3", 8),
            d("D-4", "User-2", 9),
            d("D-5", "User-3", 10),
            d("D-6", "User-3", 12)};
}

}  // namespace

TEST_F(PlannerTest, TheHourReachedRemindsEachUserOnceWithThatHoursDoses) {
    // The last announcement was at 7:30, so only the 8 o'clock hour is newly reached; the two
    // reminders come one per user in order.
    const Plan p = planAt(at(kDay, 8, 0, 40), ms(at(kDay, 7, 30)), aDay(kDay), {}, {});
    ASSERT_EQ(p.reminders.size(), 2u);
    EXPECT_EQ(p.reminders[0].userId, "User-2");
    EXPECT_EQ(ids(p.reminders[0].doses), (QStringList{"D-1", "D-2"}));
    EXPECT_EQ(p.reminders[1].userId, "User-3");
    EXPECT_EQ(ids(p.reminders[1].doses), QStringList{"D-3"});
    EXPECT_EQ(p.reminders[0].hour, 8);
    EXPECT_TRUE(p.missed.empty());
    EXPECT_EQ(p.announcedThrough, ms(at(kDay, 8, 0, 40)));
    // The next moment: the end of the eight o'clock hour, which is the start of nine.
    EXPECT_EQ(p.wakeAt, ms(at(kDay, 9)));
}

TEST_F(PlannerTest, ADoseMarkedBeforeItsHourIsNotRemindedAndAUserWithNothingLeftGetsNothing) {
    std::vector<Dose> day = aDay(kDay, State::Taken);
    day[2].state = State::Skipped;
    // D-1 is Taken and D-3 Skipped, so User-2 keeps only D-2 and User-3 gets no reminder at all.
    const Plan p = planAt(at(kDay, 8, 0, 5), ms(at(kDay, 7, 30)), day, {}, {});
    ASSERT_EQ(p.reminders.size(), 1u);
    EXPECT_EQ(ids(p.reminders[0].doses), QStringList{"D-2"});
}

// What the planner announces after the last announcement, at each moment it looks.
TEST_F(PlannerTest, HoursPassedUnannouncedCountAsMissedOnceAndOnlyTheHourReachedIsReminded) {
    // Worked cases. Asleep from 7:30 to 10:20 means hours 8 and 9 passed unannounced, so D-1 to
    // D-4 are missed and hour 10 reminds D-5. Moving from 8:10 to 12:05 finds hour 8 announced
    // already, so only the 9 and 10 doses are missed. A mark of 0 means nothing was ever
    // announced.
    struct Case {
        const char* what;
        QDateTime mark, now;
        QStringList reminded, missed;
    } cases[] = {
        {"a restart in the hour already announced", at(kDay, 8, 0, 40), at(kDay, 8, 40), {}, {}},
        {"asleep from 7:30 to 10:20", at(kDay, 7, 30), at(kDay, 10, 20), {"D-5"}, {"D-1", "D-2", "D-3", "D-4"}},
        {"the clock set forward from 8:10 to 12:05", at(kDay, 8, 10), at(kDay, 12, 5), {"D-6"}, {"D-4", "D-5"}},
        {"closed from 9:00 to 11:00, nothing due then", at(kDay, 9, 0, 5), at(kDay, 11, 0), {}, {"D-5"}},
        {"the first start ever, at 9:30", QDateTime(), at(kDay, 9, 30), {"D-4"}, {"D-1", "D-2", "D-3"}},
        {"yesterday's last announcement", at(kDay.addDays(-1), 20), at(kDay, 8, 30), {"D-1", "D-2", "D-3"}, {}},
        {"the clock set back from 12:10 to 9:05", at(kDay, 12, 10), at(kDay, 9, 5), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Plan p = planAt(c.now, c.mark.isValid() ? ms(c.mark) : 0, aDay(kDay), {}, {});
        QStringList reminded;
        for (const Reminder& r : p.reminders) reminded << ids(r.doses);
        EXPECT_EQ(reminded, c.reminded);
        EXPECT_EQ(ids(p.missed), c.missed);
        // Never behind a moment announced already.
        EXPECT_EQ(p.announcedThrough, std::max(c.mark.isValid() ? ms(c.mark) : 0, ms(c.now)));
    }
}

TEST_F(PlannerTest, AClockSetBackWakesAtTheHoursAgainButAnnouncesThemOnce) {
    // 12:00 was announced at 12:00; the clock goes back to 9:05.
    const qint64 mark = ms(at(kDay, 12, 0, 30));
    // The mark is 12:00:30, so 10:00 and 12:00:00.010 both fall before it.
    Plan p = planAt(at(kDay, 9, 5), mark, aDay(kDay), {}, {});
    // It still wakes at 10:00, but announces nothing there.
    EXPECT_EQ(p.wakeAt, ms(at(kDay, 10)));
    for (int hour : {10, 12}) {
        p = planAt(at(kDay, hour, 0, 10), p.announcedThrough, aDay(kDay), {}, {});
        EXPECT_TRUE(p.reminders.empty()) << hour;
        EXPECT_TRUE(p.missed.empty()) << hour;
    }
}

TEST_F(PlannerTest, AMarkFarAheadOfTheClockIsTakenForAWrongClockAndLetGo) {
    const QDateTime now = at(kDay, 9, 59);
    // A mark 30 days ahead is dropped and `announcedThrough` falls back to now, unlike the
    // three-hour lead in the clock-back case, which is kept.
    const Plan p = planAt(now, ms(now.addDays(30)), aDay(kDay), {}, {});
    EXPECT_EQ(p.announcedThrough, ms(now));
    const Plan next = planAt(at(kDay, 10, 0, 5), p.announcedThrough, aDay(kDay), {}, {});
    ASSERT_EQ(next.reminders.size(), 1u);
    EXPECT_EQ(ids(next.reminders[0].doses), QStringList{"D-5"});
}

TEST_F(PlannerTest, WithNothingDueThePlanWakesAtMidnight) {
    // The last dose is at 12, so after 13:00 the next wake is the following midnight.
    const Plan p = planAt(at(kDay, 13, 0), ms(at(kDay, 12, 0, 5)), aDay(kDay), {}, {});
    EXPECT_EQ(p.wakeAt, ms(QDateTime(kDay.addDays(1), QTime(0, 0))));
}

TEST_F(PlannerTest, TheHourSkippedBySummerTimeIsDueAtTheNextHourThatExists) {
    // 2:00 does not exist on this day, so it starts at 3:00, which is a single real hour after
    // 1:00. The hour labelled 2 therefore ends at 4:00.
    EXPECT_EQ(hourStart(kSpring, 2), hourStart(kSpring, 3));
    EXPECT_EQ(hourStart(kSpring, 3) - hourStart(kSpring, 1), 3600 * 1000);
    EXPECT_EQ(hourEnd(kSpring, 2), hourStart(kSpring, 4));
    std::vector<Dose> day = {dose("D-1", "User-2", kSpring, 2), dose("D-2", "User-2", kSpring, 3),
                             dose("D-3", "User-3", kSpring, 2)};
    // At 1:30 the next moment is 3:00, which the two o'clock doses share.
    Plan p = planAt(at(kSpring, 1, 30), ms(at(kSpring, 1, 0)), day, {}, {});
    EXPECT_EQ(p.wakeAt, hourStart(kSpring, 3));
    p = planAt(QDateTime::fromMSecsSinceEpoch(hourStart(kSpring, 3) + 20), p.announcedThrough, day, {}, {});
    ASSERT_EQ(p.reminders.size(), 2u);
    // User-2's 2 and 3 o'clock doses fall due at the same moment and are merged into one reminder
    // reported at hour 3.
    EXPECT_EQ(ids(p.reminders[0].doses), (QStringList{"D-1", "D-2"}));
    EXPECT_EQ(p.reminders[0].hour, 3);
    EXPECT_EQ(ids(p.reminders[1].doses), QStringList{"D-3"});
    EXPECT_TRUE(p.missed.empty());
}

TEST_F(PlannerTest, TheHourRepeatedWhenSummerTimeEndsRemindsOnce) {
    const std::vector<Dose> day = {dose("D-1", "User-2", kFall, 1), dose("D-2", "User-2", kFall, 2)};
    // The first 1:00, still in summer time. Hour 2 starts two real hours later because 1:00 occurs
    // twice.
    const qint64 first = hourStart(kFall, 1);
    const qint64 again = first + 3600 * 1000;  // 1:00 once more, in standard time
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(again).time(), QTime(1, 0));
    EXPECT_EQ(hourStart(kFall, 2) - first, 2 * 3600 * 1000);

    Plan p = planAt(QDateTime::fromMSecsSinceEpoch(first + 10), ms(at(kFall, 0, 30)), day, {}, {});
    ASSERT_EQ(p.reminders.size(), 1u);
    EXPECT_EQ(p.wakeAt, hourStart(kFall, 2));
    // At the repeated 1:00, hour 1 has been announced already, so nothing is reminded or missed.
    p = planAt(QDateTime::fromMSecsSinceEpoch(again + 10), p.announcedThrough, day, {}, {});
    EXPECT_TRUE(p.reminders.empty());
    EXPECT_TRUE(p.missed.empty());
    p = planAt(QDateTime::fromMSecsSinceEpoch(hourStart(kFall, 2) + 10), p.announcedThrough, day, {}, {});
    ASSERT_EQ(p.reminders.size(), 1u);
    EXPECT_EQ(ids(p.reminders[0].doses), QStringList{"D-2"});
}

TEST_F(PlannerTest, AnAppointmentIsAnnouncedTheDayBeforeAndOnItsDayOnceEach) {
    auto appt = [](const char* id, const QDate& date) {
        Appointment a;
        a.apptId = QString::fromLatin1(id);
        a.userId = QStringLiteral("User-2");
        a.date = date;
        return a;
    };
    const std::vector<Appointment> appts = {appt("A-1", kDay.addDays(1)), appt("A-2", kDay),
                                            appt("A-3", kDay.addDays(2)), appt("A-4", kDay.addDays(-1))};
    // Just after midnight: A-1 is tomorrow's and A-2 today's; A-3, two days ahead, and A-4,
    // already past, give no notice.
    Plan p = planAt(at(kDay, 0, 0, 5), ms(at(kDay.addDays(-1), 23)), {}, appts, {});
    ASSERT_EQ(p.appointments.size(), 2u);
    EXPECT_EQ(p.appointments[0].appointment.apptId, "A-1");
    EXPECT_TRUE(p.appointments[0].tomorrow);
    EXPECT_EQ(p.appointments[1].appointment.apptId, "A-2");
    EXPECT_FALSE(p.appointments[1].tomorrow);

    QSet<QString> given;
    // The keys of the notices already given are passed back in, which is what stops them
    // repeating.
    for (const AppointmentNotice& n : p.appointments) given.insert(n.key());
    // Later the same day, or after the clock went back: nothing again.
    EXPECT_TRUE(planAt(at(kDay, 15, 0), p.announcedThrough, {}, appts, given).appointments.empty());
    // The next day A-1 is today's, a notice of its own; A-3 is tomorrow's.
    p = planAt(at(kDay.addDays(1), 0, 0, 5), p.announcedThrough, {}, appts, given);
    ASSERT_EQ(p.appointments.size(), 2u);
    EXPECT_EQ(p.appointments[0].appointment.apptId, "A-1");
    EXPECT_FALSE(p.appointments[0].tomorrow);
    EXPECT_EQ(p.appointments[1].appointment.apptId, "A-3");
    EXPECT_TRUE(p.appointments[1].tomorrow);
}
