// Finds the base readers relative to the running docpack, so an installed
// tree works from any folder and wherever it was unpacked.
#include "base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#ifndef DOCREADER_BIN_TO_LIB
// Takes the running program's folder from /proc/self/exe, builds two candidate paths from it and
// picks the first that is a regular file; the message on failure names both.
#define DOCREADER_BIN_TO_LIB "../lib/docreader"
#endif

namespace docpack {

namespace {

std::string ProgramDir() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the count it returns.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> BaseReaderPlaces(const std::string& programDir, const std::string& name) {
    const size_t slash = name.rfind('/');
    const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    // bin/../lib reads better in a message as lib.
    std::string dir = programDir;
    std::string up = DOCREADER_BIN_TO_LIB;
    // From /opt/x/bin one ../ is folded: dir becomes /opt/x and up lib/docreader. A slash at index
    // 0 stops the loop, so /bin stays as it is and keeps its ../ in the path.
    while (up.compare(0, 3, "../") == 0 && dir.rfind('/') != std::string::npos && dir.rfind('/') > 0) {
        dir.erase(dir.rfind('/'));
        up.erase(0, 3);
    }
    return {dir + "/" + up + "/" + fileName, programDir + "/" + name};
}

bool FindBaseReader(const std::string& name, std::string& path, std::string& why) {
    const std::string dir = ProgramDir();
    if (dir.empty()) {
        why = "cannot tell where docpack is installed, so no base reader " + name + " is known";
        return false;
    }
    const std::vector<std::string> places = BaseReaderPlaces(dir, name);
    for (const std::string& place : places) {
        if (IsRegularFile(place)) {
            path = place;
            return true;
        }
    }
    // The fixed indexes hold because BaseReaderPlaces returns exactly two entries; path is left
    // untouched here.
    why = "no base reader " + places[0] + " or " + places[1];
    return false;
}

}  // namespace docpack
