#pragma once
// Another program holding a database file under an exclusive lock (corvane-lockholder, a
// process of its own), until it is let go.
#include <QProcess>
#include <QString>

namespace test {

class LockHolder {
public:
    explicit LockHolder(const QString& database) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(CORVANE_LOCKHOLDER), {database});
        if (!process_.waitForStarted(10000)) return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {}
        holding_ = process_.readLine().trimmed() == "locked";
    }
    ~LockHolder() { letGo(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True while the other program holds the lock.
    bool holding() const { return holding_; }

    // The other program ends and its lock goes with it.
    void letGo() {
        holding_ = false;
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    QProcess process_;
    bool holding_ = false;
};

}  // namespace test
