// The terminal session's wait: what ends it, in a child on a pseudo terminal
// of 80x25 so that curses runs as in the reader.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/term/terminal.h"
#include "support/files.h"

// The core's break handling; no test here reaches it.
[[noreturn]] void HandleBreak() { _exit(3); }

namespace {

// The state letter of /proc/PID/stat (R, S, Z ...); 0 when there is none.
char ProcessState(int pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char state = 0;
    if (std::fscanf(f, "%*d (%*[^)]) %c", &state) != 1) state = 0;
    std::fclose(f);
    return state;
}

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs body in a child whose terminal is a fresh 80x25 pseudo terminal,
// keeping what it writes in shown; the child's exit status, or -1 when it
// still runs after a limit far beyond anything a loaded machine needs (a wait
// that never ends).
template <typename Body>
int RunOnTerminal(Body body, std::string* shown = nullptr) {
    winsize size{25, 80, 0, 0};
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -2;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        _exit(body());
    }
    const double limit = Now() + 30;
    int status = 0;
    for (;;) {
        pollfd out = {master, POLLIN, 0};
        if (poll(&out, 1, 50) > 0) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0 && shown) shown->append(buffer, static_cast<size_t>(n));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (Now() > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(master);
            return -1;
        }
    }
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

TEST(WaitForInput, AResizeJustBeforeTheWaitEndsIt) {
    int result = RunOnTerminal([] {
        term::Terminal& t = term::TheTerminal();
        t.display.Reset(term::Adapter::Vga);
        const char* error = nullptr;
        if (!term::StartTerminal(t, error)) return 2;
        term::GatherKeys(t);  // nothing typed: the last key read before the wait
        raise(SIGWINCH);      // the terminal changes size in between
        term::WaitForInput(t, -1);
        term::StopTerminal(t);
        return 0;
    });
    EXPECT_EQ(result, 0) << (result == -1 ? "the wait did not end on the resize" : "the child failed");
}

// The mouse's buttons and wheel come as SGR reports, its moves not at all,
// so that selecting text with Shift keeps working; alternate scroll stays for
// terminals without reports. Every mode is switched off at the end.
TEST(StartTerminal, AsksForButtonReportsAndAlternateScroll) {
    std::string shown;
    int result = RunOnTerminal(
        [] {
            term::Terminal& t = term::TheTerminal();
            t.display.Reset(term::Adapter::Vga);
            const char* error = nullptr;
            if (!term::StartTerminal(t, error)) return 2;
            term::Present(t);
            term::StopTerminal(t);
            return 0;
        },
        &shown);
    ASSERT_EQ(result, 0);
    for (const char* mode : {"1007", "1000", "1006"}) {
        const size_t on = shown.find(std::string("\033[?") + mode + "h");
        const size_t off = shown.rfind(std::string("\033[?") + mode + "l");
        EXPECT_NE(on, std::string::npos) << "mode " << mode << " asked for";
        EXPECT_NE(off, std::string::npos) << "mode " << mode << " switched off at the end";
        EXPECT_LT(on, off) << "mode " << mode;
    }
    for (const char* mode : {"1002", "1003", "1005", "1015"})
        EXPECT_EQ(shown.find(std::string("\033[?") + mode), std::string::npos) << "mouse mode " << mode;
}

// Frames go out as written, no output processing on the way (a frame has no
// line end to translate); the end gives the terminal back its own modes and
// its whole screen as the scroll region, before it leaves the alternate
// screen, where the frames kept a smaller one.
TEST(StartTerminal, FramesGoOutUnprocessedAndTheEndPutsTheModesBack) {
    std::string shown;
    int result = RunOnTerminal(
        [] {
            termios before{}, during{}, after{};
            tcgetattr(STDOUT_FILENO, &before);
            term::Terminal& t = term::TheTerminal();
            t.display.Reset(term::Adapter::Vga);
            const char* error = nullptr;
            term::TerminalTraits traits;
            if (!term::ProbeTerminal(traits, error) || !term::StartTerminal(t, error)) return 2;
            tcgetattr(STDOUT_FILENO, &during);
            term::StopTerminal(t);
            tcgetattr(STDOUT_FILENO, &after);
            if (!(before.c_oflag & OPOST) || (during.c_oflag & OPOST)) return 4;
            return after.c_oflag == before.c_oflag && after.c_lflag == before.c_lflag ? 0 : 5;
        },
        &shown);
    EXPECT_EQ(result, 0) << (result == 4 ? "output processing left on" : "the modes were not put back");
    const size_t region = shown.rfind("\033[1;25r"), leave = shown.rfind("\033[?1049l");
    EXPECT_NE(region, std::string::npos);
    EXPECT_LT(region, leave);
}

// A fatal signal while an export is being written removes the export, which
// is not whole, and ends the printer command of a job under way.
TEST(EndingSignal, RemovesAHalfExportAndEndsThePrinterCommand) {
    const support::TempDir temp("term-signal");
    const std::string dir = temp.path;
    const std::string script = dir + "/printer";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\necho $$ > '%s/command-pid'\nexec sleep 30\n", dir.c_str());
        std::fclose(f);
        chmod(script.c_str(), 0755);
    }
    int result = RunOnTerminal([&] {
        term::Terminal& t = term::TheTerminal();
        t.display.Reset(term::Adapter::Vga);
        const char* error = nullptr;
        if (!term::StartTerminal(t, error)) return 2;
        t.files = std::make_unique<term::FileTable>(term::ChoosePrinter(("|" + script).c_str()));
        const std::string exportName = dir + "/half.txt";
        uint16_t exportHandle = 0, printerHandle = 0, written = 0;
        const uint8_t text[200] = {'x'};
        if (t.files->Create(exportName.c_str(), exportHandle) != 0) return 4;
        if (t.files->Write(exportHandle, text, sizeof text, written) != 0) return 4;
        if (t.files->Create("LPT1", printerHandle) != 0) return 4;
        for (int i = 0; i < 500 && access((dir + "/command-pid").c_str(), F_OK) != 0; ++i) usleep(10000);
        usleep(50000);  // the script's exec of sleep
        raise(SIGTERM);
        return 5;
    });
    EXPECT_EQ(result, -3) << "the child did not end by the signal";
    EXPECT_NE(access((dir + "/half.txt").c_str(), F_OK), 0) << "the half export is still there";
    FILE* f = std::fopen((dir + "/command-pid").c_str(), "r");
    ASSERT_NE(f, nullptr) << "the printer command never started";
    int pid = 0;
    ASSERT_EQ(std::fscanf(f, "%d", &pid), 1);
    std::fclose(f);
    // The script runs under the command's shell: once ended it is reaped by
    // whoever inherits it, so an unreaped end counts.
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = kill(pid, 0) != 0 || ProcessState(pid) == 'Z';
        if (!ended) usleep(10000);
    }
    EXPECT_TRUE(ended) << "the printer command still runs";
}

}  // namespace
