#pragma once
// The system clock, replaceable so that tests can fix the time.
#include <QDateTime>
#include <functional>

namespace rt {

// Local date and time now, to the millisecond.
QDateTime currentDateTime();

// Replaces the clock for the whole process (every library shares it);
// an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

}  // namespace rt
