// The runner: one child with pipes (or a pseudo terminal), fed and drained
// together so that neither side blocks on a full pipe.
#include "support/run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace support {
namespace {

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// This process's environment with the command's NAME=value entries over it.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& o : overrides) replaced = replaced || name(o) == name(entry);
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: only async-signal-safe calls from here to the exec.
[[noreturn]] void Exec(const Command& command, char** argv, char** envp) {
    signal(SIGPIPE, SIG_DFL);
    if (!command.dir.empty() && chdir(command.dir.c_str()) != 0) {
        const char text[] = "cannot enter the folder to run in\n";
        (void)!write(2, text, sizeof text - 1);
        _exit(127);
    }
    execvpe(argv[0], argv, envp);
    const char text[] = "cannot run the program\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(127);
}

// Starts the child with its ends of the pipes (or the terminal) in place; the
// ends this process keeps are in in, out and err (err -1 on a terminal).
pid_t Start(const Command& command, char** argv, char** envp, int& in, int& out, int& err) {
    if (command.columns > 0 && command.rows > 0) {
        winsize size{static_cast<unsigned short>(command.rows), static_cast<unsigned short>(command.columns), 0, 0};
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) Exec(command, argv, envp);
        in = out = master;
        return pid;
    }
    int toChild[2], fromChild[2], errors[2];
    if (pipe(toChild) != 0) return -1;
    if (pipe(fromChild) != 0) {
        for (int fd : toChild) close(fd);
        return -1;
    }
    if (pipe(errors) != 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        dup2(errors[1], 2);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errors[0], errors[1]}) close(fd);
        Exec(command, argv, envp);
    }
    for (int fd : {toChild[0], fromChild[1], errors[1]}) close(fd);
    in = toChild[1];
    out = fromChild[0];
    err = errors[0];
    if (pid < 0) {
        for (int fd : {in, out, err}) close(fd);
        in = out = err = -1;
    }
    return pid;
}

void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is waiting; closes fd at the end of the output (a terminal whose
// every user has gone reads EIO).
void Drain(int& fd, std::string& into) {
    char buffer[4096];
    ssize_t n = 0;
    while (fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(n));
    if (fd >= 0 && (n == 0 || (errno != EAGAIN && errno != EINTR))) Close(fd);
}

}  // namespace

Outcome Run(const Command& command) {
    Outcome outcome;
    if (command.args.empty()) return outcome;
    std::vector<std::string> args = command.args, env = Environment(command.env);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    int in = -1, out = -1, err = -1;
    const pid_t pid = Start(command, argv.data(), envp.data(), in, out, err);
    if (pid < 0) return outcome;
    const bool onTerminal = in == out;
    for (int fd : {in, out, err})
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    // A program that stops reading must not end this process with SIGPIPE.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    size_t sent = 0;
    // The end of the input: on pipes its writing end is closed; a terminal stays.
    auto inputDone = [&] {
        sent = command.input.size();
        if (!onTerminal) Close(in);
    };
    if (command.input.empty()) inputDone();

    const double limit = Now() + command.seconds;
    int status = 0;
    bool ended = false;
    while (out >= 0 || err >= 0 || !ended) {
        pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {sent < command.input.size() ? in : -1, POLLOUT, 0}};
        poll(fds, 3, out < 0 && err < 0 ? 1 : 20);  // with no output open, only the end to wait for
        if (fds[2].revents != 0) {
            const ssize_t n = write(in, command.input.data() + sent, command.input.size() - sent);
            if (n > 0) sent += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == command.input.size()) inputDone();
        }
        Drain(out, outcome.out);
        Drain(err, outcome.err);
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
        // A terminal's output ends with the child, even while a process it
        // left behind still holds the terminal.
        if (ended && onTerminal && out >= 0) {
            Drain(out, outcome.out);
            Close(out);
        }
        if (Now() > limit) {
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                outcome.timedOut = true;
            }
            break;
        }
    }
    if (in != out) Close(in);
    Close(out);
    Close(err);
    sigaction(SIGPIPE, &before, nullptr);
    if (outcome.timedOut) return outcome;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

Outcome RunShell(const std::string& text, const std::string& dir) {
    Command command{{"/bin/sh", "-c", text}};
    command.dir = dir;
    return Run(command);
}

}  // namespace support
