// The DOS delay's tick-count fallback against a made-up timer: how many ticks
// a wait takes, and waits that cross midnight or see the count jump.
#include "platform/dos/tick_wait.h"

#include <gtest/gtest.h>

namespace {

using tick_wait::kTicksPerDay;

TEST(TickWait, TicksForCoversTheWholeWait) {
    const struct { uint16_t ms; uint32_t ticks; } cases[] = {
        {0, 0}, {1, 1}, {54, 1}, {55, 2}, {2000, 37}, {65535, 1194},
    };
    for (const auto& c : cases) EXPECT_EQ(tick_wait::TicksFor(c.ms), c.ticks) << c.ms << " ms";
}

// A timer that starts at `start` and goes on by `step` ticks every `readsPerStep`
// readings, wrapping at midnight as the BIOS count does.
struct FakeTimer {
    uint32_t now;
    uint32_t step;
    int readsPerStep;
    int reads = 0;
    uint32_t passed = 0;
    uint32_t Read() {
        if (++reads % readsPerStep == 0) {
            now = (now + step) % kTicksPerDay;
            passed += step;
        }
        return now;
    }
};

TEST(TickWait, WaitsTheTicksAcrossMidnightAndJumps) {
    const struct { const char* name; uint32_t start; uint32_t step; uint16_t ms; uint32_t atLeast; uint32_t atMost; } cases[] = {
        {"plain", 1000, 1, 2000, 37, 37},
        {"across midnight", kTicksPerDay - 5, 1, 2000, 37, 37},
        {"from the last tick of the day", kTicksPerDay - 1, 1, 110, 3, 3},
        {"count jumps 4 ticks at a time", kTicksPerDay - 6, 4, 2000, 37, 40},
        {"no wait", 77, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FakeTimer timer{c.start, c.step, 3};
        tick_wait::WaitTicks(c.ms, [&timer] { return timer.Read(); });
        EXPECT_GE(timer.passed, c.atLeast) << c.name;
        EXPECT_LE(timer.passed, c.atMost) << c.name;
    }
}

}  // namespace
