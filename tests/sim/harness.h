// Small helpers for running a stand-in program on the simulated PC in tests.
#pragma once

#include <string>
#include <vector>

#include "host/block_file.h"
#include "platform/sim/sim.h"
#include "standin.h"

namespace harness {

inline sim::SimConfig Config(sim::Adapter adapter = sim::Adapter::Vga, const std::string& keys = "") {
    sim::SimConfig config;
    config.adapter = adapter;
    config.block = blockfile::Build("one\rtwo\r");
    std::string error;
    if (!sim::ParseKeys(keys, config.keys, error)) config.keys.clear();
    return config;
}

// Runs program once; the default reader is restored afterwards.
inline sim::SimResult RunProgram(standin::Program program, const sim::SimConfig& config) {
    standin::SetProgram(program);
    sim::SimResult result = sim::Run(config);
    standin::SetProgram(nullptr);
    return result;
}

}  // namespace harness
