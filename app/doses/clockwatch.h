#pragma once
// Word from the system when the wall clock jumps: set by hand or by the network, or moved
// on by a sleep of the computer. Nothing polls: the kernel cancels a timer that waits on
// the wall clock whenever the clock is set, and that cancellation is what is watched.
#include <QObject>

class QSocketNotifier;

namespace doses {

class ClockWatch : public QObject {
    Q_OBJECT
public:
    explicit ClockWatch(QObject* parent = nullptr);
    ~ClockWatch() override;

    // False where the system offers no such word (the clock is then only read when planned).
    bool watching() const { return fd_ >= 0; }

signals:
    void changed();

private:
    void arm();
    void readable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace doses
