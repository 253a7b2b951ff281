// The run time's tests on the simulated PC: each program runs as the reader.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sim/sim.h"
#include "platform_run.h"
#include "runtime/runtime.h"

namespace {
void (*gProgram)() = nullptr;
}  // namespace

void StartReader() {
    StartRunTime();
    gProgram();
    EndProgram(0);
}

void HandleBreak() { EndProgram(9); }

namespace runtime_test {

void RunProgram(void (*program)(), const Setup& setup) {
    gProgram = program;
    sim::SimConfig config;
    config.block.assign(10011, ' ');
    config.dir = setup.dir;
    config.lpt1Path = setup.dir + "/printer.out";
    if (setup.fullDisk) config.fullAfter = 0;
    sim::SimResult result = sim::Run(config);
    EXPECT_TRUE(result.ended) << result.fault;
}

const char* FullDiskName() { return "FULL"; }

}  // namespace runtime_test
