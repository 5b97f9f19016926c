#pragma once

#include <optional>
#include <string_view>

namespace velmora {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0; // 0 Sunday ... 6 Saturday
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// 0 Sunday ... 6 Saturday for a date of the Gregorian calendar.
int weekDayOf(int year, int month, int day);

// "YYYY-MM-DD HH:MM:SS" as a date and time (with its day of the week); nothing when the text
// has another form or names no real date or time.
std::optional<DateTime> parseDateTime(std::string_view text);

// The machine's local time.
class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

} // namespace velmora
