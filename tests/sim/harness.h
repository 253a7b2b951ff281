// Small helpers for running a stand-in program on the simulated PC in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "standin.h"

namespace harness {

// A block holding the given text (CR line ends) and the usual colours.
inline std::vector<uint8_t> Block(const std::string& text) {
    std::vector<uint8_t> block(10011, ' ');
    size_t textEnd = text.size() + 1;
    block[0] = static_cast<uint8_t>(textEnd & 0xFF);
    block[1] = static_cast<uint8_t>(textEnd >> 8);
    block[2] = 5;
    for (int i = 3; i < 8; ++i) block[i] = 'Z';
    for (size_t i = 0; i < text.size(); ++i) block[8 + i] = static_cast<uint8_t>(text[i]);
    block[10008] = 0x90;
    block[10009] = 0x1F;
    block[10010] = 0x1B;
    return block;
}

inline sim::SimConfig Config(sim::Adapter adapter = sim::Adapter::Vga, const std::string& keys = "") {
    sim::SimConfig config;
    config.adapter = adapter;
    config.block = Block("one\rtwo\r");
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
