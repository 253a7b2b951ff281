// The terminal's set-up and restore, the signals that end, break or suspend
// the program, the wait for input, and the keyboard as the output waits see it.
#include "platform/term/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/hosted/keyboard.h"
#include "platform/platform.h"
#include "platform/term/output_wait.h"
#include "platform/term/terminfo.h"

namespace term {
namespace {

// The pointer: the mouse's buttons and wheel reported in the SGR form (1000,
// 1006), its moves not at all, so that Shift with the mouse still selects
// text in the common terminals; and where a terminal reports no mouse, its
// wheel as arrow keys on the alternate screen (1007).
constexpr char kPointerModesOn[] = "\033[?1007h\033[?1000h\033[?1006h";
constexpr char kPointerModesOff[] = "\033[?1006l\033[?1000l\033[?1007l";
constexpr char kResizeRequest[] = "\033[8;25;80t";
// XTWINOPS: the window title pushed on the terminal's title stack and popped.
constexpr char kSaveTitle[] = "\033[22;2t";
constexpr char kRestoreTitle[] = "\033[23;2t";

// The terminal database's description of the terminal, read once.
terminfo::Capabilities capabilities;

// Filled at start-up so a signal handler can restore the terminal with
// write() and tcsetattr() alone.
struct termios savedModes;
bool haveSavedModes = false;
char restoreBytes[512];
size_t restoreLength = 0;
char sizeBytes[32];  // asks for the size the terminal had, once it was asked for 80x25
volatile size_t sizeLength = 0;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t breakRequested = 0;
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 1;  // the size is read at the start too
bool suspendIgnored = false;  // started with SIGTSTP ignored: Ctrl-Z does nothing, as job control was refused
// Where keys come from: the standard input, or the terminal itself when the
// standard input is not one (a pipe, a file).
int keyboardFd = STDIN_FILENO;

bool TakesTitles() { return !WindowTitle(capabilities, "").empty(); }

void WriteToTerminal(const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = write(STDOUT_FILENO, text.data() + sent, text.size() - sent);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR)) return;
    }
}

// ---- Entering and leaving --------------------------------------------------
// Every mode the reader gives the terminal is set in EnterTerminal and undone
// by the restore bytes, which a signal handler can write as they stand.

void PrepareRestore(const Terminal& t) {
    // The scroll region the frames keep goes back to the whole terminal, on
    // the alternate screen still, as setting it moves the cursor.
    std::string bytes = capabilities.scrollRegion.empty()
                            ? std::string()
                            : terminfo::Format(capabilities.scrollRegion, 0, t.presenter.Rows() - 1);
    bytes += capabilities.lineDrawingOff + capabilities.plain + capabilities.cursorShown;
    if (TakesTitles()) bytes += kRestoreTitle;
    bytes += t.alternateScreen ? capabilities.leaveScreen : capabilities.clearScreen;
    bytes += kPointerModesOff;
    restoreLength = 0;  // a signal meanwhile restores nothing rather than half
    if (bytes.size() > sizeof restoreBytes) bytes.resize(sizeof restoreBytes);
    std::memcpy(restoreBytes, bytes.data(), bytes.size());
    restoreLength = bytes.size();
}

// Raw keys (Ctrl-C and Ctrl-Z come as characters), no echo, no CR to LF,
// frames out as written (the kernel need not look at each of their bytes);
// the alternate screen, line drawing enabled, no cursor, the pointer's modes.
void EnterTerminal(Terminal& t) {
    if (haveSavedModes) {
        struct termios raw = savedModes;
        raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK);
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(keyboardFd, TCSADRAIN, &raw);
    }
    std::string bytes = capabilities.enterScreen;
    if (TakesTitles()) bytes += kSaveTitle;
    bytes += capabilities.lineDrawingEnable + capabilities.cursorHidden + kPointerModesOn;
    WriteToTerminal(bytes);
    PrepareRestore(t);
    t.presenter.Forget();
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

// The terminal as the shell had it: its screen, its modes, the size it had.
void LeaveTerminal(Terminal& t) {
    const std::string bytes(restoreBytes, restoreLength);
    restoreLength = 0;  // a signal from now on finds the terminal restored
    sizeLength = 0;
    WriteToTerminal(bytes);
    if (t.sizeAsked) {
        char request[32];
        std::snprintf(request, sizeof request, "\033[8;%d;%dt", t.startRows, t.startColumns);
        WriteToTerminal(request);
    }
    if (haveSavedModes) tcsetattr(keyboardFd, TCSADRAIN, &savedModes);
}

void AskForPageSize(Terminal& t) {
    t.sizeAsked = true;
    WriteToTerminal(kResizeRequest);
    int n = std::snprintf(sizeBytes, sizeof sizeBytes, "\033[8;%d;%dt", t.startRows, t.startColumns);
    if (n > 0 && static_cast<size_t>(n) < sizeof sizeBytes) sizeLength = static_cast<size_t>(n);
}

// The output terminal's size, or 80x24 where it does not say.
void ReadSize(int& rows, int& columns) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = kFewestRows;
        columns = kColumns;
    }
}

// ---- Signals ---------------------------------------------------------------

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

void OnResize(int) {
    int savedErrno = errno;
    resized = 1;
    WakeWaiter();
    errno = savedErrno;
}

// A printer command that ends after its job was left to it is reaped at once.
void OnChildEnded(int) {
    int savedErrno = errno;
    ReapCommands();
    errno = savedErrno;
}

// Calls that sig interrupts go on afterwards.
void CatchRestarting(int sig, void (*handler)(int)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

void CatchSuspend() { CatchRestarting(SIGTSTP, OnSuspend); }

void InstallSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndingSignal;
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) sigaction(sig, &action, nullptr);
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    CatchRestarting(SIGCONT, OnContinue);
    CatchRestarting(SIGCHLD, OnChildEnded);
    CatchRestarting(SIGWINCH, OnResize);
    struct sigaction inherited {};
    sigaction(SIGTSTP, nullptr, &inherited);
    suspendIgnored = inherited.sa_handler == SIG_IGN;
    if (!suspendIgnored) CatchSuspend();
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

// Ctrl-Z or SIGTSTP: the shell gets the terminal as it had it; on fg the
// reader comes back to the screen it showed, with the keys it had read.
void Suspend(Terminal& t) {
    if (suspendIgnored) return;
    bool asked = t.sizeAsked;
    LeaveTerminal(t);
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until continued
    CatchSuspend();
    continued = 0;
    haveSavedModes = tcgetattr(keyboardFd, &savedModes) == 0;  // the modes the shell hands back
    EnterTerminal(t);
    t.sizeAsked = false;
    if (asked) AskForPageSize(t);
    resized = 1;
    Present(t);
}

// ---- The keyboard as the output waits see it --------------------------------

// What has arrived is taken in (and the page shown, should a resize have
// come), and an Esc among it is news.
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

void DropKeys() {
    TheTerminal().keys.clear();
    TheTerminal().clicks.clear();
}

constexpr int kWheelLines = 3;  // a notch of the wheel
constexpr int kWheelButton = 64, kMoveBit = 32, kModifierBits = 4 | 8 | 16;

void QueueExtended(Terminal& t, uint8_t scan) {
    t.keys.push_back(0);
    t.keys.push_back(scan);
}

// A mouse report: the wheel is three lines a notch; the left button is a
// click when it is let go on the page cell it went down on. Other buttons,
// and a click that slid off its cell, do nothing. True when a key was queued.
bool TakeMouse(Terminal& t, const MouseReport& mouse) {
    const int button = mouse.button & ~kModifierBits;
    const uint16_t cell = t.presenter.PageCellAt(mouse.column, mouse.row);
    if (button & kMoveBit) return false;
    if (button & kWheelButton) {
        if (mouse.release || !t.presenter.FitsTerminal()) return false;
        const hosted::Key key = (button & 1) ? hosted::Key::Down : hosted::Key::Up;
        for (int i = 0; i < kWheelLines; ++i) QueueExtended(t, hosted::CodesOf(key).scan[hosted::kAlone]);
        return true;
    }
    if (!mouse.release) {
        t.pressedCell = button == 0 ? cell : 0;
        return false;
    }
    const bool click = t.pressedCell != 0 && cell == t.pressedCell && (button == 0 || button == 3);
    t.pressedCell = 0;
    if (!click) return false;
    QueueExtended(t, kPointerScanCode);
    t.clicks.push_back(cell);
    return true;
}

void CancelJob() { TheTerminal().keys.push_front(27); }

// Keys from the terminal the output goes to, when the standard input is not it.
bool OpenKeyboard(const char*& error) {
    if (isatty(STDIN_FILENO)) return true;
    int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || !isatty(fd)) {
        if (fd >= 0) close(fd);
        error = "docreader needs a terminal to read keys from (its standard input is none, nor is /dev/tty)";
        return false;
    }
    keyboardFd = fd;
    return true;
}

}  // namespace

KeyWatch TerminalKeyWatch() { return KeyWatch{keyboardFd, wakePipe[0], EscWaiting, DropKeys, CancelJob}; }

// Reached from every primitive: no guard for a first use on the way.
Terminal theTerminal;

Terminal& TheTerminal() { return theTerminal; }

bool ProbeTerminal(TerminalTraits& traits, const char*& error) {
    if (!isatty(STDOUT_FILENO)) {
        error = "docreader needs a terminal on its standard output";
        return false;
    }
    if (!OpenKeyboard(error)) return false;
    if (!terminfo::Describe(STDOUT_FILENO, capabilities)) {
        error = "docreader does not know this terminal (check TERM)";
        return false;
    }
    traits.colours = capabilities.colours;
    if (capabilities.moveTo.empty()) {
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
    t.alternateScreen = !capabilities.enterScreen.empty();
    ReadSize(t.startRows, t.startColumns);
    t.presenter.Start(capabilities, t.display.Kind() == Adapter::Mda, t.startRows, t.startColumns);
    t.keyReader.Start(keyboardFd);
    EnterTerminal(t);
    t.running = true;
    return true;
}

void StopTerminal(Terminal& t) {
    if (!t.running) return;
    t.running = false;
    LeaveTerminal(t);
}

void Present(Terminal& t) {
    if (resized) {
        resized = 0;
        int rows = 0, columns = 0;
        ReadSize(rows, columns);
        t.presenter.Resized(rows, columns);
        if (t.running) PrepareRestore(t);  // for the new number of rows
    }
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
            EnterTerminal(t);
        }
        PcKey key;
        MouseReport mouse;
        switch (t.keyReader.Take(key, mouse)) {
        case KeyEvent::None: return;
        case KeyEvent::Break: HandleBreak();
        case KeyEvent::Suspend:
            Suspend(t);
            continue;
        case KeyEvent::Resize:
            resized = 1;
            continue;
        case KeyEvent::Unknown:
            t.presenter.RingBell();
            continue;
        case KeyEvent::Key:
            // While the terminal is too small only Esc gets through: nothing
            // else can be seen to answer.
            if (!t.presenter.FitsTerminal() && !(key.code == 27 && !key.extended)) continue;
            t.presenter.KeyArrived();
            if (key.extended) t.keys.push_back(0);
            t.keys.push_back(key.code);
            return;
        case KeyEvent::Pointer:
            if (TakeMouse(t, mouse)) return;
            continue;
        }
    }
}

void WaitForInput(Terminal& t, int timeoutMs) {
    Present(t);
    const int untilChange = t.presenter.MsUntilChange();
    if (untilChange >= 0 && (timeoutMs < 0 || untilChange < timeoutMs)) timeoutMs = untilChange;
    pollfd fds[2] = {{keyboardFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    int n = poll(fds, 2, timeoutMs);
    if (n < 0 && errno != EINTR) TerminalClosed();
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) TerminalClosed();
    if (n > 0 && (fds[1].revents & POLLIN)) DrainWakePipe();
    t.keyReader.Woke(n > 0 && (fds[0].revents & POLLIN));
}

}  // namespace term
