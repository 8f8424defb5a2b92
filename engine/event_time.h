#pragma once
// The time stamp carried by engine events: wall-clock time in microseconds.

#include <chrono>

namespace corvane::engine {

using EventTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

inline EventTime eventTimeNow() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

} // namespace corvane::engine
