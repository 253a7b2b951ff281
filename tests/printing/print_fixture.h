// Documents, key scripts and expected printer streams for the printing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/block_file.h"
#include "platform/sim/sim.h"
#include "support/files.h"

namespace printing_test {

// "Line first" .. "Line last", each ending with a CR.
inline std::string Body(int first, int last) {
    std::string body;
    for (int k = first; k <= last; ++k) body += "Line " + std::to_string(k) + "\r";
    return body;
}

// A document whose header byte is p (printer only) or f (printer or file).
inline std::string Doc(char header, int lines) { return std::string(1, header) + "Title\r" + Body(1, lines); }

// What the printer receives for "Line first" .. "Line last".
inline std::string Printed(int first, int last) {
    std::string out;
    for (int k = first; k <= last; ++k) out += "Line " + std::to_string(k) + "\r\n";
    return out;
}

inline std::string LineEnds(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "\r\n";
    return out;
}

// The page-length command that opens every printer job.
inline std::string SetPageLength(int length) { return std::string("\x1B" "C") + static_cast<char>(length); }

// The page-number line and five empty lines.
inline std::string Header(int page) {
    std::string digits = std::to_string(page);
    return std::string(73 - digits.size(), ' ') + digits + "." + LineEnds(6);
}

using support::TempDir;

inline sim::SimConfig Config(const std::string& text, const std::string& keys) {
    sim::SimConfig config;
    config.block = blockfile::Build(text);
    std::string error;
    EXPECT_TRUE(sim::ParseKeys(keys, config.keys, error)) << keys << ": " << error;
    return config;
}

// Runs the reader; the run must end waiting for a key, without a fault.
inline sim::SimResult RunReader(const sim::SimConfig& config) {
    sim::SimResult result = sim::Run(config);
    EXPECT_EQ(result.fault, "");
    EXPECT_TRUE(result.waiting);
    return result;
}

inline sim::SimResult RunReader(const std::string& text, const std::string& keys) { return RunReader(Config(text, keys)); }

// Row `row` (text) of the first screen that docsim's output heads with
// `heading`; empty when there is none. Needs SimConfig::every.
inline std::string ScreenRow(const std::string& output, const std::string& heading, int row) {
    size_t at = output.find(heading + "\n");
    if (at == std::string::npos) return "";
    at += heading.size() + 1;
    for (int r = 1; r < row; ++r) at = output.find('\n', at) + 1;
    return output.substr(at, output.find('\n', at) - at);
}

inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The bell rang right before a message was shown.
inline bool BellThenMessage(const sim::SimResult& result) {
    for (size_t i = 0; i + 1 < result.events.size(); ++i) {
        if (result.events[i] == "bell" && result.events[i + 1] == "delay 2000") return true;
    }
    return false;
}

// The key-help row the viewer shows once a job is over (from column 8 on).
inline bool ShowsStatusRow(const sim::SimResult& result) {
    return result.RowText(25).substr(8, 9) == "<P>rint, " && result.RowText(25).substr(17, 18) == "<F>ind, <R>epeat, ";
}

}  // namespace printing_test
