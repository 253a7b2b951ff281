// The text-file run time on the terminal's raw files: disk files behind their
// 128-byte buffer, a full disk, and LPT1 as a file, a device path or a piped
// command.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/term/terminal.h"
#include "runtime/runtime.h"
#include "support/files.h"

namespace {

using term::PrinterTarget;

// The terminal's files lead to target from now on, with every slot closed.
term::FileTable& UseFiles(PrinterTarget target) {
    term::Terminal& t = term::TheTerminal();
    // This destroys the previous table, so a reference from an earlier call is no longer valid.
    // The same goes for TearDown, which drops the table.
    t.files = std::make_unique<term::FileTable>(std::move(target));
    StartRunTime();
    return *t.files;
}

std::string ReadAll(const std::string& path) { return support::ReadFile(path); }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(dir.c_str()), 0);
        signal(SIGPIPE, SIG_IGN);  // as the reader has it: a printer that quits gives a write error
    }
    void TearDown() override {
        term::TheTerminal().files.reset();
        ASSERT_EQ(chdir("/"), 0);
    }
    static void Name(const std::string& name) {
        AssignFile(0, reinterpret_cast<const uint8_t*>(name.data()), static_cast<uint8_t>(name.size()));
    }
    static void Put(const std::string& text) {
        WriteFileString(0, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint8_t>(text.size()));
    }
    const support::TempDir temp{"term-files"};
    const std::string dir = temp.path;
};

// The first 127 bytes stay in the buffer and the file is still empty; the next one fills it and
// all 128 are written. The two bytes of the line end then wait for CloseFile.
TEST_F(FilesTest, DiskOutputIsWrittenInBlocksOf128AndAtClose) {
    UseFiles(PrinterTarget{});
    Name("OUTFILE");
    RewriteFile(0);
    Put(std::string(127, 'a'));
    EXPECT_EQ(ReadAll("OUTFILE").size(), 0u);
    Put("b");
    EXPECT_EQ(ReadAll("OUTFILE").size(), 128u);
    Put("\r\n");
    CloseFile(0);
    EXPECT_EQ(ReadAll("OUTFILE"), std::string(127, 'a') + "b\r\n");
    EXPECT_EQ(IoResult(), 0);
}

TEST_F(FilesTest, NamesTypedInCodePage437AreUtf8OnDisk) {
    UseFiles(PrinterTarget{});
    Name("caf\x82-\x9C.txt");  // café-£.txt
    RewriteFile(0);
    Put("x");
    CloseFile(0);
    EXPECT_EQ(IoResult(), 0);
    EXPECT_EQ(ReadAll("caf\xC3\xA9-\xC2\xA3.txt"), "x");
    Name("caf\x82-\x9C.txt");
    ResetFile(0);
    EXPECT_EQ(IoResult(), 0) << "the existence test finds it under the same name";
    CloseFile(0);
}

TEST_F(FilesTest, OpenFailuresAndTheResultThatClearsOnRead) {
    UseFiles(PrinterTarget{});
    Name("missing");
    ResetFile(0);
    EXPECT_EQ(IoResult(), 2);
    EXPECT_EQ(IoResult(), 0);
    Name("");
    RewriteFile(0);
    EXPECT_EQ(IoResult(), 2) << "an empty name";
    Name("no/such/dir/file");
    RewriteFile(0);
    // Reading the result also clears it, so the 103 below can come only from the write.
    EXPECT_NE(IoResult(), 0);
    Put("x");
    EXPECT_EQ(IoResult(), 103) << "writing a file that is not open";
}

// Linux lets /dev/full be opened but fails every write to it for lack of space. The first 100
// bytes only go into the buffer, so no error shows; 28 more make 128 and force the write that
// fails.
TEST_F(FilesTest, AFullDiskFailsTheWriteThatFillsTheBuffer) {
    UseFiles(PrinterTarget{});
    Name("/dev/full");
    RewriteFile(0);
    EXPECT_EQ(IoResult(), 0);
    Put(std::string(100, 'x'));
    EXPECT_EQ(IoResult(), 0);
    Put(std::string(28, 'x'));
    EXPECT_EQ(IoResult(), 101);
    CloseFile(0);
}

TEST_F(FilesTest, PrinterFileTargetGetsEveryWriteAtOnceAndJobsAddUp) {
    term::FileTable& files = UseFiles(term::ChoosePrinter((dir + "/printer.out").c_str()));
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    for (int job = 0; job < 2; ++job) {
        Name(job ? "PRN" : "lpt1");
        RewriteFile(0);
        // The literal is split because C is also a hex digit and would otherwise be read as part
        // of the escape. It makes three bytes, so the file holds 3 after the first job and 6 after
        // the second: opening the printer again must not empty the file.
        Put("\x1b" "C\x42");
        EXPECT_EQ(ReadAll("printer.out").size(), 3u * (job + 1)) << "device output is not buffered";
        CloseFile(0);
    }
    EXPECT_EQ(IoResult(), 0);
}

std::string TakeAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    if (lseek(fd, 0, SEEK_SET) == 0)
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

TEST_F(FilesTest, PrinterCommandRunsInTheShellWithItsOutputKept) {
    term::FileTable& files = UseFiles(term::ChoosePrinter("|tee  piped.out | wc -c; echo oops >&2"));
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    for (int job = 0; job < 2; ++job) {
        Name("LPT1");
        RewriteFile(0);
        Put("page 1\r\n\f");
        CloseFile(0);  // waits for the command
        EXPECT_EQ(IoResult(), 0) << "job " << job;
    }
    EXPECT_EQ(ReadAll("piped.out"), "page 1\r\n\f");
    EXPECT_EQ(TakeAll(files.TakeCommandOutput()), "9\noops\n9\noops\n") << "both jobs' output and errors, in order";
}

// However the printer fails the job, the close says so: a command's status,
// a command that stops reading, a device that refuses the bytes.
TEST_F(FilesTest, PrinterThatFailsTheJobFailsItsClose) {
    const struct {
        const char* setting;
        size_t bytes;
    } cases[] = {
        {"|cat >/dev/null; exit 3", 10},
        {"|no-such-printer-command", 10},
        {"|kill -9 $$", 10},
        {"|true", 200000},  // more than the pipe holds: the writes fail
        {"/dev/full", 10},
    };
    for (const auto& c : cases) {
        UseFiles(term::ChoosePrinter(c.setting));
        Name("LPT1");
        RewriteFile(0);
        ASSERT_EQ(IoResult(), 0) << c.setting;
        for (size_t sent = 0; sent < c.bytes; sent += 100) Put(std::string(100, 'x'));
        IoResult();
        CloseFile(0);
        EXPECT_NE(IoResult(), 0) << c.setting;
    }
}

// A job the program cancelled at an Esc it read (nothing written after it)
// is closed without waiting for its command; one that went on waits.
TEST_F(FilesTest, APrinterJobCancelledAtAnEscDoesNotWaitForItsCommand) {
    term::FileTable& files = UseFiles(term::ChoosePrinter("|echo $$ >command-pid; cat >/dev/null; sleep 30"));
    Name("LPT1");
    RewriteFile(0);
    Put("page 1");
    files.EscTaken();
    CloseFile(0);
    EXPECT_EQ(IoResult(), 0) << "a cancel is no failure";
    std::string pid;
    for (int i = 0; i < 500 && pid.empty(); ++i) {
        pid = ReadAll("command-pid");
        if (pid.empty()) usleep(10000);
    }
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(kill(std::stoi(pid), 0), 0) << "the close waited for the command";
    kill(-std::stoi(pid), SIGKILL);

    UseFiles(term::ChoosePrinter("|cat >/dev/null; exit 4"));
    Name("LPT1");
    RewriteFile(0);
    term::TheTerminal().files->EscTaken();
    Put("page 1");  // the job went on after the Esc
    CloseFile(0);
    EXPECT_NE(IoResult(), 0) << "the command's status was not waited for";
}

TEST_F(FilesTest, PrinterPipeWithAReaderGetsTheJob) {
    ASSERT_EQ(mkfifo("lp-pipe", 0644), 0);
    // The reading end is opened first and without blocking, so the open doesn't wait for a writer
    // and the reads below can't hang.
    int reader = open("lp-pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    term::FileTable& files = UseFiles(term::ChoosePrinter("lp-pipe"));
    EXPECT_EQ(term::PrinterStatus(files.Printer()), 0x90);
    char probe = 0;
    // On such a pipe, read gives -1 while a writer has it open and no data is there, but 0 once
    // there is no writer. The status test must therefore keep its end open for the job.
    EXPECT_EQ(read(reader, &probe, 1), -1) << "the status test ended the reader's input before the job";
    Name("LPT1");
    RewriteFile(0);
    Put("page");
    CloseFile(0);
    EXPECT_EQ(IoResult(), 0);
    // The array starts as zeros and is longer than the job, so the four bytes read are followed by
    // a terminator.
    char got[8] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    EXPECT_EQ(std::string(got), "page");
    close(reader);
}

TEST_F(FilesTest, PrinterThatCannotBeReachedIsNotReady) {
    ASSERT_EQ(mkdir("a-folder", 0755), 0);
    ASSERT_EQ(mkfifo("a-pipe", 0644), 0);  // nothing reads it
    const char* settings[] = {"/no/such/dir/lp0", "|", "|  ", "a-folder"};
    for (const char* setting : settings) {
        term::FileTable& files = UseFiles(term::ChoosePrinter(setting));
        EXPECT_EQ(term::PrinterStatus(files.Printer()) & 0xB8, 0x80) << setting;
        Name("LPT1");
        RewriteFile(0);
        EXPECT_NE(IoResult(), 0) << setting;
    }
    // The shell is asked about a command's first word; only the shell can
    // judge a line that starts otherwise.
    const struct {
        const char* setting;
        uint8_t status;
    } commands[] = {
        {"|no-such-printer-command -o raw", 0x80}, {"|  no-such-printer-command", 0x80},
        {"|lpr-that-is-not-there", 0x80},          {"|cat>x", 0x90},
        {"|exec cat", 0x90},                      {"|{ cat; }", 0x90},
        {"|'no such' program", 0x90},
    };
    for (const auto& c : commands) {
        term::FileTable& files = UseFiles(term::ChoosePrinter(c.setting));
        EXPECT_EQ(term::PrinterStatus(files.Printer()) & 0xB8, c.status) << c.setting;
    }
    // A pipe nobody reads fails the job at once; it never holds the reader.
    term::FileTable& files = UseFiles(term::ChoosePrinter("a-pipe"));
    EXPECT_EQ(term::PrinterStatus(files.Printer()) & 0xB8, 0x80) << "a pipe nobody reads is ready";
    Name("LPT1");
    RewriteFile(0);
    EXPECT_NE(IoResult(), 0);
}

}  // namespace
