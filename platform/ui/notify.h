#pragma once
// Desktop notifications: the freedesktop notification service (org.freedesktop.Notifications)
// on the session bus, through Qt's D-Bus module. A notification is sent without waiting;
// the service's answer, the actions the user presses and the closing come back as calls
// and signals. Where no service answers, the caller is told, so that it can do without.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

struct Notification {
    QString summary;  // the title
    QString body;     // lines of plain text
    // The actions offered, as key and label ("taken", "Taken").
    std::vector<std::pair<QString, QString>> actions;
    QString icon;  // a picture file or an icon name; empty: none
};

class Notifier : public QObject {
    Q_OBJECT
public:
    // The service's well-known name, object and interface.
    static const char* const kService;
    static const char* const kPath;
    static const char* const kInterface;

    // On the session bus; with an address, on that bus instead (a test's own).
    explicit Notifier(QObject* parent = nullptr);
    explicit Notifier(const QString& busAddress, QObject* parent = nullptr);
    ~Notifier() override;

    // The program's name the service shows, and its desktop entry (without ".desktop").
    void setApplication(const QString& name, const QString& desktopEntry);
    // How long a service may take to answer before it counts as none (milliseconds).
    void setAnswerTimeout(int ms) { timeoutMs_ = ms; }

    // Sends the notification and returns at once. `shown` gets the service's id for it;
    // `unanswered` runs instead when there is no bus, no service, or no answer in time.
    void notify(const Notification& notification, std::function<void(uint32_t id)> shown,
                std::function<void()> unanswered);
    // Takes a notification off the desktop.
    void close(uint32_t id);

    // Whether a session bus is there at all.
    bool connected() const;

signals:
    // The user pressed an action of one of this program's notifications ("default" for
    // the notification itself, where the service offers that).
    void actionInvoked(uint32_t id, const QString& key);
    // One of this program's notifications went (reason: 1 expired, 2 dismissed, 3 closed
    // by a call, 4 otherwise).
    void closed(uint32_t id, uint32_t reason);

private Q_SLOTS:
    // The service's signals, for every program's notifications.
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    struct Bus;

    std::unique_ptr<Bus> bus_;
    QString appName_ = QStringLiteral("Corvane");
    QString desktopEntry_;
    int timeoutMs_ = 3000;
    QHash<uint32_t, bool> mine_;  // the ids the service gave this notifier
};

}  // namespace ui
