// A helper for the live key check: reads keys the way the reader does and
// appends each PC code to a file, one line a key, until a plain q.
#include <curses.h>

#include <clocale>
#include <cstdio>

#include "platform/term/keys.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_echo FILE\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    FILE* out = std::fopen(argv[1], "w");
    if (!out || !newterm(nullptr, stdout, stdin)) return 1;
    term::KeyReader reader;
    reader.Start();
    mvaddstr(0, 0, "ready");
    refresh();
    for (;;) {
        term::PcKey key;
        term::MouseReport mouse;
        term::KeyEvent event = reader.Take(stdscr, key, mouse);
        if (event == term::KeyEvent::None) {
            napms(5);
            continue;
        }
        if (event == term::KeyEvent::Key && !key.extended && key.code == 'q') break;
        if (event == term::KeyEvent::Break) std::fprintf(out, "break\n");
        else if (event == term::KeyEvent::Key) std::fprintf(out, "%s%d\n", key.extended ? "0:" : "", key.code);
        std::fflush(out);
    }
    endwin();
    std::fclose(out);
    return 0;
}
