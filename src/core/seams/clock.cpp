/*
 * Reads dates and times from text of the form "YYYY-MM-DD HH:MM:SS", works out the weekday for
 * Gregorian dates, and reads the machine's local time. parseDateTime checks the layout, the digits
 * and the calendar ranges, then fills dayOfWeek through weekDayOf, so a parsed time carries the
 * same weekday numbering as now().
 */
#include "core/seams/clock.h"

#include <charconv>
#include <ctime>

namespace velmora {

int weekDayOf(int year, int month, int day) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so a leap day falls at that
    // year's end. For 2024-03-01 no shift happens: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 %
    // 7 = 5, a Friday.
    if (month < 3) {
        year -= 1;
    }
    const int w =
        (year + year / 4 - year / 100 + year / 400 + kOffsets[(month + 11) % 12] + day) % 7;
    // The % operator keeps the sign of a negative year's sum, so the result is moved back into
    // 0..6.
    return w < 0 ? w + 7 : w;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // Positions of the six numbers in "YYYY-MM-DD HH:MM:SS" and the separators between them.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t width, int& out) {
        for (std::size_t i = at; i < at + width; ++i) {
            // Checking each digit first rejects signs and spaces that from_chars would otherwise
            // read or stop at.
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
        }
        std::from_chars(text.data() + at, text.data() + at + width, out);
        return true;
    };
    DateTime t;
    if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day) ||
        !number(11, 2, t.hour) || !number(14, 2, t.minute) || !number(17, 2, t.second)) {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // kDays allows 29 days in February, so 2023-02-29 is turned away here by the leap test while
    // 2024-02-29 passes.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1] ||
        (t.month == 2 && t.day == 29 && !leap) || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    t.dayOfWeek = weekDayOf(t.year, t.month, t.day);
    return t;
}

DateTime SystemClock::now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, while tm_wday already uses 0 for Sunday.
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

} // namespace velmora
