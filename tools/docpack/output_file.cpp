// Writing an output file whole or not at all, keeping what the file it
// replaces was: its mode and owner, and its refusal of writers it refuses.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace docpack {

namespace {

// Writes all of data to fd; false with errno set (ENOSPC for a short write).
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Refuse(const std::string& path, int error, std::ostream& err) {
    err << "docpack: cannot write " << path << ": " << std::strerror(error) << "\n";
    return false;
}

// Closes fd; true when every step before (ok) and the close succeeded, else
// the one line with the first failure's reason.
bool Finish(int fd, bool ok, const std::string& path, std::ostream& err) {
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok || Refuse(path, error, err);
}

bool WriteStraight(const std::string& path, const std::string& data, std::ostream& err) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return Refuse(path, errno, err);
    return Finish(fd, WriteAll(fd, data), path, err);
}

// The file itself keeps its inode, so its mode, owner and links stay as they
// are. Room for the whole of data is reserved first, so a full disk stops
// the write before a byte of the file changes.
bool WriteInPlace(const std::string& path, const std::string& data, std::ostream& err) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refuse(path, errno, err);
    const off_t size = static_cast<off_t>(data.size());
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        return Finish(fd, false, path, err);
    }
    return Finish(fd, WriteAll(fd, data) && ftruncate(fd, size) == 0, path, err);
}

// A new file beside path with data, the mode and (for a file replaced) the
// owner, renamed over path. False with errno set when it cannot be made or
// given that owner (nothing is left behind then); other failures are told.
bool WriteBeside(const std::string& path, const std::string& data, mode_t mode, const struct stat* old,
                 bool& told, std::ostream& err) {
    std::string temp = path + ".docpack-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // The owner first: a change of owner clears the set-user-ID bits the mode may give.
    if (old && fchown(fd, old->st_uid, old->st_gid) != 0) {
        const int error = errno;
        close(fd);
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    told = true;
    const bool ok = WriteAll(fd, data) && fchmod(fd, mode) == 0;
    if (!Finish(fd, ok, path, err)) {
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return Refuse(path, error, err);
    }
    return true;
}

}  // namespace

bool WriteOutput(const std::string& given, const std::string& data, mode_t mode, std::ostream& err) {
    std::string path = given;
    struct stat info {};
    if (lstat(given.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(given.c_str(), nullptr);
        if (!resolved) return WriteStraight(given, data, err);
        path = resolved;
        free(resolved);
    }
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return WriteStraight(path, data, err);
    // A file cp could not open for writing is not replaced either: its mode
    // or owner says no, or it lies on a read-only file system.
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Refuse(path, errno, err);
    bool told = false;
    if (WriteBeside(path, data, exists ? info.st_mode & 07777 : mode, exists ? &info : nullptr, told, err)) {
        return true;
    }
    if (told) return false;
    // The folder takes no new file, or the new file could not be given the
    // old one's owner: the old file is written in place, as cp does.
    if (exists && (errno == EPERM || errno == EACCES)) return WriteInPlace(path, data, err);
    return Refuse(path, errno, err);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace docpack
