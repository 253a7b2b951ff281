// The watched waits on slow outputs, and the record of printer commands and
// the export under way that a fatal signal must end.
#include "platform/term/output_wait.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace term {
namespace {

// How often a wait for a command's end looks again; how long the reader
// waits for a command to end after its job (then it runs on by itself); how
// long a signal gives a command to end before it is killed.
constexpr int kReapPollMs = 20;
constexpr int kCommandWaitMs = 500;
constexpr int kEndGraceMs = 500;

// Written by the program, read by a signal handler: plain values only.
volatile pid_t commands[kMaxCommands] = {};
volatile int exportFd = -1;
char exportPath[4096];

// Waits until fd is ready for events or, with a watch, a key comes: false
// when an Esc waits.
bool WaitFor(int fd, short events, int timeoutMs, const KeyWatch& watch) {
    for (;;) {
        pollfd fds[3] = {{fd, events, 0}, {watch.inputFd, POLLIN, 0}, {watch.wakeFd, POLLIN, 0}};
        nfds_t count = watch.escWaiting ? 3 : 1;
        int n = poll(fds, count, timeoutMs);
        if (n < 0 && errno != EINTR) return true;  // the next write or wait will tell
        if (n > 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) return false;  // the terminal went away
        if (watch.escWaiting && watch.escWaiting()) return false;
        if (n == 0 || (n > 0 && fds[0].revents)) return true;
    }
}

void SleepMs(int ms) {
    timespec left{0, static_cast<long>(ms) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

WriteEnd WriteWatched(int fd, const uint8_t* bytes, uint16_t count, uint16_t& written, const KeyWatch& watch) {
    while (written < count) {
        ssize_t n = write(fd, bytes + written, count - written);
        if (n > 0) {
            written = static_cast<uint16_t>(written + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, -1, watch)) return WriteEnd::Cancelled;
            continue;
        }
        if (n < 0 && errno == ENOSPC) return WriteEnd::Full;
        return n == 0 ? WriteEnd::Full : WriteEnd::Failed;
    }
    return WriteEnd::Done;
}

bool WaitForCommand(pid_t child, const KeyWatch& watch) {
    bool ended = false;
    for (int waited = 0; !ended; waited += kReapPollMs) {
        pid_t done = waitpid(child, nullptr, watch.escWaiting ? WNOHANG : 0);
        if (done < 0 && errno == EINTR) continue;
        ended = done != 0;  // ended, or reaped already (ECHILD)
        if (ended || waited >= kCommandWaitMs) break;
        if (!WaitFor(-1, 0, kReapPollMs, watch)) {
            watch.dropKeys();
            break;
        }
    }
    if (ended) {
        for (volatile pid_t& c : commands)
            if (c == child) c = 0;
    }
    return ended;
}

bool NoteCommand(pid_t child) {
    for (volatile pid_t& c : commands) {
        if (c == 0) {
            c = child;
            return true;
        }
    }
    return false;
}

void ReapCommands() {
    for (volatile pid_t& c : commands)
        if (c > 0 && waitpid(c, nullptr, WNOHANG) == c) c = 0;
}

void NoteExport(int fd, const char* path) {
    size_t n = std::strlen(path);
    if (n >= sizeof exportPath) return;  // no such name can be created anyway
    exportFd = -1;
    std::memcpy(exportPath, path, n + 1);
    exportFd = fd;
}

void ForgetExport(int fd) {
    if (exportFd == fd) exportFd = -1;
}

void EndOutputsFromSignal() {
    if (exportFd >= 0) unlink(exportPath);
    exportFd = -1;
    bool running = false;
    for (volatile pid_t& c : commands) {
        if (c > 0) {
            kill(c, SIGTERM);
            running = true;
        }
    }
    for (int waited = 0; running && waited < kEndGraceMs; waited += kReapPollMs) {
        running = false;
        for (volatile pid_t& c : commands) {
            if (c > 0 && waitpid(c, nullptr, WNOHANG) == c) c = 0;
            running = running || c > 0;
        }
        if (running) SleepMs(kReapPollMs);
    }
    for (volatile pid_t& c : commands) {
        if (c > 0) {
            kill(c, SIGKILL);
            waitpid(c, nullptr, 0);
            c = 0;
        }
    }
}

}  // namespace term
