// A helper for the live key check: reads keys the way the reader does and
// appends each PC code to a file, one line a key, until a plain q.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "platform/term/keys.h"
#include "platform/term/terminfo.h"

// Puts the terminal in raw mode, starts the key reader on it and writes out what each Take returns
// until a plain q; then it leaves the screen, restores the saved modes and closes the file.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_echo FILE\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    FILE* out = std::fopen(argv[1], "w");
    terminfo::Capabilities capabilities;
    termios saved, raw;
    if (!out || !terminfo::Describe(STDOUT_FILENO, capabilities) || tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    term::KeyReader reader;
    reader.Start(STDIN_FILENO);
    // Printed only after raw mode is set and the reader has started, so whoever waits for this
    // word can type at once.
    std::printf("%s%sready", capabilities.enterScreen.c_str(), capabilities.clearScreen.c_str());
    std::fflush(stdout);
    for (;;) {
        term::PcKey key;
        term::MouseReport mouse;
        term::KeyEvent event = reader.Take(key, mouse);
        if (event == term::KeyEvent::None) {
            pollfd in = {STDIN_FILENO, POLLIN, 0};
            poll(&in, 1, -1);
            continue;
        }
        // Code 113 is both q and, as an extended key, Alt-F10, so the extended flag must be tested
        // too.
        if (event == term::KeyEvent::Key && !key.extended && key.code == 'q') break;
        if (event == term::KeyEvent::Break) std::fprintf(out, "break\n");
        else if (event == term::KeyEvent::Key) std::fprintf(out, "%s%d\n", key.extended ? "0:" : "", key.code);
        // Lets another process see each key while this one still runs.
        std::fflush(out);
    }
    std::printf("%s", capabilities.leaveScreen.c_str());
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fclose(out);
    return 0;
}
