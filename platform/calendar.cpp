/*
 * Gives the DOS date and time of day: the date comes from the host's local calendar unless SetDate
 * fixed one, and the time is worked out from the tick counter.
 */
#include "platform/calendar.h"

#include <ctime>
#include <optional>

#include "platform/clock.h"

namespace platform {

namespace {
std::optional<Date>& FixedDate() {
  static std::optional<Date> date;
  return date;
}
}  // namespace

Date CurrentDate() {
  if (FixedDate()) return *FixedDate();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The tm fields count years from 1900 and months from 0, hence the added 1900 and 1.
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetDate(const Date& date) { FixedDate() = date; }
void ClearDate() { FixedDate().reset(); }

TimeOfDay CurrentTime() {
  // Seconds since midnight = ticks x 65536 / 1193180, as DOS derives its clock.
  const long long seconds = static_cast<long long>(TickCount()) * 65536 / 1193180;
  // The hours wrap at 24; for example, 3725 seconds gives 1:02:05.
  return TimeOfDay{static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60)};
}

}  // namespace platform
