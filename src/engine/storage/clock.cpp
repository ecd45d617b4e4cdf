/*
 * Converts between clock moments and local calendar fields through the C library, with FromLocal
 * checking the fields before mktime sees them.
 */
#include "engine/storage/clock.h"

#include <ctime>

namespace engine::Clock {

namespace {
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
int DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}
}  // namespace

TimePoint Now() {
    return std::chrono::system_clock::now();
}

LocalDateTime ToLocal(TimePoint moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<TimePoint> FromLocal(const LocalDateTime& local) {
    // mktime would not refuse 30 February but carry it into March, so the ranges are tested first.
    // The month is tested before DaysInMonth, which indexes its table with it.
    if (local.year < 1 || local.year > 9999 || local.month < 1 || local.month > 12 ||
        local.day < 1 || local.day > DaysInMonth(local.year, local.month) || local.hour < 0 ||
        local.hour > 23 || local.minute < 0 || local.minute > 59 || local.second < 0 ||
        local.second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the calendar say whether summer time applied then
    const std::time_t seconds = std::mktime(&tm);
    // -1 is mktime's failure value but also a real moment, one second before 1970 in UTC, which
    // local calendars place in 1969 or 1970; in those years it is taken as a moment.
    if (seconds == static_cast<std::time_t>(-1) && !(local.year == 1969 || local.year == 1970))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace engine::Clock
