// The simulated PC's one machine-state record and the few helpers every sim
// source uses to count operations, record events and leave a run.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/hosted/display.h"
#include "platform/sim/sim.h"

namespace sim {

constexpr uint8_t kStartupAttribute = 0x07;
constexpr uint16_t kFirstHandle = 5;  // 0-4 are DOS's own standard handles
constexpr int kHandleCount = 8;       // open files at once; one more fails with 4

// One open file of the simulated DOS.
struct SimHandle {
    bool open = false;
    bool printer = false;           // LPT1: every write goes to the printer
    std::FILE* disk = nullptr;      // a disk file opened for writing
    std::string name, path;         // its DOS name and host path
    size_t printed = 0;             // LPT1: the bytes it had taken when opened
    bool shortWrite = false;        // a write to it fell short
};

struct Machine {
    const SimConfig* config = nullptr;
    SimResult* result = nullptr;
    std::jmp_buf leave;

    // The adapter: page, cursor, mode, blink, BIOS and status port.
    hosted::TextDisplay display;

    // Keyboard: the next script key to type, and the keys the program can
    // take (scan code high, character low; character 0 for an extended key).
    size_t nextKey = 0;
    std::deque<uint16_t> keyBuffer;
    std::deque<uint16_t> keyCells;  // beside each key: a click's cell, else 0
    uint16_t pointerCell = 0;       // the cell of the key WaitKey gave last
    bool breakPending = false;      // a typed-ahead Ctrl-Break
    bool lastOpWasKeyTest = false;  // a second test in a row is a polling wait

    // The interrupt flag and the CGA's store checking.
    bool interruptsOff = false;
    uint8_t lastStatus = 0;          // since the previous cell store:
    bool statusReadSinceStore = false;
    bool sawDisplayPhase = false;    //   a read with bit 0 clear
    bool readWithInterruptsOn = false;

    uint64_t clockMs = 0;
    uint64_t opsSinceWait = 0;
    uint64_t operations = 0;
    int lastStore = -1;             // page offset of the latest cell store

    // Open files and the printer port.
    SimHandle handles[kHandleCount];
    long long diskBytesLeft = -1;   // -1: no limit
    std::FILE* lpt1File = nullptr;

    std::vector<uint8_t> block;     // the document block, whole (blockfile::MakeWhole)
};

Machine& TheMachine();

// Counts one platform operation; a program that never waits is stopped.
void Touch();
// Records an event line (and prints it with --log).
void RecordEvent(const std::string& line);
// A wait for a key or a delay: prints the screen with its heading when
// --every asks for it and runs the configured wait check.
void ShowWaitScreen(const char* heading, bool key);
// A typed-ahead key taken without a wait: runs the configured wait check.
void ShowKeyTaken();
// Ends the run: fault text (printf-style), or the program's own end.
[[noreturn]] void Fault(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void LeaveRun();

// A typed-ahead first key is pending from the start.
void StartKeyboard(Machine& m);
// Closes what the program left open.
void ResetFiles(Machine& m);

}  // namespace sim
