// Curses set-up and tear-down, the signals that end, break or suspend the
// program, the wait for input, and the keyboard as the output waits see it.
#include "platform/term/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/term/output_wait.h"
#include "platform/term/terminfo.h"

namespace term {
namespace {

constexpr char kAlternateScrollOn[] = "\033[?1007h";
constexpr char kAlternateScrollOff[] = "\033[?1007l";
constexpr char kResizeRequest[] = "\033[8;25;80t";

// Filled at start-up so a signal handler can restore the terminal with
// write() and tcsetattr() alone.
struct termios savedModes;
bool haveSavedModes = false;
char restoreBytes[256];
size_t restoreLength = 0;
char sizeBytes[32];  // asks for the size the terminal had, once it was asked for 80x25
volatile size_t sizeLength = 0;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t breakRequested = 0;
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continued = 0;
bool suspendIgnored = false;  // started with SIGTSTP ignored: Ctrl-Z does nothing, as job control was refused
// Where keys come from: the standard input, or the terminal itself when the
// standard input is not one (a pipe, a file).
int keyboardFd = STDIN_FILENO;
FILE* keyboardFile = stdin;

// A string capability of the terminal, empty when it has none, without its
// padding ($<5>): bytes written straight to the terminal must not carry it.
std::string Capability(const char* name) {
    const char* text = tigetstr(const_cast<char*>(name));
    std::string bytes;
    if (!text || text == reinterpret_cast<const char*>(-1)) return bytes;
    for (const char* p = text; *p; ++p) {
        bool padding = p[0] == '$' && p[1] == '<' && ((p[2] >= '0' && p[2] <= '9') || p[2] == '.');
        const char* close = padding ? std::strchr(p, '>') : nullptr;
        if (close) p = close;
        else bytes += *p;
    }
    return bytes;
}

void AppendRestore(const std::string& text) {
    size_t n = text.size();
    if (restoreLength + n >= sizeof restoreBytes) return;
    std::memcpy(restoreBytes + restoreLength, text.data(), n);
    restoreLength += n;
}

void PrepareRestore(const Terminal& t) {
    restoreLength = 0;
    AppendRestore(Capability("sgr0"));
    AppendRestore(Capability("cnorm"));
    AppendRestore(t.alternateScreen ? Capability("rmcup") : Capability("clear"));
    AppendRestore(kAlternateScrollOff);
}

void WriteToTerminal(const char* text) {
    ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

void RestoreFromSignal() {
    if (restoreLength) {
        ssize_t ignored = write(STDOUT_FILENO, restoreBytes, restoreLength);
        (void)ignored;
    }
    if (sizeLength) {
        ssize_t ignored = write(STDOUT_FILENO, sizeBytes, sizeLength);
        (void)ignored;
    }
    if (haveSavedModes) tcsetattr(keyboardFd, TCSADRAIN, &savedModes);
}

void OnEndingSignal(int sig) {
    RestoreFromSignal();
    EndOutputsFromSignal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void WakeWaiter() {
    if (wakePipe[1] >= 0) {
        ssize_t ignored = write(wakePipe[1], "w", 1);
        (void)ignored;
    }
}

void OnInterrupt(int) {
    breakRequested = 1;
    WakeWaiter();
}

void OnSuspend(int) {
    suspendRequested = 1;
    WakeWaiter();
}

// Stopped and continued by someone else: the screen may have been drawn over.
void OnContinue(int) {
    continued = 1;
    WakeWaiter();
}

// A printer command that ends after its job was left to it is reaped at once.
void OnChildEnded(int) {
    int savedErrno = errno;
    ReapCommands();
    errno = savedErrno;
}

// Calls that sig interrupts go on afterwards; previous, when given, gets the
// handling it replaces.
void CatchRestarting(int sig, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, previous);
}

void CatchSuspend() { CatchRestarting(SIGTSTP, OnSuspend); }

// curses' own resize handler, which makes the next key read report the new size.
struct sigaction cursesResize;

// A resize between the last key read and the wait would otherwise go unseen
// until the next key arrives.
void OnResize(int sig) {
    int savedErrno = errno;
    if (cursesResize.sa_handler != SIG_DFL && cursesResize.sa_handler != SIG_IGN) cursesResize.sa_handler(sig);
    WakeWaiter();
    errno = savedErrno;
}

void ChainResizeSignal() {
    CatchRestarting(SIGWINCH, OnResize, &cursesResize);
    // A handler that takes the signal's details cannot be called from here: it stays.
    if (cursesResize.sa_flags & SA_SIGINFO) sigaction(SIGWINCH, &cursesResize, nullptr);
}

void InstallSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndingSignal;
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    CatchRestarting(SIGCONT, OnContinue);
    CatchRestarting(SIGCHLD, OnChildEnded);
    struct sigaction inherited {};
    sigaction(SIGTSTP, nullptr, &inherited);
    suspendIgnored = inherited.sa_handler == SIG_IGN;
    if (!suspendIgnored) CatchSuspend();  // before curses starts, so that curses leaves Ctrl-Z to the reader
    signal(SIGPIPE, SIG_IGN);  // a printer command that quits gives a write error instead
}

// The terminal went away: nothing to restore on it, nothing to wait for.
[[noreturn]] void TerminalClosed() {
    RestoreFromSignal();
    EndOutputsFromSignal();
    _exit(1);
}

void DrainWakePipe() {
    char buffer[16];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

// The terminal as the shell had it, but for the screen: curses' modes off,
// the alternate-scroll mode off, the size it had.
void LeaveTerminal(Terminal& t) {
    restoreLength = 0;  // a signal from now on finds the terminal restored
    sizeLength = 0;
    endwin();
    WriteToTerminal(kAlternateScrollOff);
    if (t.sizeAsked) {
        char request[32];
        std::snprintf(request, sizeof request, "\033[8;%d;%dt", t.startRows, t.startColumns);
        WriteToTerminal(request);
    }
}

void AskForPageSize(Terminal& t) {
    t.sizeAsked = true;
    WriteToTerminal(kResizeRequest);
    int n = std::snprintf(sizeBytes, sizeof sizeBytes, "\033[8;%d;%dt", t.startRows, t.startColumns);
    if (n > 0 && static_cast<size_t>(n) < sizeof sizeBytes) sizeLength = static_cast<size_t>(n);
}

// Ctrl-Z or SIGTSTP: the shell gets the terminal as it had it; on fg the
// reader comes back to the screen it showed, with the keys it had read.
void Suspend(Terminal& t) {
    if (suspendIgnored) return;
    bool asked = t.sizeAsked;
    LeaveTerminal(t);
    if (haveSavedModes) tcsetattr(keyboardFd, TCSADRAIN, &savedModes);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until continued
    CatchSuspend();
    haveSavedModes = tcgetattr(keyboardFd, &savedModes) == 0;  // the modes the shell hands back
    PrepareRestore(t);
    WriteToTerminal(kAlternateScrollOn);
    t.sizeAsked = false;
    if (asked) AskForPageSize(t);
    t.presenter.Forget();
    Present(t);  // curses takes its modes and its screen back
}

// An output wait's view of the keyboard: what has arrived is taken in (and
// the page shown, should a resize have come), and an Esc among it is news.
bool EscWaiting() {
    Terminal& t = TheTerminal();
    DrainWakePipe();
    for (size_t before = t.keys.size() + 1; t.keys.size() != before;) {
        before = t.keys.size();
        GatherKeys(t);
    }
    Present(t);
    for (size_t i = 0; i < t.keys.size(); ++i) {
        if (t.keys[i] == 0) ++i;  // an extended key's scan code follows
        else if (t.keys[i] == 27) return true;
    }
    return false;
}

void DropKeys() { TheTerminal().keys.clear(); }

void CancelJob() { TheTerminal().keys.push_front(27); }

// Keys from the terminal the output goes to, when the standard input is not it.
bool OpenKeyboard(const char*& error) {
    if (isatty(STDIN_FILENO)) return true;
    int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    FILE* file = fd >= 0 && isatty(fd) ? fdopen(fd, "r") : nullptr;
    if (!file) {
        if (fd >= 0) close(fd);
        error = "docreader needs a terminal to read keys from (its standard input is none, nor is /dev/tty)";
        return false;
    }
    keyboardFd = fd;
    keyboardFile = file;
    return true;
}

}  // namespace

KeyWatch TerminalKeyWatch() { return KeyWatch{keyboardFd, wakePipe[0], EscWaiting, DropKeys, CancelJob}; }

Terminal& TheTerminal() {
    static Terminal terminal;
    return terminal;
}

bool ProbeTerminal(TerminalTraits& traits, const char*& error) {
    if (!isatty(STDOUT_FILENO)) {
        error = "docreader needs a terminal on its standard output";
        return false;
    }
    if (!OpenKeyboard(error)) return false;
    terminfo::Description description;
    if (!terminfo::Describe(STDOUT_FILENO, description)) {
        error = "docreader does not know this terminal (check TERM)";
        return false;
    }
    traits.colours = description.colours;
    if (!description.movesCursor) {
        error = "docreader needs a terminal that can move its cursor (check TERM)";
        return false;
    }
    return true;
}

bool StartTerminal(Terminal& t, const char*& error) {
    if (!isatty(keyboardFd) || !isatty(STDOUT_FILENO)) {
        error = "docreader needs a terminal on its standard output";
        return false;
    }
    haveSavedModes = tcgetattr(keyboardFd, &savedModes) == 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "docreader cannot set up its signal handling";
        return false;
    }
    InstallSignals();
    if (!newterm(nullptr, stdout, keyboardFile)) {
        error = "docreader does not know this terminal (check TERM)";
        return false;
    }
    t.alternateScreen = !Capability("smcup").empty();
    t.startRows = LINES;
    t.startColumns = COLS;
    PrepareRestore(t);
    t.keyReader.Start();
    intrflush(stdscr, FALSE);
    idlok(stdscr, TRUE);
    ChainResizeSignal();
    t.presenter.Start(t.display.Kind() == Adapter::Mda);
    // Straight to the terminal: this mode does not depend on the screen curses
    // is about to draw.
    WriteToTerminal(kAlternateScrollOn);
    t.running = true;
    return true;
}

void StopTerminal(Terminal& t) {
    if (!t.running) return;
    t.running = false;
    LeaveTerminal(t);
    if (!t.alternateScreen) WriteToTerminal(Capability("clear").c_str());
    if (haveSavedModes) tcsetattr(keyboardFd, TCSADRAIN, &savedModes);
}

void Present(Terminal& t) {
    if (!t.sizeAsked && !t.presenter.FitsTerminal()) AskForPageSize(t);
    t.presenter.Present(t.display);
}

void GatherKeys(Terminal& t) {
    for (;;) {
        if (breakRequested) {
            breakRequested = 0;
            HandleBreak();
        }
        if (suspendRequested) {
            suspendRequested = 0;
            Suspend(t);
        }
        if (continued) {
            continued = 0;
            reset_prog_mode();
            t.presenter.Forget();
        }
        PcKey key;
        switch (t.keyReader.Take(stdscr, key)) {
        case KeyEvent::None: return;
        case KeyEvent::Break: HandleBreak();
        case KeyEvent::Suspend:
            Suspend(t);
            continue;
        case KeyEvent::Resize:
            t.presenter.Resized();
            continue;
        case KeyEvent::Unknown:
            t.presenter.RingBell();
            continue;
        case KeyEvent::Key:
            // While the terminal is too small only Esc gets through: nothing
            // else can be seen to answer.
            if (!t.presenter.FitsTerminal() && !(key.code == 27 && !key.extended)) continue;
            if (key.extended) t.keys.push_back(0);
            t.keys.push_back(key.code);
            return;
        }
    }
}

void WaitForInput(Terminal& t, int timeoutMs) {
    Present(t);
    pollfd fds[2] = {{keyboardFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int n = poll(fds, 2, timeoutMs);
    if (n < 0 && errno != EINTR) TerminalClosed();
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalClosed();
    if (n > 0 && (fds[1].revents & POLLIN)) DrainWakePipe();
}

}  // namespace term
