// The reminders of a running program on a session bus of the test's own, with the test's own
// notification service (or none): the clock moved across hours, put to sleep, set back and
// forward, a change to summer time, a new day, a restart; the marks read back from the
// database file.
#include "app/doses/reminders.h"
#include "app/doses/doses.h"
#include "dosetest.h"
#include "platform/ui/notify.h"

#include <cstdlib>
#include <ctime>

using namespace test;
using doses::DoseModel;

namespace {

// The registry key under which announcedThrough writes its Announced moment, so each test decides
// which hours already count as announced before the reminders start.
const QString kDosesKey = QStringLiteral("Software\\Quenmark\\Corvane\\Doses");

// Members are destroyed in reverse order: reminders, then service, then bus. The private
// dbus-daemon is therefore started before SetUp and stopped only after everything that used it is
// gone.
class RemindersTest : public DosesTest {
protected:
    void SetUp() override {
        DosesTest::SetUp();
        // An empty address means the daemon did not start. The failure text is printed, and the
        // fatal assertion ends the test before any schedule is added.
        ASSERT_TRUE(bus.started()) << bus.failure().toStdString();
        // Ann has Lisinopril at 8 and 10 and Aspirin at 8, 9 and 12. Bob has Warfarin at 8 and 12.
        // None lists weekdays, so all fall on the test's day, and at 8 both users have doses,
        // giving two notifications.
        add({"D-1", "User-2", "Ann Lee", "M-1", "Lisinopril", "Tablet", 1, {8, 10}});
        add({"D-2", "User-2", "Ann Lee", "M-2", "Aspirin", "Capsule", 2, {8, 9, 12}});
        add({"D-3", "User-3", "Bob Stone", "M-3", "Warfarin", "Tablet", 1, {8, 12}});
    }
    void TearDown() override {
        // Reminders go before the service and the base teardown, so no notifier of theirs outlives
        // the service or the bus it was made for.
        reminders.reset();
        service.reset();
        DosesTest::TearDown();
    }

    void withService() {
        // Takes the notification service's name on the private bus. Tests that never call this run
        // with no service there, which drives the box, sound and form fallbacks.
        service = std::make_unique<FakeNotifications>(bus.address());
        ASSERT_TRUE(service->registered());
    }
    // Everything before this moment was announced already.
    void announcedThrough(const QDateTime& at) {
        // Stored as decimal milliseconds since the epoch.
        reg::writeValue(reg::HKEY_CURRENT_USER, kDosesKey, "Announced", QString::number(at.toMSecsSinceEpoch()));
    }
    // The program's reminders start (again: a restart), on the test's bus.
    void start() {
        // Dropping the old reminders first makes a second start() a real restart: two instances
        // never run at once.
        reminders.reset();
        const QString address = bus.address();
        // The address is captured by value, and each call makes a fresh Notifier on the private
        // bus, so notifications reach the fake service rather than the user's session bus.
        reminders = std::make_unique<doses::Reminders>([address] { return std::make_unique<ui::Notifier>(address); });
        // What "open", "default" and the no-service path run: the doses form on that day, with the
        // given doses chosen.
        reminders->setOpener(
            [](const QDate& d, const std::vector<doses::Dose>& chosen) { doses::showDoses(d, chosen); });
        reminders->start();
    }
    // Zero with no service, so the same waits work in both kinds of test.
    size_t sent() const { return service ? service->sent().size() : 0; }
    const FakeNotifications::Sent& notification(size_t i) const { return service->sent().at(i); }
    QStringList summaries() const {
        QStringList out;
        for (const auto& s : service->sent()) out << s.summary;
        return out;
    }
    // Null while no doses form is open.
    frmDoses* doses() const { return openForm<frmDoses>("frmDoses"); }
    static qint64 ms(const QDateTime& t) { return t.toMSecsSinceEpoch(); }
    // A local time on the fixture's day.
    QDateTime at(int hour, int minute = 0, int second = 0, int msec = 0) const {
        return QDateTime(day(), QTime(hour, minute, second, msec));
    }

    PrivateBus bus;
    std::unique_ptr<FakeNotifications> service;
    std::unique_ptr<doses::Reminders> reminders;
};

}  // namespace

// The clock is set 800 ms before eight with 7:00 already announced, so the first thing planned is
// 8:00 and nothing is sent at start.
TEST_F(RemindersTest, AtTheHourEachUserGetsOneNotificationAndTakenMarksExactlyTheirDoses) {
    withService();
    announcedThrough(at(7));
    setNow(at(7, 59, 59, 200), true);
    start();
    EXPECT_EQ(reminders->plannedFor(), ms(at(8)));
    EXPECT_EQ(sent(), 0u);
    frmDoses* form = openDoses();
    ASSERT_NE(form, nullptr);

    // Five seconds leaves room for the 0.8 s until eight.
    ASSERT_TRUE(waitUntil([&] { return sent() == 2; }, 5000));
    // One notification per user. Each body lists that user's medications alphabetically, as
    // quantity, then dosage.
    EXPECT_EQ(summaries(), (QStringList{"Ann Lee", "Bob Stone"}));
    EXPECT_EQ(notification(0).body, "Due at 8:00 AM:\nAspirin: 2 Capsule\nLisinopril: 1 Tablet");
    EXPECT_EQ(notification(1).body, "Due at 8:00 AM:\nWarfarin: 1 Tablet");
    // Per the notifications specification, actions alternate identifier and label.
    EXPECT_EQ(notification(0).actions, (QStringList{"taken", "Taken", "open", "Open"}));
    EXPECT_EQ(notification(0).app, "Corvane");
    // Next: the end of the hour, when the doses left turn missed.
    EXPECT_EQ(reminders->plannedFor(), ms(at(9)));

    // Only Ann's two eight o'clock doses are marked. Bob's stays Due in the form, which updates
    // with no one asking.
    service->press(notification(0).id, "taken");
    ASSERT_TRUE(waitUntil([&] { return marks().size() == 2; }));
    const QList<Row> m = marks();
    // Marks are stored in the order the notification listed them: Aspirin (D-2) before Lisinopril
    // (D-1).
    EXPECT_EQ(m[0].mid(0, 4), (Row{"D-2", "2026-12-15", "8", "TAKEN"}));
    EXPECT_EQ(m[1].mid(0, 4), (Row{"D-1", "2026-12-15", "8", "TAKEN"}));
    EXPECT_EQ(texts(form, DoseModel::StateColumn).mid(0, 3), (QStringList{"Taken", "Taken", "Due"}));
    // After marking, the reminders close the notification themselves through CloseNotification.
    EXPECT_TRUE(waitUntil([&] { return service->closedByCall() == std::vector<uint>{notification(0).id}; }));
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(RemindersTest, OpenBringsTodaysDosesForwardWithThatUsersDosesChosen) {
    withService();
    announcedThrough(at(7));
    setNow(at(7, 59, 59, 200), true);
    start();
    ASSERT_TRUE(waitUntil([&] { return sent() == 2; }, 5000));
    // The form is not opened by the notification alone, only by an action.
    EXPECT_EQ(doses(), nullptr);
    service->press(notification(1).id, "open");
    ASSERT_TRUE(waitUntil([&] { return doses() != nullptr; }));
    EXPECT_EQ(doses()->day(), day());
    // Keys are DailyID@hour. Only Bob's dose is chosen, because notification 1 is his.
    EXPECT_EQ(chosenKeys(doses()), QStringList{"D-3@8"});
    // The notification itself, where the service offers it, does the same.
    service->press(notification(0).id, "default");
    ASSERT_TRUE(waitUntil([&] { return chosenKeys(doses()).size() == 2; }));
    // The already open form switches its choice to Ann's doses. Opening marks nothing.
    EXPECT_EQ(chosenKeys(doses()), (QStringList{"D-2@8", "D-1@8"}));
    EXPECT_TRUE(marks().isEmpty());
}

// With no service, the hour's doses of every user are chosen in the form. The sound plays once,
// asynchronously, and with no default sound if the file is missing.
TEST_F(RemindersTest, WithoutAServiceTodaysDosesComesForwardWithTheHoursDosesChosenAndTheAlarmPlays) {
    ui::SoundRecorder sounds;
    announcedThrough(at(7));
    setNow(at(7, 59, 59, 200), true);
    start();
    ASSERT_TRUE(waitUntil([&] { return doses() != nullptr; }, 5000));
    EXPECT_EQ(chosenKeys(doses()), (QStringList{"D-2@8", "D-1@8", "D-3@8"}));
    ASSERT_EQ(sounds.sounds().size(), 1u);
    EXPECT_TRUE(sounds.sounds()[0].path.endsWith("sounds/drumroll.wav"));
    EXPECT_EQ(sounds.sounds()[0].flags, uint32_t(ui::SND_ASYNC | ui::SND_NODEFAULT));
    EXPECT_TRUE(responder.boxes().empty());
}

// Both passes share one fixture, so each resets the service, boxes, marks, forms and the Announced
// value; the first pass's start moved it forward.
TEST_F(RemindersTest, DosesMissedWhileTheProgramWasClosedGiveOneNoticeAtTheNextStartAndOnlyOnce) {
    for (const bool serviced : {true, false}) {
        SCOPED_TRACE(serviced ? "with a service" : "without one");
        service.reset();
        if (serviced) withService();
        responder.clear();
        ASSERT_TRUE(exec("DELETE FROM tblDoses;"));
        forms::closeAllForms();
        // Lets the closed forms go before doses() is checked.
        QApplication::processEvents();
        announcedThrough(at(7));
        // Bob took his eight o'clock dose and marked it; Ann marked nothing.
        ASSERT_TRUE(
            exec("INSERT INTO tblDoses (DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, "
                 "DoseHour, State, Marked) VALUES ('D-3', 'User-3', 'Bob Stone', 'M-3', 'Warfarin', 'Tablet', "
                 "1, julianday('2026-12-15'), 8, 'TAKEN', julianday('2026-12-15 08:05:00'));"));
        // At 10:20, hours 8 and 9 passed unannounced and 10 is reached. Worked example: Bob's 8
        // was marked, leaving D-2@8, D-1@8 and D-2@9, so three missed.
        setNow(at(10, 20));
        start();
        ASSERT_TRUE(waitUntil([&] { return doses() != nullptr; }, 5000));
        // Runs events for 100 ms with no condition, so late notifications or boxes arrive before
        // counting.
        waitUntil([] { return false; }, 100);
        // The doses missed are chosen; with no service, the hour reached's too.
        const QStringList chosen =
            serviced ? QStringList{"D-2@8", "D-1@8", "D-2@9"} : QStringList{"D-2@8", "D-1@8", "D-2@9", "D-1@10"};
        EXPECT_EQ(chosenKeys(doses()), chosen);
        if (serviced) {
            ASSERT_TRUE(waitUntil([&] { return sent() == 2; }));
            // The hour reached, and one notice of the rest.
            EXPECT_EQ(summaries(), (QStringList{"Ann Lee", "Corvane"}));
            EXPECT_EQ(notification(0).body, "Due at 10:00 AM:\nLisinopril: 1 Tablet");
            EXPECT_EQ(notification(1).body, "3 doses of today were missed.");
            EXPECT_TRUE(responder.boxes().empty());
        } else {
            // Without a service the missed count goes to one information box.
            ASSERT_EQ(responder.boxes().size(), 1u);
            EXPECT_EQ(responder.boxes()[0].prompt, "3 doses of today were missed.");
            EXPECT_EQ(responder.boxes()[0].icon(), ui::vbInformation);
        }
        // A restart in the same hour announces nothing again.
        const size_t before = sent();
        const size_t boxes = responder.boxes().size();
        // At 10:40 the hour and the missed ones are already announced, so a restart adds no
        // notification and no box.
        setNow(at(10, 40));
        start();
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(sent(), before);
        EXPECT_EQ(responder.boxes().size(), boxes);
    }
}

TEST_F(RemindersTest, AfterASleepTheHourReachedIsRemindedAndTheHoursSleptThroughAreOneNotice) {
    withService();
    // Half a second past eight counts 8:00 as announced, so at 8:10 nothing is due.
    announcedThrough(at(8, 0, 0, 500));
    setNow(at(8, 10));
    start();
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(), 0u);
    // The computer wakes (or the clock is set forward) at 12:05: the system says the clock jumped.
    setNow(at(12, 5));
    // The reminders only learn of the jump through this signal; the fake clock moving alone wakes
    // no timer.
    emit doses::events().clockChanged();
    // Worked example: at 12:05, Ann's Aspirin and Bob's Warfarin make two notifications. Slept
    // through are D-2@9 and D-1@10, the notice's 2; the 8 o'clock doses were announced before, so
    // they are not counted.
    ASSERT_TRUE(waitUntil([&] { return sent() == 3; }));
    EXPECT_EQ(summaries(), (QStringList{"Ann Lee", "Bob Stone", "Corvane"}));
    EXPECT_EQ(notification(0).body, "Due at 12:00 PM:\nAspirin: 2 Capsule");
    EXPECT_EQ(notification(2).body, "2 doses of today were missed.");
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(), 3u);
}

TEST_F(RemindersTest, AClockSetBackAnnouncesNoHourTwice) {
    withService();
    announcedThrough(at(7));
    setNow(at(7, 59, 59, 200), true);
    start();
    ASSERT_TRUE(waitUntil([&] { return sent() == 2; }, 5000));
    // 800 ms before eight again, after eight was announced. The plan goes back to 8:00 because the
    // next hour start is eight.
    setNow(at(7, 59, 59, 0), true);
    emit doses::events().clockChanged();
    EXPECT_EQ(reminders->plannedFor(), ms(at(8)));
    // Eight o'clock comes again.
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(reminders->plannedFor(), ms(at(9)));
    EXPECT_EQ(sent(), 2u);
}

TEST_F(RemindersTest, TheHourSummerTimeSkipsIsRemindedWithTheNextHourThatExists) {
    // New York, 8 March 2026: at 2:00 the clocks go to 3:00.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    // Local time must have a gap for the test, so TZ is switched and tzset() makes the C library
    // reread it. It is restored at the end.
    setenv("TZ", "America/New_York", 1);
    tzset();
    withService();
    const QDate spring(2026, 3, 8);
    // Cy's Insulin at 2 and Zinc at 3, Sundays only. The other schedules start at 8, so nothing
    // else falls near 3:00 that day.
    add({"D-7", "User-4", "Cy Park", "M-7", "Insulin", "Injection", 4, {2}, {"Sun"}});
    add({"D-8", "User-4", "Cy Park", "M-8", "Zinc", "Tablet", 1, {3}, {"Sun"}});
    announcedThrough(QDateTime(spring, QTime(1, 0)));
    // 800 ms before 3:00, counted from the real instant hourStart gives rather than from a
    // wall-clock time.
    setNow(QDateTime::fromMSecsSinceEpoch(doses::hourStart(spring, 3) - 800), true);
    start();
    // The plan is 3:00, since 2:00 does not exist. The skipped hour's Insulin joins the 3 AM
    // notification.
    EXPECT_EQ(reminders->plannedFor(), doses::hourStart(spring, 3));
    ASSERT_TRUE(waitUntil([&] { return sent() == 1; }, 5000));
    EXPECT_EQ(notification(0).summary, "Cy Park");
    EXPECT_EQ(notification(0).body, "Due at 3:00 AM:\nInsulin: 4 Injection\nZinc: 1 Tablet");
    if (zone) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(RemindersTest, AScheduleAddedChangedOrDeletedPlansAgain) {
    // With no schedules, the only thing planned is the next midnight.
    ASSERT_TRUE(exec("DELETE FROM tblDaily;"));
    // File changes now raise events, which is how the plan follows the edits below.
    doses::events().watchDatabase(folder.databaseFile());
    announcedThrough(at(9));
    start();
    const qint64 midnight = ms(QDateTime(day().addDays(1), QTime(0, 0)));
    EXPECT_EQ(reminders->plannedFor(), midnight);
    add({"D-5", "User-2", "Ann Lee", "M-5", "Zinc", "Tablet", 1, {14}});
    EXPECT_TRUE(waitUntil([&] { return reminders->plannedFor() == ms(at(14)); }));
    // Setting PM1 brings the plan back to 13:00, an earlier hour of the same schedule.
    ASSERT_TRUE(exec("UPDATE tblDaily SET PM1 = 'YES' WHERE DailyID = 'D-5';"));
    EXPECT_TRUE(waitUntil([&] { return reminders->plannedFor() == ms(at(13)); }));
    ASSERT_TRUE(exec("DELETE FROM tblDaily WHERE DailyID = 'D-5';"));
    EXPECT_TRUE(waitUntil([&] { return reminders->plannedFor() == midnight; }));
}

TEST_F(RemindersTest, AnAppointmentIsAnnouncedTheDayBeforeAndOnItsDayOnceEach) {
    withService();
    // Only appointments are left to announce.
    ASSERT_TRUE(exec("DELETE FROM tblDaily;"));
    ASSERT_TRUE(
        exec("INSERT INTO tblAppts (ApptID, DocName, ClinicName, ApptDate, ApptTime, UserName, UserID) VALUES "
             "('A-1', 'Dr. Grey', 'City Clinic', julianday('2026-12-16'), '10:30 AM', 'Ann Lee', 'User-2'), "
             "('A-2', 'Dr. Hale', '', julianday('2026-12-17'), '', 'Bob Stone', 'User-3'), "
             "('A-3', 'Dr. Hale', 'Bay Hospital', julianday('2026-12-18'), '9 AM', 'Bob Stone', 'User-3');"));
    start();
    // On the 15th only A-1, tomorrow, is announced. A-2 and A-3 wait for their day before.
    ASSERT_TRUE(waitUntil([&] { return sent() == 1; }));
    EXPECT_EQ(notification(0).summary, "Appointment: Ann Lee");
    EXPECT_EQ(notification(0).body, "Tomorrow, Wednesday, December 16, 2026, at 10:30 AM\nDr. Grey, City Clinic");
    // A restart the same day gives it no more.
    start();
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(), 1u);

    // Midnight comes.
    setNow(QDateTime(day(), QTime(23, 59, 59, 200)), true);
    emit doses::events().clockChanged();
    ASSERT_TRUE(waitUntil([&] { return sent() == 3; }, 5000));
    EXPECT_EQ(notification(1).body, "Today, Wednesday, December 16, 2026, at 10:30 AM\nDr. Grey, City Clinic");
    EXPECT_EQ(notification(2).summary, "Appointment: Bob Stone");
    // An empty clinic and an empty time are left out of the text.
    EXPECT_EQ(notification(2).body, "Tomorrow, Thursday, December 17, 2026\nDr. Hale");
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(), 3u);
}

TEST_F(RemindersTest, WithoutAServiceAnAppointmentIsABoxWithTheAlarm) {
    ui::SoundRecorder sounds;
    ASSERT_TRUE(
        exec("INSERT INTO tblAppts (ApptID, DocName, ClinicName, ApptDate, ApptTime, UserName, UserID) VALUES "
             "('A-1', 'Dr. Grey', 'City Clinic', julianday('2026-12-15'), '4:15 PM', 'Ann Lee', 'User-2');"));
    announcedThrough(at(9));
    start();
    ASSERT_TRUE(waitUntil([&] { return !responder.boxes().empty(); }));
    // In the box, the summary and body are joined by \r\n line breaks.
    EXPECT_EQ(responder.boxes()[0].prompt,
              "Appointment: Ann Lee\r\n\r\nToday, Tuesday, December 15, 2026, at 4:15 PM\r\nDr. Grey, City Clinic");
    EXPECT_EQ(responder.boxes()[0].icon(), ui::vbInformation);
    EXPECT_EQ(sounds.sounds().size(), 1u);
}
