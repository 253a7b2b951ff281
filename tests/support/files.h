// Files for tests: a temporary folder of a test's own and whole-file reading.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace support {

// The whole file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The whole file into data; false (data empty) when it cannot be read.
bool ReadFile(const std::string& path, std::string& data);

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes. A test that cannot get one stops the program, saying why.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "docreader-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The path of a file in the folder.
    std::string Path(const std::string& name) const;
    // A file of the folder whole, or "" when it cannot be read.
    std::string Read(const std::string& name) const;
    // Makes or replaces a file of the folder with these bytes.
    void Write(const std::string& name, const std::string& bytes) const;
    bool Has(const std::string& name) const;
    // How many files and folders the folder holds.
    size_t Count() const;
    // Removes everything in the folder, keeping the folder.
    void Empty() const;

    const std::filesystem::path path;
};

}  // namespace support
