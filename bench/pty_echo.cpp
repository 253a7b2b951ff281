// The least a full-screen program can do for a key: read it from its
// terminal in raw mode and answer in one write. The key is the size of the
// answer in decimal, so that each round trip writes what the reader wrote
// for the key it stands beside; bench/terminal-bytes takes it as the
// latency floor. q ends it.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main() {
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        cfmakeraw(&modes);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    if (write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    std::string reply;
    char key[64];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, key, sizeof key - 1);
        if (n <= 0 || key[0] == 'q') return 0;
        key[n] = '\0';
        reply.assign(std::strtoul(key, nullptr, 10), 'x');
        size_t sent = 0;
        while (sent < reply.size()) {
            ssize_t w = write(STDOUT_FILENO, reply.data() + sent, reply.size() - sent);
            if (w <= 0) return 1;
            sent += static_cast<size_t>(w);
        }
    }
}
