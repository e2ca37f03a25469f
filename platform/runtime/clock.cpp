/*
 * Keeps one process-wide clock function in a function-local static; currentDateTime calls it when
 * one is set and falls back to the system clock otherwise.
 */
#include "platform/runtime/clock.h"

namespace rt {
namespace {
std::function<QDateTime()>& clockFunction() {
    static std::function<QDateTime()> fn;
    return fn;
}
}  // namespace

QDateTime currentDateTime() {
    auto& fn = clockFunction();
    return fn ? fn() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) { clockFunction() = std::move(clock); }

}  // namespace rt
