// Disk files and the printer device for the terminal reader's raw file
// primitives, with DOS error codes.
#include "platform/term/files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace term {
namespace {

constexpr uint8_t kPrinterReady = 0x90;
constexpr uint8_t kPrinterOffline = 0x80;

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

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The program a command runs, as execvp would find it; empty when none.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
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

// Starts the command with its standard input reading a pipe and its output
// and errors discarded; -1 when it cannot be started.
int StartCommand(const std::vector<std::string>& args, pid_t& child) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    int report[2];  // carries errno when exec fails
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDWR);
        dup2(fds[0], 0);
        dup2(null, 1);
        dup2(null, 2);
        signal(SIGPIPE, SIG_DFL);
        execvp(argv[0], argv.data());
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
        kill(pid, SIGTERM);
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

// The run time names the printer "LPT1" and nothing else.
bool IsPrinterName(const char* name) { return std::strcmp(name, "LPT1") == 0; }

}  // namespace

PrinterTarget ChoosePrinter(const char* setting) {
    PrinterTarget target;
    if (setting && *setting == '|') {
        target.args = SplitAtBlanks(setting + 1);
        target.none = target.args.empty();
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
    if (!target.args.empty()) return FindProgram(target.args[0]).empty() ? kPrinterOffline : kPrinterReady;
    if (IsPipe(target.path)) return HoldPipe(target) ? kPrinterReady : kPrinterOffline;
    return Writable(target.path) ? kPrinterReady : kPrinterOffline;
}

FileTable::~FileTable() {
    for (File& file : files_) Shut(file);
    if (printer_.heldPipe >= 0) close(printer_.heldPipe);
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
    file.fd = OpenNamed(name, O_RDONLY);
    if (file.fd < 0) return OpenErrorCode(errno, name);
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
    file.fd = OpenNamed(name, O_WRONLY | O_CREAT | O_TRUNC);
    if (file.fd < 0) return OpenErrorCode(errno, name);
    struct stat info;
    if (fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) NoteExport(file.fd, name);
    return Allocate(file, handle);
}

// Printer jobs add to a file target as they would to paper; they never truncate it.
bool FileTable::OpenPrinter(File& file) {
    if (printer_.none) return false;
    if (!printer_.args.empty()) {
        file.fd = StartCommand(printer_.args, file.child);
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

uint16_t FileTable::Write(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    written = 0;
    File* file = Find(handle);
    if (!file) return kInvalidHandle;
    if (file->fd < 0) return kAccessDenied;
    switch (WriteWatched(file->fd, bytes, count, written, watch)) {
    case WriteEnd::Done:
    case WriteEnd::Full: return 0;  // a full disk ends the write short with code 0, as DOS does
    case WriteEnd::Cancelled: file->cancelled = true; return kWriteFault;
    case WriteEnd::Failed: break;
    }
    return kWriteFault;
}

uint16_t FileTable::Close(uint16_t handle) {
    File* file = Find(handle);
    if (!file) return kInvalidHandle;
    int fd = file->fd;
    file->fd = -1;
    ForgetExport(fd);
    uint16_t code = fd >= 0 && close(fd) != 0 ? kWriteFault : 0;
    Shut(*file);
    return code;
}

// Drops the file without reporting; waits for a printer command to end
// (WaitForCommand), unless its job gave way to an Esc.
void FileTable::Shut(File& file) {
    ForgetExport(file.fd);
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    if (file.child > 0 && !file.cancelled) WaitForCommand(file.child, watch);
    ReapCommands();
    file = File();
}

}  // namespace term
