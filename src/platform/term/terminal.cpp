// Curses set-up and tear-down, the signals that end or break the program,
// and the wait for input.
#include "platform/term/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/term/keys.h"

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
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t breakRequested = 0;

void AppendRestore(const char* text) {
    if (!text || text == reinterpret_cast<const char*>(-1)) return;
    size_t n = std::strlen(text);
    if (restoreLength + n >= sizeof restoreBytes) return;
    std::memcpy(restoreBytes + restoreLength, text, n);
    restoreLength += n;
}

void PrepareRestore() {
    restoreLength = 0;
    AppendRestore(tigetstr(const_cast<char*>("sgr0")));
    AppendRestore(tigetstr(const_cast<char*>("cnorm")));
    AppendRestore(tigetstr(const_cast<char*>("rmkx")));
    AppendRestore(tigetstr(const_cast<char*>("rmcup")));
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
    if (haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
}

void OnEndingSignal(int sig) {
    RestoreFromSignal();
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
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &cursesResize);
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
    signal(SIGPIPE, SIG_IGN);  // a printer command that quits gives a write error instead
}

// The terminal went away: nothing to restore on it, nothing to wait for.
[[noreturn]] void TerminalClosed() {
    RestoreFromSignal();
    _exit(1);
}

void DrainWakePipe() {
    char buffer[16];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

Terminal& TheTerminal() {
    static Terminal terminal;
    return terminal;
}

bool StartTerminal(Terminal& t, const char*& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "docreader needs a terminal on its standard input and output";
        return false;
    }
    haveSavedModes = tcgetattr(STDIN_FILENO, &savedModes) == 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "docreader cannot set up its signal handling";
        return false;
    }
    InstallSignals();
    set_escdelay(kEscapeDelay);
    if (!newterm(nullptr, stdout, stdin)) {
        error = "docreader does not know this terminal (check TERM)";
        return false;
    }
    PrepareRestore();
    SetUpKeyInput();
    intrflush(stdscr, FALSE);
    idlok(stdscr, TRUE);
    ChainResizeSignal();
    t.presenter.Start(t.video.adapter == Adapter::Mda);
    // Straight to the terminal: these modes do not depend on the screen curses
    // is about to draw.
    WriteToTerminal(kAlternateScrollOn);
    if (!t.presenter.FitsTerminal()) WriteToTerminal(kResizeRequest);
    t.running = true;
    return true;
}

void StopTerminal(Terminal& t) {
    if (!t.running) return;
    t.running = false;
    restoreLength = 0;  // a signal from now on finds the terminal restored
    endwin();
    WriteToTerminal(kAlternateScrollOff);
    if (haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
}

void Present(Terminal& t) { t.presenter.Present(t.page, t.video); }

void GatherKeys(Terminal& t) {
    for (;;) {
        if (breakRequested) {
            breakRequested = 0;
            HandleBreak();
        }
        PcKey key;
        switch (TakeKey(stdscr, key)) {
        case KeyEvent::None: return;
        case KeyEvent::Break: HandleBreak();
        case KeyEvent::Resize:
            t.presenter.Resized();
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
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int n = poll(fds, 2, timeoutMs);
    if (n < 0 && errno != EINTR) TerminalClosed();
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalClosed();
    if (n > 0 && (fds[1].revents & POLLIN)) DrainWakePipe();
}

}  // namespace term
