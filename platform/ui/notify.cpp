/*
 * Sends desktop notifications through the freedesktop Notify method over D-Bus and relays the
 * service's ActionInvoked and NotificationClosed signals, but only for the ids it was given. The
 * constructor picks the session bus or a privately named connection and subscribes to both signals
 * only when connected; the destructor undoes both. notify calls the service asynchronously and
 * records each returned id in mine_, which close and the signal handlers check.
 */
#include "platform/ui/notify.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

namespace ui {

const char* const Notifier::kService = "org.freedesktop.Notifications";
const char* const Notifier::kPath = "/org/freedesktop/Notifications";
const char* const Notifier::kInterface = "org.freedesktop.Notifications";

struct Notifier::Bus {
    QDBusConnection connection;
    QString ownName;  // a connection of this notifier's own, let go with it
};

namespace {

QDBusConnection connectionTo(const QString& address, QString* ownName) {
    // An empty address uses the shared session bus and leaves ownName empty, so the destructor
    // never disconnects it; any other address gets a UUID-named connection of its own.
    if (address.isEmpty()) return QDBusConnection::sessionBus();
    *ownName = QStringLiteral("corvane-notifier-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return QDBusConnection::connectToBus(address, *ownName);
}

}  // namespace

Notifier::Notifier(QObject* parent) : Notifier(QString(), parent) {}

Notifier::Notifier(const QString& busAddress, QObject* parent) : QObject(parent) {
    QString ownName;
    QDBusConnection connection = connectionTo(busAddress, &ownName);
    bus_ = std::make_unique<Bus>(Bus{connection, ownName});
    // With no connection, no signals are subscribed and connected() reports false.
    if (!connection.isConnected()) return;
    // Only the service's own signals count: they come from whoever owns its name.
    const QString service = QLatin1String(kService), path = QLatin1String(kPath), iface = QLatin1String(kInterface);
    connection.connect(service, path, iface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
    connection.connect(service, path, iface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

Notifier::~Notifier() {
    QDBusConnection& c = bus_->connection;
    if (c.isConnected()) {
        const QString service = QLatin1String(kService), path = QLatin1String(kPath), iface = QLatin1String(kInterface);
        c.disconnect(service, path, iface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        c.disconnect(service, path, iface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    }
    // Only a private connection is closed here; the shared session bus is left alone.
    if (!bus_->ownName.isEmpty()) QDBusConnection::disconnectFromBus(bus_->ownName);
}

void Notifier::setApplication(const QString& name, const QString& desktopEntry) {
    appName_ = name;
    desktopEntry_ = desktopEntry;
}

bool Notifier::connected() const { return bus_->connection.isConnected(); }

void Notifier::notify(const Notification& n, std::function<void(uint32_t)> shown, std::function<void()> unanswered) {
    if (!connected()) {
        // Told after the caller returns, as an answer from the bus would be.
        QTimer::singleShot(0, this, [unanswered] {
            if (unanswered) unanswered();
        });
        return;
    }
    QStringList actions;
    // The notification spec expects one flat list alternating key and label.
    for (const auto& [key, label] : n.actions) actions << key << label;
    QVariantMap hints;
    if (!desktopEntry_.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
    // Urgency 1 is the spec's normal level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    QString icon = n.icon;
    if (!icon.isEmpty() && QFileInfo(icon).isAbsolute()) icon = QUrl::fromLocalFile(icon).toString();

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    // A replaces_id of 0 asks for a new notification, and an expire_timeout of -1 leaves the
    // expiry to the server.
    call << appName_ << uint(0) << icon << n.summary << n.body << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_->connection.asyncCall(call, timeoutMs_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, shown, unanswered](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        // Errors include having no service on the bus and passing the answer timeout set by
        // setAnswerTimeout.
        if (reply.isError()) {
            if (unanswered) unanswered();
            return;
        }
        const uint32_t id = reply.value();
        // The id is recorded before shown runs, so signals handled afterwards match it.
        mine_.insert(id, true);
        if (shown) shown(id);
    });
}

void Notifier::close(uint32_t id) {
    // Ids this notifier never received are ignored; the id stays in mine_ until NotificationClosed
    // arrives.
    if (!connected() || !mine_.contains(id)) return;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("CloseNotification"));
    call << uint(id);
    bus_->connection.asyncCall(call, timeoutMs_);
}

void Notifier::onActionInvoked(uint id, const QString& key) {
    // The service tells every program of every action: only this notifier's own count.
    if (mine_.contains(id)) emit actionInvoked(id, key);
}

void Notifier::onClosed(uint id, uint reason) {
    // remove returns how many entries it removed, so only owned ids emit, and a second close
    // signal for the same id is ignored.
    if (mine_.remove(id)) emit closed(id, reason);
}

}  // namespace ui
