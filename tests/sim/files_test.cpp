// The simulated text-file run time: disk files in the folder, the printer
// device, the 128-byte disk buffer, a disk that fills up, and the error codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "harness.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "support/files.h"

namespace {

// Each test runs a small program on the simulated PC with its own folder as the disk. The programs
// take no arguments, so a test sets the globals below first, runs the program, then compares the
// I/O results it pushed and the bytes left on disk or at the printer. The TempDir base is
// constructed before the members, which is why dir can be initialised from path.
class Files : public ::testing::Test, protected support::TempDir {
protected:
    Files() : support::TempDir("simfiles") {}
    void SetUp() override {
        config = harness::Config();
        config.dir = dir;
    }

    const std::string dir = path;
    sim::SimConfig config;
};

// What the programs below act on, and what they saw.
std::string gName;
// Programs only append here, so a test that checks results clears it before each run or accounts
// for what earlier runs left.
std::vector<uint16_t> gResults;
int gCount;

// The name goes over as a pointer and a one-byte length; the cast keeps only the low eight bits,
// so names here must stay under 256 bytes.
void Bind(uint8_t slot = PrintOutput) {
    AssignFile(slot, reinterpret_cast<const uint8_t*>(gName.data()), static_cast<uint8_t>(gName.size()));
}

// Reset has to come first: Rewrite creates a missing file, and NEW.TXT would then no longer give 2
// for the Reset. Reading IoResult after each call keeps the two errors apart.
void ResetThenRewriteProgram() {
    Bind();
    ResetFile(PrintOutput);
    gResults.push_back(IoResult());
    RewriteFile(PrintOutput);
    gResults.push_back(IoResult());
    EndProgram(0);
}

TEST_F(Files, NamesInsideTheFolderOnly) {
    // The cases share this folder and run in order, so a file one of them rewrites stays for the
    // next. The backslash name opens the same old.txt, while sub/../../x is refused although it
    // starts inside.
    mkdir((dir + "/sub").c_str(), 0755);
    Write("sub/old.txt", "x");
    const struct {
        const char* name;
        uint16_t reset, rewrite;
    } cases[] = {
        {"NEW.TXT", 2, 0},     {"sub/old.txt", 0, 0}, {"sub\\old.txt", 0, 0}, {"", 2, 2},
        {"../x", 3, 3},        {"/tmp/x", 3, 3},      {"sub/../../x", 3, 3},  {"C:X", 3, 3},
        {"none/x", 3, 3},      {"sub", 5, 5},         {"LPT1", 0, 0},         {"prn", 0, 0},
        {"lpt1:", 0, 0},
    };
    for (const auto& c : cases) {
        gName = c.name;
        gResults.clear();
        sim::SimResult result = harness::RunProgram(ResetThenRewriteProgram, config);
        ASSERT_TRUE(result.ended) << c.name << " " << result.fault;
        EXPECT_EQ(gResults, (std::vector<uint16_t>{c.reset, c.rewrite})) << c.name;
    }
    EXPECT_EQ(Read("sub/old.txt"), "");  // rewritten
}

// One IoResult covers the rewrite and all three writes; a second covers the close. The bytes 0x10
// and 0xDC must pass unchanged, and the line end adds CR LF, so seven bytes come out.
void WriterProgram() {
    Bind();
    RewriteFile(PrintOutput);
    const uint8_t text[] = {'h', 'i', 0x10, 0xDC};
    WriteFileString(PrintOutput, text, 4);
    WriteFileLineEnd(PrintOutput);
    WriteFileChar(PrintOutput, 'z');
    gResults.push_back(IoResult());
    CloseFile(PrintOutput);
    gResults.push_back(IoResult());
    EndProgram(0);
}

TEST_F(Files, DiskAndPrinterGetTheBytesWritten) {
    gName = "OUT";
    gResults.clear();
    harness::RunProgram(WriterProgram, config);
    EXPECT_EQ(Read("OUT"), "hi\x10\xDC\r\nz");
    EXPECT_EQ(gResults, (std::vector<uint16_t>{0, 0}));

    gName = "Lpt1";
    config.lpt1Path = dir + "/printer.bin";
    sim::SimResult result = harness::RunProgram(WriterProgram, config);
    EXPECT_EQ(result.lpt1, "hi\x10\xDC\r\nz");
    EXPECT_EQ(Read("printer.bin"), result.lpt1);
}

std::vector<long> gSizes;
std::string gPath;

// Gives -1 for a missing file, so it can't be mistaken for an empty one. gPath must name the same
// file that gName does inside the simulation.
long SizeOnDisk() {
    struct stat info;
    return stat(gPath.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Writes gCount bytes one at a time, noting the I/O result of each and what
// the disk holds; the printer's bytes must be there at once.
void ByteWriterProgram() {
    Bind();
    RewriteFile(PrintOutput);
    // Leaves gCount entries in gSizes but gCount + 1 in gResults, the last being the close.
    for (int i = 0; i < gCount; ++i) {
        WriteFileChar(PrintOutput, static_cast<uint8_t>('a' + i % 26));
        gResults.push_back(IoResult());
        gSizes.push_back(SizeOnDisk());
    }
    CloseFile(PrintOutput);
    gResults.push_back(IoResult());
    EndProgram(0);
}

TEST_F(Files, DiskOutputGoesThroughA128ByteBuffer) {
    gName = "BUF";
    gPath = dir + "/BUF";
    gCount = 300;
    gResults.clear();
    gSizes.clear();
    harness::RunProgram(ByteWriterProgram, config);
    // Index 126 is the state after 127 writes, all still buffered. Two full buffers reach the disk
    // during the loop, and the remaining 44 bytes wait for the close.
    EXPECT_EQ(gSizes[126], 0);
    EXPECT_EQ(gSizes[127], 128);  // the write that fills the buffer
    EXPECT_EQ(gSizes[254], 128);
    EXPECT_EQ(gSizes[255], 256);
    EXPECT_EQ(Read("BUF").size(), 300u);  // the rest at close
    // 300 writes and the close, all without error.
    EXPECT_EQ(std::count(gResults.begin(), gResults.end(), 0), 301);
}

TEST_F(Files, PrinterOutputPassesOnAtOnce) {
    gName = "LPT1";
    gPath = dir + "/printer.bin";
    config.lpt1Path = gPath;
    gCount = 3;
    gSizes.clear();
    harness::RunProgram(ByteWriterProgram, config);
    EXPECT_EQ(gSizes, (std::vector<long>{1, 2, 3}));
}

TEST_F(Files, AFullDiskFailsEveryWriteAfterItsBytes) {
    // An error shows on the write that flushes the buffer, not on the byte that no longer fits.
    // With room for 300 of 400 bytes, flushes at 128 and 256 succeed; the one at 384, index 383,
    // stores 44 bytes and fails, and the last 16 fail at the close. With 128 of 256, index 255
    // fails but leaves nothing buffered, so the close succeeds.
    const struct {
        long long fullAfter;
        int count;
        size_t kept;
        int firstFailure;  // index of the first failing write; count = the close
        bool closeFails;   // the close has buffered bytes to write
    } cases[] = {
        {300, 400, 300, 383, true}, {0, 10, 0, 10, true},      {128, 200, 128, 200, true},
        {128, 256, 128, 255, false}, {50, 100, 50, 100, true},
    };
    for (const auto& c : cases) {
        gName = "FULL";
        gPath = dir + "/FULL";
        gCount = c.count;
        gResults.clear();
        gSizes.clear();
        config.fullAfter = c.fullAfter;
        harness::RunProgram(ByteWriterProgram, config);
        // Each run's Rewrite has to empty FULL first, or the 300 bytes of the first case would
        // still be there when the second expects 0.
        EXPECT_EQ(Read("FULL").size(), c.kept) << c.fullAfter << "/" << c.count;
        // If no result is 101, find gives the end, index count + 1, which matches no case.
        int first = static_cast<int>(std::find(gResults.begin(), gResults.end(), 101) - gResults.begin());
        EXPECT_EQ(first, c.firstFailure) << c.fullAfter << "/" << c.count;
        EXPECT_EQ(gResults.back(), c.closeFails ? 101 : 0) << c.fullAfter << "/" << c.count;
    }
}

TEST_F(Files, APrinterThatIsNotReadyTakesNothing) {
    gName = "LPT1";
    config.printer = sim::PrinterStatus::Offline;
    gResults.clear();
    sim::SimResult result = harness::RunProgram(WriterProgram, config);
    EXPECT_EQ(result.lpt1, "");
    // The printer's error is already there after the writes, before the close; the close's own
    // result is not checked.
    EXPECT_EQ(gResults[0], 160);
}

// Covers a slot that was never bound, which gives 103, and then one open only for reading, where
// the write gives 105 but the close still succeeds.
void MisuseProgram() {
    WriteFileChar(ProbeFileSlot, 'x');
    gResults.push_back(IoResult());
    CloseFile(ProbeFileSlot);
    gResults.push_back(IoResult());
    gResults.push_back(IoResult());  // cleared by the read before
    Bind(ProbeFileSlot);
    ResetFile(ProbeFileSlot);
    WriteFileChar(ProbeFileSlot, 'x');
    gResults.push_back(IoResult());
    CloseFile(ProbeFileSlot);
    gResults.push_back(IoResult());
    EndProgram(0);
}

TEST_F(Files, WritesNeedAFileOpenForWriting) {
    // The file must exist beforehand, since Reset doesn't create one. Its content is compared
    // afterwards to show that the refused write changed nothing.
    Write("IN", "data");
    gName = "IN";
    gResults.clear();
    harness::RunProgram(MisuseProgram, config);
    EXPECT_EQ(gResults, (std::vector<uint16_t>{103, 103, 0, 105, 0}));
    EXPECT_EQ(Read("IN"), "data");
}

void BadSlotProgram() {
    CloseFile(7);
    gResults.push_back(IoResult());
    EndProgram(0);
}

// The run time has no slot 7: nothing there is open.
TEST_F(Files, AnUnknownSlotIsNotOpen) {
    gResults.clear();
    // The program must also reach its end: a bad slot is reported through IoResult and does not
    // stop the run.
    EXPECT_TRUE(harness::RunProgram(BadSlotProgram, config).ended);
    EXPECT_EQ(gResults, std::vector<uint16_t>{103});
}

}  // namespace
