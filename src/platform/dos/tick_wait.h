// The delay fallback for BIOSes without INT 15h AH=86h: a wait counted in
// timer ticks at 40:6C, which wraps at midnight. Portable, so that the host
// tests can drive it with a made-up clock.
#pragma once

#include <stdint.h>

namespace tick_wait {

constexpr uint32_t kTicksPerDay = 0x1800B0;  // the count goes back to 0 after this many
constexpr uint32_t kMicrosecondsPerTick = 54925;

// The ticks that make up at least `milliseconds`, less the part of a tick
// already gone when the wait starts.
inline uint32_t TicksFor(uint16_t milliseconds) {
    return (static_cast<uint32_t>(milliseconds) * 1000 + kMicrosecondsPerTick - 1) / kMicrosecondsPerTick;
}

// Ticks between two readings of the count, across midnight too.
inline uint32_t TicksBetween(uint32_t from, uint32_t to) {
    return to >= from ? to - from : to + kTicksPerDay - from;
}

// Waits until the count read by readTicks() has gone on by TicksFor(ms).
template <typename ReadTicks>
void WaitTicks(uint16_t milliseconds, ReadTicks readTicks) {
    const uint32_t wanted = TicksFor(milliseconds);
    uint32_t last = readTicks();
    uint32_t elapsed = 0;
    while (elapsed < wanted) {
        const uint32_t now = readTicks();
        if (now == last) continue;
        elapsed += TicksBetween(last, now);
        last = now;
    }
}

}  // namespace tick_wait
