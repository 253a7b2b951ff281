// What the terminal database says of a terminal before curses starts; apart
// from the rest of the port because the database's header claims the name
// the port's namespace uses.
#pragma once

namespace terminfo {

struct Description {
    int colours = -1;          // negative: none
    bool movesCursor = false;  // has cursor addressing
};

// False when the database does not know the terminal that TERM names.
bool Describe(int fd, Description& description);

}  // namespace terminfo
