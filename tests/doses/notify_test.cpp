// Desktop notifications on a session bus of the test's own, with a notification service of
// the test's own: what reaches the service, the actions pressed and the closing that come
// back, and what the sender is told when no service answers.
#include "platform/ui/notify.h"
#include "privatebus.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

using test::FakeNotifications;
using test::PrivateBus;
using test::waitUntil;

namespace {

class NotifyTest : public ::testing::Test {
protected:
    // Each test gets a fresh bus from its fixture. If the daemon did not start, the test stops
    // with the reason it gave.
    void SetUp() override { ASSERT_TRUE(bus.started()) << bus.failure().toStdString(); }

    // Sends one notification and waits for the service's id (0 when none answered).
    uint32_t send(ui::Notifier& notifier, const ui::Notification& n) {
        uint32_t id = 0;
        bool told = false;
        // Either callback sets `told`, so the wait ends whether the service answered with an id or
        // nobody answered; in the latter case `id` stays 0.
        notifier.notify(
            n, [&](uint32_t shown) { id = shown, told = true; }, [&] { told = true; });
        EXPECT_TRUE(waitUntil([&] { return told; }));
        return id;
    }

    static ui::Notification dose() {
        ui::Notification n;
        n.summary = QStringLiteral("Ann Lee");
        n.body = QStringLiteral("Due at 8:00 AM:\nLisinopril: 1 Tablet");
        n.actions = {{QStringLiteral("taken"), QStringLiteral("Taken")},
                     {QStringLiteral("open"), QStringLiteral("Open")}};
        // A local file path, which the service is expected to receive as a file URL.
        n.icon = QStringLiteral("/opt/corvane/images/RX.png");
        return n;
    }

    PrivateBus bus;
};

}  // namespace

TEST_F(NotifyTest, TheServiceGetsTheTitleBodyActionsAndTheProgram) {
    FakeNotifications service(bus.address());
    ASSERT_TRUE(service.registered());
    ui::Notifier notifier(bus.address());
    // The first name goes out as the application name and the second as the desktop-entry hint.
    notifier.setApplication(QStringLiteral("Corvane"), QStringLiteral("corvane"));
    ASSERT_TRUE(notifier.connected());
    const uint32_t id = send(notifier, dose());
    ASSERT_EQ(service.sent().size(), 1u);
    const FakeNotifications::Sent& s = service.sent()[0];
    // The id handed to the sender is the one the service assigned.
    EXPECT_EQ(id, s.id);
    EXPECT_EQ(s.app, "Corvane");
    EXPECT_EQ(s.summary, "Ann Lee");
    EXPECT_EQ(s.body, "Due at 8:00 AM:\nLisinopril: 1 Tablet");
    EXPECT_EQ(s.actions, (QStringList{"taken", "Taken", "open", "Open"}));
    EXPECT_EQ(s.icon, QUrl::fromLocalFile("/opt/corvane/images/RX.png").toString());
    EXPECT_EQ(s.hints.value("desktop-entry").toString(), "corvane");
}

TEST_F(NotifyTest, ActionsAndClosingComeBackForThisProgramsNotificationsOnly) {
    FakeNotifications service(bus.address());
    ASSERT_TRUE(service.registered());
    ui::Notifier notifier(bus.address());
    std::vector<std::pair<uint32_t, QString>> pressed;
    std::vector<std::pair<uint32_t, uint32_t>> closed;
    QObject::connect(&notifier, &ui::Notifier::actionInvoked,
                     [&](uint32_t id, const QString& key) { pressed.emplace_back(id, key); });
    QObject::connect(&notifier, &ui::Notifier::closed,
                     [&](uint32_t id, uint32_t why) { closed.emplace_back(id, why); });
    const uint32_t first = send(notifier, dose());
    const uint32_t second = send(notifier, dose());
    ASSERT_NE(first, 0u);

    service.press(first, QStringLiteral("taken"));
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, (std::vector<std::pair<uint32_t, QString>>{{first, "taken"}}));

    // Another program's notification, and the same signal from someone who is not the service.
    service.press(4242, QStringLiteral("taken"));
    // The stranger's signal has the service's path and interface but does not come from the name's
    // owner, so it must be ignored.
    test::emitAsStranger(bus.address(), QStringLiteral("ActionInvoked"), {uint(second), QStringLiteral("taken")});
    // The dismissal is sent last, so once its closing arrives the two signals sent before it have
    // had their chance to be delivered.
    service.dismiss(first);
    ASSERT_TRUE(waitUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(pressed.size(), 1u);
    // Reason 2 is the notification standard's code for a close by the user.
    EXPECT_EQ(closed, (std::vector<std::pair<uint32_t, uint32_t>>{{first, 2}}));

    notifier.close(second);
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 2; }));
    // The notifier closes through the service's CloseNotification call, which answers with reason
    // 3.
    EXPECT_EQ(service.closedByCall(), std::vector<uint>{second});
    // Once gone, a notification's actions count no more.
    service.press(first, QStringLiteral("open"));
    service.dismiss(second);
    // The condition is never true, so this only runs the event loop for 200 ms to let any late
    // signal arrive.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(NotifyTest, WithoutAServiceOnTheBusTheSenderIsTold) {
    ui::Notifier notifier(bus.address());
    ASSERT_TRUE(notifier.connected());
    bool shown = false, unanswered = false;
    notifier.notify(
        dose(), [&](uint32_t) { shown = true; }, [&] { unanswered = true; });
    // An unanswered notification is reported from the event loop, not from within `notify` itself.
    EXPECT_FALSE(unanswered);  // told later, never inside the call
    ASSERT_TRUE(waitUntil([&] { return unanswered; }, 3000));
    EXPECT_FALSE(shown);
}

TEST_F(NotifyTest, WithoutABusTheSenderIsToldToo) {
    // A socket path nobody listens on: the notifier cannot connect but still reports back later.
    ui::Notifier notifier(QStringLiteral("unix:path=") + QDir::tempPath() + QStringLiteral("/no-such-bus"));
    EXPECT_FALSE(notifier.connected());
    bool unanswered = false;
    notifier.notify(dose(), {}, [&] { unanswered = true; });
    EXPECT_FALSE(unanswered);
    EXPECT_TRUE(waitUntil([&] { return unanswered; }, 1000));
}
