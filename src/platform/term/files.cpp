// Disk files and the printer device for the terminal reader's raw file
// primitives, with DOS error codes.
#include "platform/term/files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/cp437.h"
#include "platform/platform.h"

namespace term {
namespace {

constexpr uint8_t kPrinterReady = 0x90;
constexpr uint8_t kPrinterOffline = 0x80;

// The printer command's shell: the setting is the user's own command line,
// as PAGER is.
constexpr char kShell[] = "/bin/sh";

// What of the printer commands' output is shown at the end; the rest is
// counted.
constexpr size_t kShownOutputBytes = 1 << 20;

// How long the end of the program waits for a printer command still open.
constexpr int kShutWaitMs = 500;

bool FolderExists(const char* name) {
    const char* slash = std::strrchr(name, '/');
    if (!slash) return true;
    std::string folder(name, static_cast<size_t>(slash - name));
    struct stat info;
    return stat(folder.empty() ? "/" : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// As DOS tells them apart: a missing file in a folder that is there, or a
// missing folder.
uint16_t OpenErrorCode(int error, const char* name) {
    switch (error) {
    case ENOENT: return FolderExists(name) ? kFileNotFound : kPathNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
    }
}

// The shell's answer to whether it knows the command line's first word, when
// that is a plain word (a program, a builtin, a keyword); true for any other
// line, which only running it can judge.
bool ShellKnowsCommand(const std::string& command) {
    if (access(kShell, X_OK) != 0) return false;
    size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    size_t end = command.find_first_of(" \t", start);
    std::string word = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
    static const char kPlain[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./+@%:,-";
    if (word[0] == '-' || word.find_first_not_of(kPlain) != std::string::npos) return true;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(kShell, "sh", "-c", "command -v \"$1\"", "sh", word.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An unnamed file for what the printer commands write, in the temporary
// folder; -1 when none can be made (their output is then dropped).
int OpenCommandOutput() {
    const char* tmpdir = std::getenv("TMPDIR");
    const char* folders[] = {tmpdir && *tmpdir ? tmpdir : "/tmp", "/tmp", "."};
    for (const char* folder : folders) {
        int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        std::string name = std::string(folder) + "/docreader-printer-XXXXXX";
        fd = mkostemp(&name[0], O_CLOEXEC);
        if (fd >= 0) {
            unlink(name.c_str());
            return fd;
        }
    }
    return -1;
}

// A printer pipe this small lets the job's progress follow the printer's, so
// that Esc stops it there and then.
constexpr int kPrinterPipeBytes = 4096;

bool IsPipe(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opens the printer path for writing, appending to a file, never waiting: a
// named pipe without a reader fails at once, and writes that a device or
// pipe does not take wait where the keyboard is watched.
int OpenPrinterPath(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

// Whether a path could be opened for writing, without creating or changing
// it: an existing one is opened and closed again (a directory, or a device
// that is not there, refuses). Not for a named pipe, whose reader would take
// the close for the end of a job.
bool Writable(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) {
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) close(fd);
        return fd >= 0;
    }
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

// A named pipe is ready while something reads it: opening it for writing
// fails at once otherwise. The pipe stays open for the job.
bool HoldPipe(const PrinterTarget& target) {
    if (target.heldPipe >= 0) {
        pollfd out = {target.heldPipe, POLLOUT, 0};
        if (poll(&out, 1, 0) >= 0 && !(out.revents & (POLLERR | POLLHUP))) return true;
        close(target.heldPipe);  // its reader went away
        target.heldPipe = -1;
    }
    target.heldPipe = open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    return target.heldPipe >= 0;
}

// Starts the command line under the shell, its standard input reading a
// pipe and its output and errors going to output (or nowhere, when -1); -1
// when it cannot be started.
int StartCommand(const std::string& command, int output, pid_t& child) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    int report[2];  // carries errno when exec fails
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        int out = output >= 0 ? output : open("/dev/null", O_RDWR);
        dup2(fds[0], 0);
        dup2(out, 1);
        dup2(out, 2);
        signal(SIGPIPE, SIG_DFL);
        execl(kShell, "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        int error = errno;
        if (write(report[1], &error, sizeof error) < 0) _exit(127);
        _exit(127);
    }
    close(fds[0]);
    close(report[1]);
    int error = 0;
    bool failed = pid < 0 || read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    close(report[0]);
    if (failed) {
        if (pid > 0) waitpid(pid, nullptr, 0);
        close(fds[1]);
        return -1;
    }
    if (!NoteCommand(pid)) {
        kill(-pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        close(fds[1]);
        return -1;
    }
    child = pid;
    fcntl(fds[1], F_SETPIPE_SZ, kPrinterPipeBytes);
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    return fds[1];
}

// Opens a name for reading or writing without waiting for a pipe's other
// end or a device; a terminal is no file.
int OpenNamed(const char* name, int flags) {
    int fd = open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd >= 0 && isatty(fd)) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// A name as typed, in code page 437, as the file system's UTF-8.
std::string HostName(const char* name) {
    std::string path;
    for (const char* p = name; *p; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (byte < 128) path += *p;
        else path += cp437::Utf8(byte);
    }
    return path;
}

// The run time names the printer "LPT1" and nothing else.
bool IsPrinterName(const char* name) { return std::strcmp(name, "LPT1") == 0; }

}  // namespace

PrinterTarget ChoosePrinter(const char* setting) {
    PrinterTarget target;
    if (setting && *setting == '|') {
        target.command = setting + 1;
        target.none = target.command.find_first_not_of(" \t") == std::string::npos;
    } else if (setting && *setting) {
        target.path = setting;
    } else if (access("/dev/lp0", W_OK) == 0) {
        target.path = "/dev/lp0";
    } else {
        target.none = true;
    }
    return target;
}

uint8_t PrinterStatus(const PrinterTarget& target) {
    if (target.none) return kPrinterOffline;
    if (!target.command.empty()) return ShellKnowsCommand(target.command) ? kPrinterReady : kPrinterOffline;
    if (IsPipe(target.path)) return HoldPipe(target) ? kPrinterReady : kPrinterOffline;
    return Writable(target.path) ? kPrinterReady : kPrinterOffline;
}

void ShowCommandOutput(int fd) {
    if (fd < 0) return;
    off_t size = lseek(fd, 0, SEEK_END);
    if (size > 0 && lseek(fd, 0, SEEK_SET) == 0) {
        std::fputs("docreader: what the printer command wrote:\n", stderr);
        char buffer[16384];
        size_t shown = 0;
        char last = '\n';
        ssize_t n;
        while (shown < kShownOutputBytes &&
               (n = read(fd, buffer, std::min(sizeof buffer, kShownOutputBytes - shown))) > 0) {
            std::fwrite(buffer, 1, static_cast<size_t>(n), stderr);
            shown += static_cast<size_t>(n);
            last = buffer[n - 1];
        }
        if (last != '\n') std::fputc('\n', stderr);
        if (static_cast<size_t>(size) > shown)
            std::fprintf(stderr, "docreader: %zu more bytes of it left out\n", static_cast<size_t>(size) - shown);
        std::fflush(stderr);
    }
    close(fd);
}

FileTable::~FileTable() {
    for (File& file : files_) Shut(file);
    if (printer_.heldPipe >= 0) close(printer_.heldPipe);
    if (commandOutput_ >= 0) close(commandOutput_);
}

int FileTable::TakeCommandOutput() {
    int fd = commandOutput_;
    commandOutput_ = -1;
    return fd;
}

FileTable::File* FileTable::Find(uint16_t handle) {
    unsigned index = static_cast<unsigned>(handle - kFirstHandle);
    if (handle < kFirstHandle || index >= kHandles || !files_[index].open) return nullptr;
    return &files_[index];
}

bool FileTable::IsDevice(uint16_t handle) const {
    unsigned index = static_cast<unsigned>(handle - kFirstHandle);
    return handle >= kFirstHandle && index < kHandles && files_[index].open && files_[index].printer;
}

uint16_t FileTable::Allocate(const File& file, uint16_t& handle) {
    for (unsigned i = 0; i < kHandles; ++i) {
        if (files_[i].open) continue;
        files_[i] = file;
        files_[i].open = true;
        handle = static_cast<uint16_t>(kFirstHandle + i);
        return 0;
    }
    File unused = file;
    Shut(unused);
    return kTooManyOpenFiles;
}

uint16_t FileTable::Open(const char* name, uint16_t& handle) {
    File file;
    // A device opens for reading and gives nothing; the target is not touched.
    if (IsPrinterName(name)) {
        file.printer = true;
        return Allocate(file, handle);
    }
    const std::string path = HostName(name);
    file.fd = OpenNamed(path.c_str(), O_RDONLY);
    if (file.fd < 0) return OpenErrorCode(errno, path.c_str());
    struct stat info;
    if (fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        Shut(file);
        return kAccessDenied;
    }
    return Allocate(file, handle);
}

uint16_t FileTable::Create(const char* name, uint16_t& handle) {
    File file;
    if (IsPrinterName(name)) {
        file.printer = true;
        if (!OpenPrinter(file)) return kFileNotFound;
        return Allocate(file, handle);
    }
    const std::string path = HostName(name);
    file.fd = OpenNamed(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (file.fd < 0) return OpenErrorCode(errno, path.c_str());
    struct stat info;
    if (fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) NoteExport(file.fd, path.c_str());
    return Allocate(file, handle);
}

// Printer jobs add to a file target as they would to paper; they never truncate it.
bool FileTable::OpenPrinter(File& file) {
    if (printer_.none) return false;
    if (!printer_.command.empty()) {
        if (commandOutput_ < 0) commandOutput_ = OpenCommandOutput();
        file.fd = StartCommand(printer_.command, commandOutput_, file.child);
        return file.fd >= 0;
    }
    if (printer_.heldPipe >= 0) {
        file.fd = printer_.heldPipe;
        printer_.heldPipe = -1;
    } else {
        file.fd = OpenPrinterPath(printer_.path);
    }
    return file.fd >= 0;
}

void FileTable::EscTaken() {
    for (File& file : files_)
        if (file.open && file.printer) file.escTaken = true;
}

uint16_t FileTable::Write(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    written = 0;
    File* file = Find(handle);
    if (!file) return kInvalidHandle;
    if (file->fd < 0) return kAccessDenied;
    file->escTaken = false;  // the job goes on
    if (file->cancelled || file->failed) return kWriteFault;  // the job is ending: nothing more goes out
    switch (WriteWatched(file->fd, bytes, count, written, watch)) {
    case WriteEnd::Done: return 0;
    case WriteEnd::Cancelled: file->cancelled = true; return kWriteFault;
    case WriteEnd::Full:
        if (!file->printer) return 0;  // a full disk ends the write short with code 0, as DOS does
        break;
    case WriteEnd::Failed:
        if (!file->printer) return kWriteFault;
        break;
    }
    // A printer that refuses a write cannot take the job.
    file->failed = true;
    if (watch.cancelJob) watch.cancelJob();
    return kWriteFault;
}

uint16_t FileTable::Close(uint16_t handle) {
    File* file = Find(handle);
    if (!file) return kInvalidHandle;
    int fd = file->fd;
    file->fd = -1;
    ForgetExport(fd);
    // A refused write fails the job whatever came after it (its own Esc);
    // a job that gave way to an Esc is no failure and waits for nothing.
    bool failed = file->failed || (fd >= 0 && close(fd) != 0);
    if (file->escTaken || failed) file->cancelled = true;
    if (file->child > 0 && !file->cancelled) {
        // The job is done when the command is: its status says how it went.
        int status = 0;
        if (!WaitForCommand(file->child, watch, -1, status)) file->cancelled = true;
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
        file->child = -1;
    }
    if ((failed || file->cancelled) && watch.dropKeys) watch.dropKeys();  // typed for the job, or its Esc
    Shut(*file);
    return failed ? kWriteFault : 0;
}

// Drops the file without reporting; waits a little for a printer command to
// end, unless its job gave way to an Esc.
void FileTable::Shut(File& file) {
    ForgetExport(file.fd);
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    int status = 0;
    if (file.child > 0) WaitForCommand(file.child, watch, file.cancelled ? 0 : kShutWaitMs, status);
    file = File();
}

}  // namespace term
