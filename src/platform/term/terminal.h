// The terminal session of the reader: curses set-up on the alternate screen,
// the one state record of the platform, waiting for input, and putting the
// terminal back as it was on every way out.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/term/adapter.h"
#include "platform/term/files.h"
#include "platform/term/page.h"
#include "platform/term/screen.h"

namespace term {

struct Terminal {
    VideoState video;
    TextPage page;
    Presenter presenter;
    std::unique_ptr<FileTable> files;
    std::deque<uint8_t> keys;  // PC key bytes read from the terminal, not yet taken
    int argc = 0;
    char** argv = nullptr;
    bool running = false;      // curses is up
    unsigned idleKeyTests = 0;  // key tests in a row with nothing else done
};

Terminal& TheTerminal();

// Sets up curses and the signal handling; false with a one-line reason.
bool StartTerminal(Terminal& t, const char*& error);
// Leaves the alternate screen and restores the terminal's modes.
void StopTerminal(Terminal& t);

// Presents the page, then waits for input, a signal or timeoutMs (-1: none).
void WaitForInput(Terminal& t, int timeoutMs);
// Reads what has arrived into t.keys without waiting; Ctrl-C (or SIGINT) runs
// the break handling.
void GatherKeys(Terminal& t);
void Present(Terminal& t);

}  // namespace term
