// The terminal's text files: disk files behind their 128-byte buffer, a
// full disk, and LPT1 as a file, a device path or a piped command.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/term/files.h"

namespace {

using term::FileRunTime;
using term::PrinterTarget;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/term-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir("/"), 0);
        std::string command = "rm -rf " + dir;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void Name(FileRunTime& files, const std::string& name) {
        files.Assign(0, reinterpret_cast<const uint8_t*>(name.data()), static_cast<uint8_t>(name.size()));
    }
    static void Put(FileRunTime& files, const std::string& text) {
        files.Write(0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::string dir;
};

TEST_F(FilesTest, DiskOutputIsWrittenInBlocksOf128AndAtClose) {
    FileRunTime files(PrinterTarget{});
    Name(files, "OUTFILE");
    files.Rewrite(0);
    Put(files, std::string(127, 'a'));
    EXPECT_EQ(ReadAll("OUTFILE").size(), 0u);
    Put(files, "b");
    EXPECT_EQ(ReadAll("OUTFILE").size(), 128u);
    Put(files, "\r\n");
    files.Close(0);
    EXPECT_EQ(ReadAll("OUTFILE"), std::string(127, 'a') + "b\r\n");
    EXPECT_EQ(files.TakeResult(), 0);
}

TEST_F(FilesTest, OpenFailuresAndTheResultThatClearsOnRead) {
    FileRunTime files(PrinterTarget{});
    Name(files, "missing");
    files.Reset(0);
    EXPECT_EQ(files.TakeResult(), 2);
    EXPECT_EQ(files.TakeResult(), 0);
    Name(files, "");
    files.Rewrite(0);
    EXPECT_EQ(files.TakeResult(), 2) << "an empty name";
    Name(files, "no/such/dir/file");
    files.Rewrite(0);
    EXPECT_NE(files.TakeResult(), 0);
    Put(files, "x");
    EXPECT_EQ(files.TakeResult(), 103) << "writing a file that is not open";
}

TEST_F(FilesTest, AFullDiskFailsTheWriteThatFillsTheBuffer) {
    FileRunTime files(PrinterTarget{});
    Name(files, "/dev/full");
    files.Rewrite(0);
    EXPECT_EQ(files.TakeResult(), 0);
    Put(files, std::string(100, 'x'));
    EXPECT_EQ(files.TakeResult(), 0);
    Put(files, std::string(28, 'x'));
    EXPECT_EQ(files.TakeResult(), 101);
    files.Close(0);
}

TEST_F(FilesTest, PrinterFileTargetGetsEveryWriteAtOnceAndJobsAddUp) {
    FileRunTime files(term::ChoosePrinter((dir + "/printer.out").c_str()));
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    for (int job = 0; job < 2; ++job) {
        Name(files, job ? "PRN" : "lpt1");
        files.Rewrite(0);
        Put(files, "\x1b" "C\x42");
        EXPECT_EQ(ReadAll("printer.out").size(), 3u * (job + 1)) << "device output is not buffered";
        files.Close(0);
    }
    EXPECT_EQ(files.TakeResult(), 0);
}

TEST_F(FilesTest, PrinterCommandReceivesTheBytesAndItsOutputIsDiscarded) {
    PrinterTarget target = term::ChoosePrinter("|tee  piped.out");
    ASSERT_EQ(target.args.size(), 2u) << "arguments split at blanks";
    FileRunTime files(target);
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    Name(files, "LPT1");
    files.Rewrite(0);
    Put(files, "page 1\r\n\f");
    files.Close(0);  // waits for the command
    EXPECT_EQ(ReadAll("piped.out"), "page 1\r\n\f");
    EXPECT_EQ(files.TakeResult(), 0);
}

TEST_F(FilesTest, PrinterPipeWithAReaderGetsTheJob) {
    ASSERT_EQ(mkfifo("lp-pipe", 0644), 0);
    int reader = open("lp-pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileRunTime files(term::ChoosePrinter("lp-pipe"));
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    char probe = 0;
    EXPECT_EQ(read(reader, &probe, 1), -1) << "the status test ended the reader's input before the job";
    Name(files, "LPT1");
    files.Rewrite(0);
    Put(files, "page");
    files.Close(0);
    EXPECT_EQ(files.TakeResult(), 0);
    char got[8] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "page");
    close(reader);
}

TEST_F(FilesTest, PrinterThatCannotBeReachedIsNotReady) {
    ASSERT_EQ(mkdir("a-folder", 0755), 0);
    ASSERT_EQ(mkfifo("a-pipe", 0644), 0);  // nothing reads it
    const char* settings[] = {"|no-such-printer-command -o raw", "/no/such/dir/lp0", "|", "a-folder"};
    for (const char* setting : settings) {
        FileRunTime files(term::ChoosePrinter(setting));
        EXPECT_EQ(term::PrinterStatus(files.Printer()) & 0xB8, 0x80) << setting;
        Name(files, "LPT1");
        files.Rewrite(0);
        EXPECT_NE(files.TakeResult(), 0) << setting;
    }
    // A pipe nobody reads fails the job at once; it never holds the reader.
    FileRunTime files(term::ChoosePrinter("a-pipe"));
    EXPECT_EQ(term::PrinterStatus(files.Printer()) & 0xB8, 0x80) << "a pipe nobody reads is ready";
    Name(files, "LPT1");
    files.Rewrite(0);
    EXPECT_NE(files.TakeResult(), 0);
}

}  // namespace
