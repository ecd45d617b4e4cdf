#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The device's clock and calendar in local time.
namespace Clock {

using TimePoint = std::chrono::system_clock::time_point;

// A calendar date and time of day as the device's local clock shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

TimePoint Now();
// The local date and time of a moment (whole seconds; the fraction is dropped).
LocalDateTime ToLocal(TimePoint moment);
// The moment a local date and time names; nothing for a date or time that does not exist.
std::optional<TimePoint> FromLocal(const LocalDateTime& local);

}  // namespace Clock
}  // namespace engine
