// The terminal session of the reader: its set-up on the alternate screen,
// the one state record of the platform, waiting for input, and putting the
// terminal back as it was on every way out.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/hosted/display.h"
#include "platform/term/adapter.h"
#include "platform/term/files.h"
#include "platform/term/keys.h"
#include "platform/term/output_wait.h"
#include "platform/term/screen.h"

namespace term {

struct Terminal {
    hosted::TextDisplay display;
    Presenter presenter;
    KeyReader keyReader;
    std::unique_ptr<FileTable> files;
    std::deque<uint8_t> keys;  // PC key bytes read from the terminal, not yet taken
    std::deque<uint16_t> clicks;  // the page cell of each click among them, in order
    uint16_t pressedCell = 0;     // where the left button went down, 0: not down on the page
    uint16_t pointerCell = 0;     // the cell of the key WaitKey gave last
    int argc = 0;
    char** argv = nullptr;
    bool running = false;          // the terminal is set up
    bool alternateScreen = true;   // else the end blanks the screen the reader drew on
    bool sizeAsked = false;        // the terminal was asked for 80x25; the end asks for its size again
    int startRows = 0, startColumns = 0;
    unsigned idleKeyTests = 0;  // key tests in a row with nothing else done
};

Terminal& TheTerminal();

// What the terminal database says of the terminal, read before it is set up.
struct TerminalTraits {
    int colours = -1;  // negative: none
};

// False with a one-line reason when the reader cannot run on this terminal:
// no terminal, one the database does not know, or one that cannot move its cursor.
bool ProbeTerminal(TerminalTraits& traits, const char*& error);
// Sets up the terminal (raw keys, the alternate screen, no cursor) and the
// signal handling; false with a one-line reason.
bool StartTerminal(Terminal& t, const char*& error);
// Leaves the alternate screen (or, without one, blanks the screen with the
// cursor at the top left), asks for the size the terminal had, and restores
// the terminal's modes.
void StopTerminal(Terminal& t);

// Presents the page, then waits for input, a signal or timeoutMs (-1: none).
void WaitForInput(Terminal& t, int timeoutMs);
// Reads what has arrived into t.keys without waiting; Ctrl-C (or SIGINT) runs
// the break handling.
void GatherKeys(Terminal& t);
// Brings the terminal up to the page; the first time the page does not fit
// (80x24 at least), asks the terminal for 80x25.
void Present(Terminal& t);

// The keyboard as the output waits watch it (once the terminal is started).
KeyWatch TerminalKeyWatch();

}  // namespace term
