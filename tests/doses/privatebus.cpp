/*
 * Starts a private dbus-daemon from a config written into a temporary folder, reads the address it
 * prints, and keeps `failure_` set to the reason whenever any step fails. `FakeNotifications`
 * connects to that address under a unique connection name and claims the standard notifications
 * object path and bus name. It records every `Notify` call and, on request, emits `ActionInvoked`
 * and `NotificationClosed` from the name's owner. `waitUntil` runs the event loop so these signals
 * can arrive, and `emitAsStranger` sends the same signals from an unrelated connection. A
 * `PrivateBus` must have started, with a non-empty address, before a fake service or a notifier is
 * pointed at it.
 */
#include "privatebus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

namespace test {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

PrivateBus::PrivateBus() {
    // Each step below returns at the first failure with `failure_` set and `address_` left empty.
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return;
    }
    // A session bus that listens in the test's folder and starts no service by itself.
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        failure_ = QStringLiteral("cannot write ") + config;
        return;
    }
    // The config makes the bus listen on a socket in the temporary folder and lets any client own
    // any name and send anywhere. It names no service directory, so no notification service can be
    // started on demand.
    f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(dir_.path())
                .toUtf8());
    f.close();
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // `--print-address` writes the address as the first line on stdout. `--nofork` keeps the
    // daemon as this child process so the destructor can end it.
    daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                          QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) {
        failure_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
        return;
    }
    QByteArray line;
    while (!line.contains('\n') && daemon_.waitForReadyRead(5000)) line += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(line).trimmed();
    // With no address, stderr holds the daemon's own complaint.
    if (address_.isEmpty()) failure_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.readAllStandardError();
}

PrivateBus::~PrivateBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // A polite terminate first, then a kill if the daemon has not exited after 3 s.
        if (!daemon_.waitForFinished(3000)) {
            daemon_.kill();
            daemon_.waitForFinished(3000);
        }
    }
}

// Qt shares bus connections by name, so a random name gives each fake its own connection, separate
// from the notifier's.
FakeNotifications::FakeNotifications(const QString& busAddress)
    : name_(QStringLiteral("fake-notifications-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      bus_(QDBusConnection::connectToBus(busAddress, name_)) {
    if (!bus_.isConnected()) return;
    // The fake counts as registered only if both the object and the name were taken.
    // `ExportAllSlots` makes its public slots callable as the bus methods.
    registered_ = bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && bus_.registerService(kService);
}

FakeNotifications::~FakeNotifications() {
    if (bus_.isConnected()) {
        bus_.unregisterService(kService);
        bus_.unregisterObject(kPath);
    }
    // The connection is released by name, even when it never connected.
    QDBusConnection::disconnectFromBus(name_);
}

// The replaces-id and timeout arguments are ignored, and each call gets the next number from
// `next_`.
uint FakeNotifications::Notify(const QString& app, uint, const QString& icon, const QString& summary,
                               const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
    Sent s;
    s.id = ++next_;
    s.app = app;
    s.icon = icon;
    s.summary = summary;
    s.body = body;
    s.actions = actions;
    s.hints = hints;
    sent_.push_back(s);
    return s.id;
}

void FakeNotifications::CloseNotification(uint id) {
    closedByCall_.push_back(id);
    // Reason 3 is the notification standard's code for a close through CloseNotification.
    emitSignal(QStringLiteral("NotificationClosed"), {id, uint(3)});
}

QStringList FakeNotifications::GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

// QtDBus returns the reference parameters as further reply arguments after the returned name.
QString FakeNotifications::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("Corvane tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotifications::press(uint id, const QString& key) { emitSignal(QStringLiteral("ActionInvoked"), {id, key}); }

void FakeNotifications::dismiss(uint id, uint reason) {
    emitSignal(QStringLiteral("NotificationClosed"), {id, reason});
}

void FakeNotifications::emitSignal(const QString& name, const QVariantList& args) {
    // The signal has no destination, so every listener matching its path and interface receives
    // it.
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
    signal.setArguments(args);
    bus_.send(signal);
}

bool waitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so a condition already true succeeds even with
    // a zero wait.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Handles events for up to 20 ms, then sleeps briefly so the loop does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

void emitAsStranger(const QString& busAddress, const QString& name, const QVariantList& args) {
    const QString connection = QStringLiteral("stranger-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connection);
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, name);
        signal.setArguments(args);
        bus.send(signal);
        bus.interface()->serviceOwner(kService);  // a round trip: the signal has left
    }
    QDBusConnection::disconnectFromBus(connection);
}

}  // namespace test
