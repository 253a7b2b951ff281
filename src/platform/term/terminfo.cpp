// The terminal database read once, and let go, before curses starts.
#include "platform/term/terminfo.h"

#include <curses.h>
#include <term.h>

namespace terminfo {

bool Describe(int fd, Description& description) {
    int status = 0;
    if (setupterm(nullptr, fd, &status) != OK) return false;
    const char* cup = tigetstr(const_cast<char*>("cup"));
    description.movesCursor = cup && cup != reinterpret_cast<const char*>(-1);
    description.colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return true;
}

}  // namespace terminfo
