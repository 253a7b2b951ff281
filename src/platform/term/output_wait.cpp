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

// How often a wait for a command's end looks again; how long a signal gives
// a command to end before it is killed.
constexpr int kReapPollMs = 20;
constexpr int kEndGraceMs = 500;

// A printer command started and not reaped yet, or ended with its status
// while someone still waits for it. Shared with the SIGCHLD handler, which
// reaps: the program changes a slot only with that signal held.
struct Command {
    volatile pid_t pid;
    volatile int status;
    volatile sig_atomic_t ended;
    volatile sig_atomic_t awaited;
};
Command commands[kMaxCommands] = {};
volatile int exportFd = -1;
char exportPath[4096];

// SIGCHLD held for the life of the object.
class ChildSignalHeld {
public:
    ChildSignalHeld() {
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        sigprocmask(SIG_BLOCK, &child, &before_);
    }
    ~ChildSignalHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

Command* Slot(pid_t child) {
    for (Command& c : commands)
        if (c.pid == child) return &c;
    return nullptr;
}

// The command's status, once it has ended; its slot is then free.
bool TakeStatus(pid_t child, int& status) {
    ChildSignalHeld held;
    ReapCommands();
    Command* c = Slot(child);
    if (!c) {  // not a command of ours (any more): nothing to wait for
        status = 0;
        return true;
    }
    if (!c->ended) return false;
    status = c->status;
    c->pid = 0;
    return true;
}

// Nobody waits for the command any more: it is reaped, and forgotten, alone.
void Abandon(pid_t child) {
    ChildSignalHeld held;
    if (Command* c = Slot(child)) {
        c->awaited = 0;
        if (c->ended) c->pid = 0;
    }
}

// Waits until fd is ready for events or, with a watch, a key comes: false
// when an Esc waits, also one taken in before the wait.
bool WaitFor(int fd, short events, int timeoutMs, const KeyWatch& watch) {
    if (watch.escWaiting && watch.escWaiting()) return false;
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

bool WaitForCommand(pid_t child, const KeyWatch& watch, int limitMs, int& status) {
    for (int waited = 0;; waited += kReapPollMs) {
        if (TakeStatus(child, status)) return true;
        if (limitMs >= 0 && waited >= limitMs) break;
        if (!watch.escWaiting) {
            SleepMs(kReapPollMs);
        } else if (!WaitFor(-1, 0, kReapPollMs, watch)) {
            watch.dropKeys();
            break;
        }
    }
    Abandon(child);
    return false;
}

bool NoteCommand(pid_t child) {
    ChildSignalHeld held;
    for (Command& c : commands) {
        if (c.pid == 0) {
            c.status = 0;
            c.ended = 0;
            c.awaited = 1;
            c.pid = child;
            return true;
        }
    }
    return false;
}

void ReapCommands() {
    for (Command& c : commands) {
        int status = 0;
        if (c.pid > 0 && !c.ended && waitpid(c.pid, &status, WNOHANG) == c.pid) {
            c.status = status;
            c.ended = 1;
            if (!c.awaited) c.pid = 0;
        }
    }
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
    // Each command leads a process group of its own: what its shell started goes too.
    bool running = false;
    for (Command& c : commands) {
        if (c.pid > 0 && !c.ended) {
            kill(-c.pid, SIGTERM);
            running = true;
        }
    }
    for (int waited = 0; running && waited < kEndGraceMs; waited += kReapPollMs) {
        ReapCommands();
        running = false;
        for (Command& c : commands) running = running || (c.pid > 0 && !c.ended);
        if (running) SleepMs(kReapPollMs);
    }
    for (Command& c : commands) {
        if (c.pid > 0) kill(-c.pid, SIGKILL);
        if (c.pid > 0 && !c.ended) waitpid(c.pid, nullptr, 0);
        c.pid = 0;
    }
}

}  // namespace term
