// The I/O results of the text-file run time, one table run on whichever
// platform's primitives the test is linked with: open, create, write and close
// errors, devices against disk files, the 128-byte buffer and a full disk.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform_run.h"
#include "runtime/runtime.h"
#include "support/files.h"

namespace {

// Runs a table of small file programs against the run time, comparing the I/O result after each
// operation and, where a step asks for it, a file's size. The test makes a fresh folder for a
// case, sets gDir and gCase, and hands CaseProgram to RunProgram. That takes a plain function, so
// the case, the folder and the failures travel through globals. CaseProgram passes the steps to
// Perform, and Check keeps mismatches as text. Only after the run does the test report them and
// compare the file's final content.
enum class Op { Assign, Reset, Rewrite, Write, Close, Result };

// One operation, the I/O result right after it, and what is then on disk in
// the step's file and at the printer (-1: not looked at).
struct Step {
    Op op;
    std::string text;  // Assign: the name; Write: the bytes
    uint16_t result = 0;
    long diskSize = -1;
    long printerSize = -1;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string file;     // the disk file the sizes and content are of
    std::string content;  // its bytes at the end; "-" for none
    bool fullDisk = false;
    uint8_t slot = PrintOutput;
};

std::string Bytes(size_t count, char c) { return std::string(count, c); }

// Has to stand above kCases: objects in one source file are initialised in order of definition,
// and the full-disk case copies this name.
const std::string kFull = runtime_test::FullDiskName();

// In the buffer case 127 bytes leave the disk at 0, one more makes 128 and all go out, CR LF waits
// in the buffer, and close brings the file to 130. On the full disk, 100 bytes only fill the
// buffer, the next 28 force the failing write, and a last byte gives close something to fail on.
const Case kCases[] = {
    {"a missing file", {{Op::Assign, "missing"}, {Op::Reset, "", 2}, {Op::Result, "", 0}}, "missing", "-"},
    {"an empty name", {{Op::Assign, ""}, {Op::Reset, "", 2}, {Op::Rewrite, "", 2}}, "", "-"},
    {"a NUL inside the name", {{Op::Assign, std::string("OUT\0X", 5)}, {Op::Rewrite, "", 3}}, "OUT", "-"},
    {"a folder that is not there", {{Op::Assign, "none/OUT"}, {Op::Reset, "", 3}, {Op::Rewrite, "", 3}}, "", "-"},
    {"a folder for a file", {{Op::Assign, "sub"}, {Op::Reset, "", 5}, {Op::Rewrite, "", 5}}, "", "-"},
    {"writing and closing a closed slot", {{Op::Write, "x", 103}, {Op::Close, "", 103}}, "", "-"},
    {"a slot past the table", {{Op::Close, "", 103}}, "", "-", false, 7},
    {"the printer opened for reading",
     {{Op::Assign, "LPT1"}, {Op::Reset, "", 0}, {Op::Write, "x", 105, -1, 0}, {Op::Close, "", 0}}, "", "-"},
    {"a disk file opened for reading",
     {{Op::Assign, "IN"}, {Op::Reset, "", 0}, {Op::Write, "x", 105, 4}, {Op::Close, "", 0}}, "IN", "data"},
    {"the buffer written when it fills and at close",
     {{Op::Assign, "OUT"}, {Op::Rewrite, "", 0, 0}, {Op::Write, Bytes(127, 'a'), 0, 0}, {Op::Write, "b", 0, 128},
      {Op::Write, "\r\n", 0, 128}, {Op::Close, "", 0, 130}},
     "OUT", Bytes(127, 'a') + "b\r\n"},
    {"rewriting truncates", {{Op::Assign, "IN"}, {Op::Rewrite, "", 0, 0}, {Op::Close, "", 0, 0}}, "IN", ""},
    {"binding again closes and writes out",
     {{Op::Assign, "OUT"}, {Op::Rewrite, "", 0}, {Op::Write, "xyz", 0, 0}, {Op::Assign, "IN", 0, 3}}, "OUT", "xyz"},
    {"every printer name is the device, written at once",
     {{Op::Assign, "prn"}, {Op::Rewrite, "", 0, -1, 0}, {Op::Write, "ab", 0, -1, 2}, {Op::Close, "", 0, -1, 2},
      {Op::Assign, "Lpt1:"}, {Op::Rewrite, "", 0, -1, 2}, {Op::Write, "c", 0, -1, 3}, {Op::Close, "", 0, -1, 3}},
     "", "-"},
    {"a full disk fails the write that fills the buffer, and the close",
     {{Op::Assign, kFull}, {Op::Rewrite, "", 0}, {Op::Write, Bytes(100, 'x'), 0}, {Op::Write, Bytes(28, 'x'), 101},
      {Op::Write, "x", 0}, {Op::Close, "", 101}},
     "", "-", true},
};

const Case* gCase;
std::string gDir;
std::vector<std::string> gFailures;

// A file that cannot be examined gives -1, so an expected size of 0 also demands that the file
// exists.
long SizeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

void Check(size_t index, const char* what, long expected, long got) {
    if (expected == got) return;
    gFailures.push_back("step " + std::to_string(index + 1) + ": " + what + " " + std::to_string(got) +
                        ", expected " + std::to_string(expected));
}

void Perform(const Step& step) {
    const uint8_t slot = gCase->slot;
    const auto* bytes = reinterpret_cast<const uint8_t*>(step.text.data());
    // Lengths are one byte, so a step's text may have at most 255 bytes; 256 would wrap to 0.
    const auto length = static_cast<uint8_t>(step.text.size());
    switch (step.op) {
    case Op::Assign: AssignFile(slot, bytes, length); break;
    case Op::Reset: ResetFile(slot); break;
    case Op::Rewrite: RewriteFile(slot); break;
    case Op::Write:
        // One byte takes the character call and other lengths the string call, so the table
        // reaches the 128-byte limit through both.
        if (length == 1) WriteFileChar(slot, bytes[0]);
        else WriteFileString(slot, bytes, length);
        break;
    case Op::Close: CloseFile(slot); break;
    // Does nothing, so the IoResult that follows shows what the previous step's read left: 0 after
    // a failed Reset's 2.
    case Op::Result: break;
    }
}

void CaseProgram() {
    for (size_t i = 0; i < gCase->steps.size(); ++i) {
        const Step& step = gCase->steps[i];
        Perform(step);
        Check(i, "result", step.result, IoResult());
        if (step.diskSize >= 0) Check(i, "bytes on disk", step.diskSize, SizeOf(gDir + "/" + gCase->file));
        if (step.printerSize >= 0) Check(i, "bytes at the printer", step.printerSize, SizeOf(gDir + "/printer.out"));
    }
    // Whatever a case leaves open is closed, so its file can be read.
    CloseFile(gCase->slot);
    // Drops the 103 that the extra close leaves when the case has already closed its slot.
    IoResult();
}

// A file's bytes, or "-" when there is none to read.
std::string ReadFile(const std::string& path) {
    std::string data;
    return support::ReadFile(path, data) ? data : "-";
}

TEST(IoResults, EveryCaseGivesTheSameResults) {
    for (const Case& c : kCases) {
        const support::TempDir dir("runtime-io");
        gDir = dir.path;
        ASSERT_EQ(mkdir((gDir + "/sub").c_str(), 0755), 0);
        std::ofstream(gDir + "/IN") << "data";
        std::ofstream(gDir + "/printer.out");
        gCase = &c;
        gFailures.clear();
        runtime_test::RunProgram(CaseProgram, runtime_test::Setup{gDir, c.fullDisk});
        for (const std::string& failure : gFailures) {
            ADD_FAILURE() << c.name << ", " << failure;
        }
        if (!c.file.empty()) {
            EXPECT_EQ(ReadFile(gDir + "/" + c.file), c.content) << c.name;
        }
    }
}

}  // namespace
