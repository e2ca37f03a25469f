#pragma once
// A session bus of the test's own (dbus-daemon, started for the test and stopped with it,
// with no services it could start by itself), and a notification service of the test's own
// on it that records what it is sent and can press an action as the user would.
#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace test {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    QString failure() const { return failure_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString failure_;
};

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Sent {
        uint id = 0;
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };

    // Takes the service's name on the bus; registered() tells whether it could.
    explicit FakeNotifications(const QString& busAddress);
    ~FakeNotifications() override;
    bool registered() const { return registered_; }

    const std::vector<Sent>& sent() const { return sent_; }
    const std::vector<uint>& closedByCall() const { return closedByCall_; }
    // The user presses an action of a notification shown ("taken", "open", "default").
    void press(uint id, const QString& key);
    // The notification goes (2: dismissed by the user).
    void dismiss(uint id, uint reason = 2);

public Q_SLOTS:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    void emitSignal(const QString& name, const QVariantList& args);
    QString name_;
    QDBusConnection bus_;
    bool registered_ = false;
    uint next_ = 100;
    std::vector<Sent> sent_;
    std::vector<uint> closedByCall_;
};

// Lets events run until the condition holds, or the time is up; whether it holds.
bool waitUntil(const std::function<bool()>& condition, int ms = 5000);

// Sends the service's signal from a connection that does not own the service's name.
void emitAsStranger(const QString& busAddress, const QString& name, const QVariantList& args);

}  // namespace test
