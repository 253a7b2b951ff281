// The least a full-screen program can do for a key: read it from its
// terminal in raw mode and write a reply of a given size in one write.
// bench/terminal-bytes takes its round trip as the latency floor.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        static const char kUsage[] = "usage: pty_echo REPLY_BYTES\n";
        ssize_t ignored = write(STDERR_FILENO, kUsage, sizeof kUsage - 1);
        (void)ignored;
        return 2;
    }
    const std::string reply(static_cast<size_t>(std::strtoul(argv[1], nullptr, 10)), 'x');
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        cfmakeraw(&modes);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    if (write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    char key[64];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, key, sizeof key);
        if (n <= 0 || key[0] == 'q') return 0;
        size_t sent = 0;
        while (sent < reply.size()) {
            ssize_t w = write(STDOUT_FILENO, reply.data() + sent, reply.size() - sent);
            if (w <= 0) return 1;
            sent += static_cast<size_t>(w);
        }
    }
}
