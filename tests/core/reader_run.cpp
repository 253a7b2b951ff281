// Test helpers: one reader run over a document made in the test, screen queries.
#include "reader_run.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace reader {

// Builds document texts, runs the reader on them in the simulator and answers questions about the
// final screen and the event list. RunReader wraps a text into a block and passes it to RunBlock,
// which gets its settings from Config and checks for a simulator fault. MessageRow takes a
// separate route, because it needs the screen in the middle of a run. Rows and columns count from
// 1. The text builders use only their arguments, so constants in other files can call them during
// static initialisation.
std::string NumberedLines(int count, const std::string& header) {
    std::string text = header.empty() ? "" : header + "\r";
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + "\r";
    return text;
}

std::string Doc(int count, const std::map<int, std::string>& lines) {
    std::string text;
    for (int k = 1; k <= count; ++k) {
        auto it = lines.find(k);
        // The CR is added here, so replacement lines are given without one; entries with a number
        // outside 1 to count are never looked up.
        text += (it != lines.end() ? it->second : "Line " + std::to_string(k)) + "\r";
    }
    return text;
}

namespace {

sim::SimConfig Config(const std::vector<uint8_t>& block, const std::string& keys, sim::Adapter adapter,
                      const std::vector<std::string>& params) {
    sim::SimConfig config;
    config.adapter = adapter;
    config.block = block;
    config.params = params;
    std::string error;
    // A key name that cannot be parsed fails the calling test with the parser's message, but the
    // run still goes on.
    EXPECT_TRUE(sim::ParseKeys(keys, config.keys, error)) << error;
    return config;
}

}  // namespace

sim::SimResult RunBlock(const std::vector<uint8_t>& block, const std::string& keys, sim::Adapter adapter,
                        const std::vector<std::string>& params) {
    const sim::SimResult result = sim::Run(Config(block, keys, adapter, params));
    // The check is not fatal, so the caller still gets the result; the keys in the message
    // identify the run.
    EXPECT_EQ(result.fault, "") << "keys: " << keys;
    return result;
}

sim::SimResult RunReader(const std::string& text, const std::string& keys, sim::Adapter adapter,
                         const std::vector<std::string>& params) {
    return RunBlock(blockfile::Build(text), keys, adapter, params);
}

std::string MessageRow(const std::string& text, const std::string& keys) {
    sim::SimConfig config = Config(blockfile::Build(text), keys, sim::Adapter::Vga, {});
    // Makes the output hold the screens of the whole run, each under a marker line, so one that is
    // overwritten later can still be read.
    config.every = true;
    const std::string output = sim::Run(config).output;
    size_t at = output.find("--- delay 2000\n");
    if (at == std::string::npos) return "";
    // The first pass skips the marker line and the other 24 skip rows 1 to 24, which leaves the
    // position at the start of row 25.
    for (int line = 0; line < 25; ++line) at = output.find('\n', at) + 1;
    return output.substr(at, output.find('\n', at) - at);
}

// Cuts blanks on the right only, so indentation still counts; a blank row gives an empty string.
std::string Trimmed(const sim::SimResult& result, int row) {
    std::string text = result.RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Cells(const sim::SimResult& result, int row, int first, int count) {
    // Column 7 is offset 6 in the string, hence the subtraction; first must be at least 1.
    return result.RowText(row).substr(static_cast<size_t>(first - 1), static_cast<size_t>(count));
}

// Checks columns first to first + count - 1 and stops at the first cell that differs.
bool AttrSpan(const sim::SimResult& result, int row, int first, int count, uint8_t attr) {
    for (int column = first; column < first + count; ++column) {
        if (result.AttrAt(column, row) != attr) return false;
    }
    return true;
}

bool HasEvent(const sim::SimResult& result, const std::string& event) { return CountEvents(result, event) > 0; }

int CountEvents(const sim::SimResult& result, const std::string& event) {
    // Compares whole strings, so an event must be given with its full text, such as "delay 2000".
    return static_cast<int>(std::count(result.events.begin(), result.events.end(), event));
}

const char* AdapterName(sim::Adapter adapter) {
    switch (adapter) {
        case sim::Adapter::Mda: return "mda";
        case sim::Adapter::Cga: return "cga";
        case sim::Adapter::Ega: return "ega";
        case sim::Adapter::Vga: return "vga";
    }
    // Reached only for a value outside the four adapters. With no default in the switch, a
    // compiler can warn when an enumerator is added but not named here.
    return "?";
}

}  // namespace reader
