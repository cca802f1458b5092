// The system date and the time of day as DOS keeps them: the date from the host's
// calendar, the time from the BIOS tick counter (ticks since midnight).
#pragma once

namespace platform {

struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The host's local date, or the date fixed with SetDate (tests).
Date CurrentDate();
void SetDate(const Date& date);
void ClearDate();

// From TickCount(): follows the virtual clock on the headless back end.
TimeOfDay CurrentTime();

}  // namespace platform
