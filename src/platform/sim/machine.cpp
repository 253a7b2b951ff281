// One run of the simulated PC: machine reset, the jump into the reader and
// back out, the recorded output, and the command line and block it is given.
#include "platform/sim/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "host/block_file.h"
#include "host/cp437.h"
#include "platform/platform.h"

namespace sim {

namespace {

// The state outlives a run, but its config and result pointers refer to Run's argument and local,
// so they hold good only until Run returns.
Machine gMachine;

// The static buffer is overwritten by the next call, so the text must be used at once; 7 gives
// "07".
const char* HexByte(uint8_t value) {
    static char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

void Finish(Machine& m, SimResult& result) {
    const hosted::Screen& screen = m.display.screen;
    std::copy(screen.cells, screen.cells + kPageBytes, result.page);
    result.cursorStart = screen.cursorStart;
    result.cursorEnd = screen.cursorEnd;
    result.cursorVisible = screen.cursorStart <= screen.cursorEnd;
    result.cursorColumn = screen.cursorColumn;
    result.cursorRow = screen.cursorRow;
    result.videoMode = m.display.Mode();
    result.clockMs = m.clockMs;
    result.operations = m.operations;
    result.output += "--- end\n";
    result.output += FormatScreen(screen.cells, m.config->attrs);
    // A fault outranks a program end, and whatever is neither prints as waiting.
    if (!result.fault.empty())
        result.output += "fault: " + result.fault + "\n";
    else if (result.ended)
        result.output += "exit " + std::to_string(result.exitCode) + "\n";
    else
        result.output += "waiting\n";
    ResetFiles(m);
    // fclose writes out what is still buffered, so a full disk may show only here; a reason noted
    // earlier is kept.
    if (m.lpt1File && std::fclose(m.lpt1File) != 0 && result.lpt1FileError.empty())
        result.lpt1FileError = std::strerror(errno);
    m.lpt1File = nullptr;
}

}  // namespace

Machine& TheMachine() { return gMachine; }

std::string FormatScreen(const uint8_t* page, bool attrs) {
    std::string out;
    for (int row = 0; row < kPageRows; ++row) {
        for (int col = 0; col < kPageColumns; ++col) out += cp437::Utf8(page[row * kRowBytes + col * kCellBytes]);
        out += '\n';
    }
    if (!attrs) return out;
    for (int row = 0; row < kPageRows; ++row) {
        for (int col = 0; col < kPageColumns; ++col) {
            if (col) out += ' ';
            out += HexByte(page[row * kRowBytes + col * kCellBytes + 1]);
        }
        out += '\n';
    }
    return out;
}

std::string SimResult::RowText(int row) const {
    std::string text;
    // CharAt counts from 1, so row 1, column 1 is page[0]; the bytes stay raw, not UTF-8.
    for (int col = 1; col <= kPageColumns; ++col) text += static_cast<char>(CharAt(col, row));
    return text;
}

// Clears the key-test flag, which is why PollKey reads it before calling here.
void Touch() {
    Machine& m = gMachine;
    m.lastOpWasKeyTest = false;
    // Counts first, then compares: a limit of 3 lets three operations pass and faults on the
    // fourth.
    if (++m.operations > m.config->runLimit && m.config->runLimit != 0)
        Fault("%llu platform operations in one run", static_cast<unsigned long long>(m.config->runLimit));
    // Zero is no exemption here, unlike runLimit; ShowWaitScreen sets this count back.
    if (++m.opsSinceWait > m.config->opLimit)
        Fault("%llu platform operations without waiting for a key or a delay",
              static_cast<unsigned long long>(m.config->opLimit));
}

void RecordEvent(const std::string& line) {
    gMachine.result->events.push_back(line);
    if (gMachine.config->log) gMachine.result->output += line + "\n";
}

void ShowWaitScreen(const char* heading, bool key) {
    Machine& m = gMachine;
    m.opsSinceWait = 0;
    // The check runs even when no screen is printed, and before the next key is typed, so nextKey
    // is still that key's index.
    if (m.config->onWait) m.config->onWait({m.display.screen.cells, key, true, m.lastStore, m.nextKey, m.operations});
    if (!m.config->every) return;
    m.result->output += heading;
    m.result->output += '\n';
    m.result->output += FormatScreen(m.display.screen.cells, m.config->attrs);
}

// Leaves opsSinceWait alone: taking typed-ahead keys does not count as waiting.
void ShowKeyTaken() {
    const Machine& m = gMachine;
    if (m.config->onWait) m.config->onWait({m.display.screen.cells, true, false, m.lastStore, m.nextKey, m.operations});
}

void Fault(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Copied into the result before the jump abandons this stack frame; text over 255 characters
    // is cut.
    gMachine.result->fault = text;
    LeaveRun();
}

// Needs the jump point that Run sets just before StartReader, and works only while that call is
// active.
void LeaveRun() { std::longjmp(gMachine.leave, 1); }

SimResult Run(const SimConfig& config) {
    SimResult result;
    Machine& m = gMachine;
    // Must come before the reset, which would overwrite the file pointers of anything still open.
    ResetFiles(m);
    m = Machine();
    m.config = &config;
    m.result = &result;
    // A whole block of its form: a shorter one padded with blanks.
    m.block = config.block;
    blockfile::MakeWhole(m.block);
    m.diskBytesLeft = config.fullAfter;
    m.display.Reset(config.adapter);
    // Reads the script through m.config, so that pointer must be set by now.
    StartKeyboard(m);
    if (!config.lpt1Path.empty()) {
        m.lpt1File = std::fopen(config.lpt1Path.c_str(), "wb");
        if (!m.lpt1File) result.fault = "cannot write the LPT1 file " + config.lpt1Path;
    }
    // Everything the reader changes lives in the machine, so nothing here
    // needs to survive the jump back but the result it points at.
    if (result.fault.empty()) {
        // setjmp gives 0 at first and 1 after LeaveRun, so a jump back skips the reader and falls
        // through to Finish.
        if (setjmp(m.leave) == 0) StartReader();
    }
    Finish(m, result);
    return result;
}

}  // namespace sim

// ---- Command line, document block and program end -------------------------

uint8_t ParamCount() {
    sim::Touch();
    size_t count = sim::TheMachine().config->params.size();
    // Clamped so the count fits a byte: 300 parameters report as 255, where a bare cast would give
    // 44.
    return static_cast<uint8_t>(count > 255 ? 255 : count);
}

// Index counts from 1; 0 or one past the last returns 0 and leaves out untouched. The caller
// provides room for up to 255 bytes, and no terminator is written.
uint8_t ParamText(uint8_t index, uint8_t* out) {
    sim::Touch();
    const auto& params = sim::TheMachine().config->params;
    if (index < 1 || index > params.size()) return 0;
    const std::string& text = params[index - 1];
    size_t length = text.size() > 255 ? 255 : text.size();
    std::copy(text.begin(), text.begin() + length, out);
    return static_cast<uint8_t>(length);
}

// Points into the machine's own storage, which the next Run replaces; the call is not counted as
// an operation.
const uint8_t* DocumentBlockBytes() { return sim::TheMachine().block.data(); }

void EndProgram(uint8_t exitCode) {
    sim::Machine& m = sim::TheMachine();
    // Set before the jump, since Finish picks the exit line from it.
    m.result->ended = true;
    m.result->exitCode = exitCode;
    sim::LeaveRun();
}
