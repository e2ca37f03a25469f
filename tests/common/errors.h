#pragma once
// The error a step raises, for checks on error numbers.
#include "platform/runtime/error.h"

#include <cstdint>
#include <functional>

namespace test {

// The number of the rt::Error the step raises; 0 when it raises none.
inline int32_t errorNumber(const std::function<void()>& step) {
    try {
        step();
    } catch (const rt::Error& e) { return e.number(); }
    return 0;
}

}  // namespace test
