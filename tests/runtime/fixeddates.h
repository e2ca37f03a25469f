// A day and an evening of it that the format and date-text tests write out.
#pragma once

#include "platform/runtime/date.h"

namespace test {

inline const rt::Date kMarch7 = rt::Date::fromYmd(2012, 3, 7);
inline const rt::Date kEvening = rt::Date::fromYmdHms(2012, 3, 7, 18, 5, 9);

}  // namespace test
