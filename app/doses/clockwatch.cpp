#include "app/doses/clockwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace doses {

ClockWatch::ClockWatch(QObject* parent) : QObject(parent) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readable(); });
    arm();
}

ClockWatch::~ClockWatch() {
    if (fd_ >= 0) ::close(fd_);
}

// A timer on the wall clock far ahead, cancelled by any setting of the clock.
void ClockWatch::arm() {
    itimerspec far{};
    far.it_value.tv_sec = INT32_MAX;
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0) {
        delete notifier_;
        notifier_ = nullptr;
        ::close(fd_);
        fd_ = -1;
    }
}

void ClockWatch::readable() {
    uint64_t expirations = 0;
    const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN) return;
    // Cancelled (the clock was set) or, past 2038, run out: either way, watch again.
    arm();
    emit changed();
}

}  // namespace doses
