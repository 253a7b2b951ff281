// Runs the reader on the simulated PC over a small document made in the test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/block_file.h"
#include "platform/sim/sim.h"

namespace reader {

// "Line 1\rLine 2\r...Line n\r" behind an optional header line (without its CR).
std::string NumberedLines(int count, const std::string& header = "");
// count lines "Line k" with some of them replaced: {line number, text}.
std::string Doc(int count, const std::map<int, std::string>& lines);

// Fails the current test when the keys do not parse or the simulator faults.
sim::SimResult RunReader(const std::string& text, const std::string& keys, sim::Adapter adapter = sim::Adapter::Vga,
                         const std::vector<std::string>& params = {});
sim::SimResult RunBlock(const std::vector<uint8_t>& block, const std::string& keys,
                        sim::Adapter adapter = sim::Adapter::Vga, const std::vector<std::string>& params = {});
// Row 25 (as docsim prints it) of the screen at the first two-second
// message; empty when no message was shown.
std::string MessageRow(const std::string& text, const std::string& keys);

// Row text without trailing blanks.
std::string Trimmed(const sim::SimResult& result, int row);
// columns first .. first + count - 1 of a row.
std::string Cells(const sim::SimResult& result, int row, int first, int count);
// Whether every cell of a row span carries the attribute.
bool AttrSpan(const sim::SimResult& result, int row, int first, int count, uint8_t attr);
bool HasEvent(const sim::SimResult& result, const std::string& event);
int CountEvents(const sim::SimResult& result, const std::string& event);

constexpr sim::Adapter kAllAdapters[] = {sim::Adapter::Mda, sim::Adapter::Cga, sim::Adapter::Ega,
                                         sim::Adapter::Vga};
const char* AdapterName(sim::Adapter adapter);

}  // namespace reader
