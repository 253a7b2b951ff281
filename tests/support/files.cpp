// Whole-file reading and the temporary folder.
#include "support/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace support {

// Reads files whole as raw bytes and gives a test a uniquely named folder. The constructor makes
// the folder, the other methods resolve names against its constant path, and the destructor
// deletes the tree. Failing to make the folder aborts the program.
bool ReadFile(const std::string& path, std::string& data) {
    data.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        data.clear();
        return false;
    }
    return true;
}

std::string ReadFile(const std::string& path) {
    std::string data;
    // The result can be dropped because a failed open leaves data empty.
    ReadFile(path, data);
    return data;
}

namespace {

std::filesystem::path MakeFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset: prefix "term-files" then gives "/tmp/term-files-XXXXXX".
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern ends up holding the real name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a temporary folder %s: %s\n", pattern.c_str(), std::strerror(errno));
        std::abort();
    }
    return pattern;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) : path(MakeFolder(prefix)) {}

TempDir::~TempDir() {
    // The error_code overload reports failure without a filesystem_error, which would terminate
    // the program if it left a destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

std::string TempDir::Path(const std::string& name) const { return (path / name).string(); }

std::string TempDir::Read(const std::string& name) const { return ReadFile(Path(name)); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
}

bool TempDir::Has(const std::string& name) const { return std::filesystem::exists(path / name); }

size_t TempDir::Count() const {
    // Not recursive: a subfolder counts as one, whatever it holds.
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator()));
}

void TempDir::Empty() const {
    std::error_code error;
    // If the folder cannot be opened, the iterator equals the end and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        std::filesystem::remove_all(entry.path(), error);
}

}  // namespace support
