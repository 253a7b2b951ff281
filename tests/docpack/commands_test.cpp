// The command line: exit statuses, nothing written on a fault, patching
// readers byte for byte with their file mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "block_writer.h"
#include "commands.h"
#include "host/version.h"
#include "markup.h"
#include "support/files.h"

namespace docpack {
namespace {

// What one run leaves behind: the value RunCommand returned and everything it wrote to each of the
// two streams, kept apart so a test can tell a report from a complaint.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command inside the test process over string streams, so no program is started and the
// exit status is simply a return value. `args` begins with the command word, without a program
// name, and `input` is what "-" reads as standard input.
Outcome Docpack(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class CommandsTest : public ::testing::Test, protected support::TempDir {
protected:
    CommandsTest() : support::TempDir("docpack-test") {}
    bool Exists(const std::string& name) const { return Has(name); }
};

const char kDoc[] = "fA title\n1{link #two} two\n{#two}Two {b}bold{/b}\n";

// Packs through the library directly and gives the expected bytes for the command's output.
// Comparing against it checks the file handling and option parsing around the packing, not the
// packing rules themselves. Give it sources that pack without errors, since only the text and
// colours of the result are used.
std::string BlockOf(const std::string& source, PackOptions options = {}) {
    const PackResult r = PackSource(source, options);
    const std::vector<uint8_t> block = MakeBlock(r.text, r.colours);
    return std::string(block.begin(), block.end());
}

TEST_F(CommandsTest, CommandLineFaultsExitTwo) {
    Write("doc.txt", kDoc);
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape. The same split is needed wherever a hex escape is followed by a digit or a
    // letter from a to f.
    Write("reader", "\x7f" "ELF" + BlockOf(kDoc) + "code");
    const std::string doc = Path("doc.txt");
    // The input files named here exist, so a status of 2 can only come from the arguments
    // themselves; an input that cannot be read gives 1. The rows cover no command, an unknown one,
    // too few or too many inputs, a missing -o or option value, options that the command does not
    // take, and a colour that is not hex.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"patch", Path("reader"), "-o", Path("x")},
        {"frob", doc},
        {"build", doc},
        {"build", doc, "-o"},
        {"build", doc, doc, "-o", Path("x")},
        {"patch", doc, "-o", Path("x")},
        {"check", doc, "--bogus"},
        {"check", doc, "-o", Path("x")},
        {"extract", doc, "--status", "9F"},
        {"build", doc, "-o", Path("x"), "--status", "GG"},
        {"build", doc, "-o", Path("x"), "--normal"},
    };
    for (const auto& args : cases) {
        const Outcome run = Docpack(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        // One newline means one line of complaint, with no usage text after it, even when there
        // are no arguments at all.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    }
    // Most rows name x as their output, so this one check after the loop covers them together.
    EXPECT_FALSE(Exists("x"));
    const Outcome help = Docpack({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"build", "patch", "extract", "check", "--raw", "{link #name}", "{end}"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

// Columns as a terminal counts them: one per UTF-8 character.
TEST_F(CommandsTest, HelpFitsEightyColumnsAndVersionIsOneLine) {
    const Outcome help = Docpack({"--help"});
    std::istringstream lines(help.out);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for
        // them and they are not counted. A three-byte character such as E2 99 A5 counts once, for
        // its E2. The mask also works where char is signed.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << "help line " << number << ": " << line;
    }
    const Outcome version = Docpack({"--version"});
    EXPECT_EQ(version.status, 0);
    // The expected text comes from the shared version function, so a new version number needs no
    // change here.
    EXPECT_EQ(version.out, host::VersionLine("docpack") + "\n");
}

TEST_F(CommandsTest, BuildWritesTheBlockAndNothingOnError) {
    Write("doc.txt", kDoc);
    Outcome run = Docpack({"build", Path("doc.txt"), "-o", Path("doc.blk"), "--status", "9F"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    PackOptions options;
    // The option text "9F" has to be read as hexadecimal to match this value.
    options.status = 0x9F;
    EXPECT_EQ(Read("doc.blk"), BlockOf(kDoc, options));

    Write("bad.txt", "fT\nok\n{link #nowhere} ♥\n");
    // An output that already exists must keep its content when the build fails, so the file may
    // not be opened for writing before the source has packed.
    Write("old.blk", "keep me");
    run = Docpack({"build", Path("bad.txt"), "-o", Path("old.blk")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Path("bad.txt") + ":3:1: error: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Path("bad.txt") + ":3:17: error: "), std::string::npos) << run.err;
    EXPECT_EQ(Read("old.blk"), "keep me");
    // A missing input is a failure of the work, status 1, not a fault in the command line, and it
    // must not leave an empty output file.
    run = Docpack({"build", Path("missing.txt"), "-o", Path("new.blk")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(Exists("new.blk"));

    run = Docpack({"build", "-", "-o", Path("stdin.blk")}, kDoc);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("stdin.blk"), BlockOf(kDoc));
    // With "-" as output the block goes to standard output, which must then hold the block's bytes
    // and nothing else.
    run = Docpack({"build", Path("doc.txt"), "-o", "-"});
    EXPECT_EQ(run.out, BlockOf(kDoc));
}

TEST_F(CommandsTest, OutputThroughALinkReplacesTheFileNotTheLink) {
    Write("doc.txt", kDoc);
    Write("real.blk", "old");
    ASSERT_EQ(symlink(Path("real.blk").c_str(), Path("link.blk").c_str()), 0);
    const Outcome run = Docpack({"build", Path("doc.txt"), "-o", Path("link.blk")});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. Replacing the name link.blk with
    // a new file would leave a regular file here and the old content in real.blk.
    ASSERT_EQ(lstat(Path("link.blk").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Read("real.blk"), BlockOf(kDoc));
}

// An output named as the input, even through a link, would destroy the
// input: refused before anything is read; a reader may be patched in place.
TEST_F(CommandsTest, OutputOverItsOwnInputIsRefused) {
    // The old block differs from the one packed from kDoc, so the patch in place at the end has a
    // visible effect.
    const std::string reader = "\x7f" "ELF" + BlockOf("#old\nold\n") + "code";
    Write("doc.txt", kDoc);
    Write("reader", reader);
    ASSERT_EQ(symlink(Path("doc.txt").c_str(), Path("link.txt").c_str()), 0);
    const std::string doc = Path("doc.txt");
    // The second row reaches the input under another name, so comparing path strings is not enough
    // to refuse it. The patch row writes over the document, its second input; writing over the
    // reader, its first, is the one case allowed and is tested below.
    const std::vector<std::vector<std::string>> cases = {
        {"build", doc, "-o", doc},
        {"build", doc, "-o", Path("link.txt")},
        {"html", doc, "-o", doc},
        {"patch", Path("reader"), doc, "-o", doc},
        {"extract", Path("reader"), "-o", Path("reader")},
    };
    for (const auto& args : cases) {
        const Outcome run = Docpack(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.err.find("itself"), std::string::npos) << shown << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    }
    // The refusals must have left both inputs byte for byte as they were.
    EXPECT_EQ(Read("doc.txt"), kDoc);
    EXPECT_EQ(Read("reader"), reader);

    const Outcome inPlace = Docpack({"patch", Path("reader"), doc, "-o", Path("reader")});
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_EQ(Read("reader"), "\x7f" "ELF" + BlockOf(kDoc) + "code");
}

TEST_F(CommandsTest, CheckReportsAndWritesNothing) {
    Write("doc.txt", std::string(kDoc) + std::string(85, 'w') + "\n");
    const Outcome run = Docpack({"check", Path("doc.txt")});
    // Warnings alone do not change the status; only errors make it 1.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(":4:81: warning: "), std::string::npos) << run.err;
    for (const char* part : {"of 10000 bytes used", "body lines: 3", "menu picks: 1", "Alt-1  line 2  Two bold",
                             "links: 1", "anchors: 1", "#two  line 2", "title \"A title\""}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    EXPECT_EQ(Docpack({"check", "-"}, "{x}").status, 1);
}

// Colour options are linted as colour markup is: one line each, and the
// command still runs.
TEST_F(CommandsTest, ColourOptionsOfOneDigitOrHiddenTextAreWarned) {
    // Two values follow their option as a separate argument and one is joined with "=", so both
    // spellings are covered. In 11 the first digit is the background and the second the text, both
    // blue.
    const Outcome run = Docpack({"check", "-", "--normal", "11", "--status=00", "--highlight", "1"}, "x\n");
    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so the order of the warnings counts too, and the one-digit
    // value must get one warning only.
    EXPECT_EQ(run.err,
              "docpack: warning: --normal 11: blue on blue: the text cannot be seen\n"
              "docpack: warning: --status 00: black on black: the text cannot be seen\n"
              "docpack: warning: --highlight 1: one hex digit, read as 01 (blue on black); write both, as "
              "--highlight 01 or --highlight 10\n");
    // Two digits with distinct colours draw no warning, with or without the 0x prefix.
    EXPECT_EQ(Docpack({"check", "-", "--status", "9F", "--normal", "0x1f"}, "x\n").err, "");
}

// However many there are, every error shown comes first: the first 50 of
// them, then the warnings, one of a kind in any 10 source lines, then the
// counts of both.
TEST_F(CommandsTest, ErrorsComeFirstAndBothAreCappedWithTheirCounts) {
    std::string source = "fT\n";
    for (int i = 0; i < 60; ++i) source += std::string(90, 'w') + "\n";
    source += "{bold}\n";  // the one error
    Write("wide.txt", source);
    const Outcome run = Docpack({"check", Path("wide.txt")});
    EXPECT_EQ(run.status, 1);
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(firstLine.find(": error: "), std::string::npos) << run.err.substr(0, 400);
    for (int line : {2, 12, 22, 32, 42, 52}) {
        EXPECT_NE(run.err.find(":" + std::to_string(line) + ":81: warning: "), std::string::npos) << line;
    }
    EXPECT_EQ(run.err.find(":3:81: warning: "), std::string::npos) << "told on line 2 already";
    EXPECT_NE(run.err.find("docpack: 60 warnings, 6 shown: one of a kind in any 10 source lines, at most 50\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("docpack: 1 error in "), std::string::npos);

    std::string faults;
    for (int i = 0; i < 3109; ++i) faults += "{x}\n";
    Write("faults.txt", faults);
    const Outcome many = Docpack({"check", Path("faults.txt")});
    EXPECT_EQ(many.status, 1);
    // Fifty errors and the closing count make 51 lines.
    EXPECT_EQ(std::count(many.err.begin(), many.err.end(), '\n'), 51) << many.err.substr(0, 400);
    EXPECT_NE(many.err.find(":50:1: error: "), std::string::npos);
    EXPECT_EQ(many.err.find(":51:1: error: "), std::string::npos);
    EXPECT_NE(many.err.find("docpack: 3,109 errors in " + Path("faults.txt") + ", the first 50 shown; nothing written\n"),
              std::string::npos)
        << many.err.substr(many.err.size() - 200);
}

// Text in another encoding, programs and binary data: one line saying
// which, for either kind of source, and nothing written.
TEST_F(CommandsTest, FilesThatAreNoTextAreRefusedInOneLine) {
    // Lengths are passed wherever a literal holds NUL bytes, since building a string from the bare
    // pointer would stop at the first one.
    const std::string utf16le = std::string("\xFF\xFE", 2) + std::string("#\0T\0\n\0", 6);
    // No byte-order mark here: the encoding can be told only from where the zero bytes fall, after
    // each character for little-endian UTF-16 and, in the next string, three before each for
    // big-endian UTF-32.
    std::string bare16;
    for (char c : std::string("# Title\n\nSome text for the check.\n")) bare16 += std::string{c, '\0'};
    std::string bare32be;
    for (char c : std::string("# Title\n\nSome text.\n")) bare32be += std::string{'\0', '\0', '\0', c};
    // A PE file keeps the offset of its PE signature at byte 60. "MZ" and 58 zeros reach that
    // byte, the four bytes there say 0x80, and 64 more zeros bring the signature to offset 128.
    // The plain MZ row below has zeros at byte 60 and so counts as a DOS program.
    std::string pe = "MZ" + std::string(58, '\0') + std::string("\x80\0\0\0", 4) + std::string(64, '\0') +
                     std::string("PE\0\0", 4);
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be
    // tried first. In the last row the text before the NUL is 16 characters long, which gives
    // offset 16 counted from zero.
    const struct {
        std::string data;
        const char* kind;
    } cases[] = {
        {utf16le, "UTF-16 text (little-endian, with a byte-order mark), not UTF-8: save it as UTF-8"},
        {std::string("\xFE\xFF\0#", 4), "UTF-16 text (big-endian, with a byte-order mark), not UTF-8: save it as UTF-8"},
        {std::string("\xFF\xFE\0\0#\0\0\0", 8),
         "UTF-32 text (little-endian, with a byte-order mark), not UTF-8: save it as UTF-8"},
        {bare16, "UTF-16 text (little-endian), not UTF-8: save it as UTF-8"},
        {bare32be, "UTF-32 text (big-endian), not UTF-8: save it as UTF-8"},
        {"\x7F" "ELF\x02\x01\x01", "a Linux program (ELF), not a document source"},
        {"MZ\x90" + std::string(61, '\0'), "a DOS program (MZ), not a document source"},
        {pe, "a Windows program (PE), not a document source"},
        {"text, then a NUL" + std::string(1, '\0') + "and more", "binary data (a NUL byte at offset 16), not a document source"},
    };
    for (const auto& c : cases) {
        // The name decides between docpack's own format and Markdown, and both must give the same
        // refusal.
        for (const char* name : {"doc.txt", "doc.md"}) {
            Write(name, c.data);
            const Outcome run = Docpack({"build", Path(name), "-o", Path("out.blk")});
            EXPECT_EQ(run.status, 1) << c.kind;
            EXPECT_EQ(run.err, "docpack: " + Path(name) + " is " + c.kind + "; nothing written\n");
            EXPECT_FALSE(Exists("out.blk"));
        }
    }
    // Text that starts like a program but holds no NUL is text.
    Write("mz.txt", "MZ is how this line starts.\n");
    EXPECT_EQ(Docpack({"check", Path("mz.txt")}).status, 0);
    // Bytes as they stand are taken as they are.
    Write("raw.txt", std::string("a\0b\n", 4));
    EXPECT_EQ(Docpack({"check", Path("raw.txt"), "--raw"}).status, 0);
}

// Inputs that are no file, or cannot be read whole, and outputs that cannot
// be written: one line with the reason, exit 1, never an abort.
TEST_F(CommandsTest, InputsAndOutputsThatFailSayWhy) {
    Write("doc.txt", kDoc);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0777), 0);
    // Some rows lean on Linux special files: /proc/self/mem opens but fails when read from its
    // start, and /dev/full accepts an open but fails writes for lack of space. They reach errors
    // that come after a successful open.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"check", Path("folder")}, "it is a folder"},
        {{"check", "/dev/null"}, "it is a device, not a file"},
        {{"build", Path("gone.txt"), "-o", Path("x.blk")}, "No such file or directory"},
        {{"check", "/proc/self/mem"}, "Input/output error"},
        {{"patch", Path("folder"), Path("doc.txt"), "-o", Path("x")}, "it is a folder"},
        {{"extract", Path("folder")}, "it is a folder"},
        {{"build", Path("doc.txt"), "-o", "/dev/full"}, "No space left on device"},
        {{"build", Path("doc.txt"), "-o", Path("folder/missing/x.blk")}, "No such file or directory"},
    };
    for (const auto& c : cases) {
        const Outcome run = Docpack(c.args);
        EXPECT_EQ(run.status, 1) << c.args[1] << ": " << run.err;
        // The reason must end the line, directly before the newline.
        EXPECT_NE(run.err.find(std::string(": ") + c.reason + "\n"), std::string::npos) << c.args[1] << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(Exists("x.blk"));

    // Standard input whose read fails, as a folder's does.
    struct FailingInput : std::streambuf {
        // The stream catches an exception thrown by its buffer and sets its bad bit, so the
        // failure shows only as stream state. The reason in the expected message is the text for
        // the errno value set here.
        int_type underflow() override {
            errno = EISDIR;
            throw std::ios_base::failure("read");
        }
    } failing;
    std::istream folderIn(&failing);
    std::ostringstream out, readErr;
    EXPECT_EQ(RunCommand({"check", "-"}, folderIn, out, readErr), 1);
    EXPECT_EQ(readErr.str(), "docpack: cannot read standard input: Is a directory\n");

    std::istringstream in;
    // A stream without a buffer is bad from its construction, so whatever is written to it fails.
    std::ostream broken(nullptr);  // standard output that takes nothing
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"build", Path("doc.txt"), "-o", "-"}, in, broken, err), 1);
    EXPECT_NE(err.str().find("docpack: cannot write standard output"), std::string::npos) << err.str();
}

// A control byte in a UTF-8 source is named as the byte; the summary's title
// is row 1 as the reader draws it.
TEST_F(CommandsTest, ControlBytesAreNamedAsBytesAndTheTitleAsShown) {
    Outcome run = Docpack({"check", "-"}, "fT\nline \x05 one\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("<stdin>:2:6: error: byte 0x05 (U+0005) is a control character: write {x05} for that byte"),
              std::string::npos)
        << run.err;
    // In the title, control bytes appear as their code page 437 symbols: 03 as a heart, 0F as a
    // sun, 01 as a face. Even 0F, which starts a link in the body, is drawn there as a symbol.
    const struct {
        const char* source;
        std::string title;
    } cases[] = {
        {"fA\tB\n", "A        B"},
        {"fA{x03}B{x0F}12\n", "A♥B☼12"},
        {"f" "{x01}x\n", "☺x"},
        {"#", std::string(79, 'w')},
    };
    for (const auto& c : cases) {
        std::string source = c.source;
        // The "#" row is only a placeholder: the real source, a title of 100 letters, is built
        // here, and the row expects it cut to 79.
        if (source == "#") source = "#" + std::string(100, 'w') + "\n";
        run = Docpack({"check", "-"}, source + "body\n");
        EXPECT_NE(run.out.find(", title \"" + c.title + "\"\n"), std::string::npos) << c.source << "\n" << run.out;
    }
}

TEST_F(CommandsTest, ExtractFromABlockAndFromAReader) {
    Write("doc.blk", BlockOf(kDoc));
    Outcome run = Docpack({"extract", Path("doc.blk")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The block keeps a link's target as a line number and not the anchor's name, so #two cannot
    // come back. Extraction makes a new name from the text of the target line, "Two bold", and
    // uses it at both ends.
    EXPECT_EQ(run.out, "fA title\n1{link #two-bold} two\n{#two-bold}Two {b}bold{/b}\n");
    // The block sits four bytes into this file, so it has to be searched for rather than expected
    // at the start.
    Write("reader", "head" + BlockOf(kDoc) + "tail");
    run = Docpack({"extract", Path("reader"), "-o", Path("out.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("out.txt"), "fA title\n1{link #two-bold} two\n{#two-bold}Two {b}bold{/b}\n");
    run = Docpack({"extract", Path("reader"), "--raw"});
    // With --raw the stored bytes come out as they are: 0F and the line number 2 for the link, 06
    // and 05 around the bold text.
    EXPECT_EQ(run.out, "fA title\n1\x0f" "2 two\nTwo \x06" "bold\x05\n");
    Write("nothing", "no block here");
    run = Docpack({"extract", Path("nothing"), "-o", Path("none.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(Exists("none.txt"));
}

TEST_F(CommandsTest, PatchChangesOnlyTheBlockAndKeepsTheMode) {
    std::string prefix, suffix;
    // 7 and 256 share no factor, so the product runs through all 256 byte values, with 5 replaced
    // by 6. NULs, line ends and high bytes are all present, and any conversion on the way through
    // would change them.
    for (int i = 0; i < 3000; ++i) prefix += static_cast<char>(i * 7 % 256 == 5 ? 6 : i * 7 % 256);
    // Counts down from 255 to 56 and starts again, so the suffix does not look like the prefix.
    for (int i = 0; i < 700; ++i) suffix += static_cast<char>(255 - i % 200);
    const std::string oldBlock = BlockOf("#old\nold text\n");
    Write("reader", prefix + oldBlock + suffix);
    // An unusual mode, set before patching: a new file created with common defaults such as 0644
    // or 0755 would not match it by chance.
    ASSERT_EQ(chmod(Path("reader").c_str(), 0751), 0);
    Write("doc.txt", kDoc);

    const Outcome run = Docpack({"patch", Path("reader"), Path("doc.txt"), "-o", Path("patched"), "--status", "9F"});
    ASSERT_EQ(run.status, 0) << run.err;
    PackOptions options;
    options.status = 0x9F;
    EXPECT_EQ(Read("patched"), prefix + BlockOf(kDoc, options) + suffix);
    struct stat info {};
    ASSERT_EQ(stat(Path("patched").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0751u);

    // Faults leave nothing behind: no block, two markers, a bad source.
    Write("plain", prefix + suffix);
    Write("twice", prefix + oldBlock + oldBlock + suffix);
    Write("bad.txt", "{nope}\n");
    // The first two rows fail on the reader and the last on the source, with a reader that is
    // otherwise good. With two markers there is no telling which block to replace, so the run
    // refuses instead of picking one.
    const struct {
        const char* reader;
        const char* source;
        const char* says;
    } faults[] = {
        {"plain", "doc.txt", "no document block"},
        {"twice", "doc.txt", "2 document block markers"},
        {"reader", "bad.txt", "bad.txt:1:1: error"},
    };
    for (const auto& f : faults) {
        const Outcome bad = Docpack({"patch", Path(f.reader), Path(f.source), "-o", Path("out")});
        EXPECT_EQ(bad.status, 1) << f.reader;
        EXPECT_NE(bad.err.find(f.says), std::string::npos) << bad.err;
        EXPECT_FALSE(Exists("out")) << f.reader;
    }
}

TEST_F(CommandsTest, PatchTheBuiltReader) {
    const std::string base = std::string(DOCREADER_BINARY_DIR) + "/docreader";
    // The reader may not be part of this build; the test is then skipped rather than failed.
    if (access(base.c_str(), F_OK) != 0) GTEST_SKIP() << "no " << base << " in this build";
    const std::string before = support::ReadFile(base);
    const std::vector<size_t> markers = FindMarkers(std::vector<uint8_t>(before.begin(), before.end()));
    ASSERT_EQ(markers.size(), 1u) << "the base reader holds its marker once";
    // A marker lies kMarkerOffset bytes inside its block, so subtracting gives the block's start.
    // Exactly one marker must have been found before markers[0] is used.
    const size_t offset = markers[0] - kMarkerOffset;

    const std::string notes = std::string(DOCREADER_SOURCE_DIR) + "/docs/notes.txt";
    const Outcome run = Docpack({"patch", base, notes, "-o", Path("reader-notes")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string after = Read("reader-notes");
    // Equal sizes are asserted first, since the slices below use offsets taken from the old file
    // and substr throws when its start lies past the end.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, offset), before.substr(0, offset));
    EXPECT_EQ(after.substr(offset + kBlockSize), before.substr(offset + kBlockSize));
    // With the bytes before and after the block shown equal, this settles the rest of the file:
    // the new block is what the library packs from the same notes with default options.
    EXPECT_EQ(after.substr(offset, kBlockSize), BlockOf(support::ReadFile(notes)));
    struct stat baseInfo {}, patchedInfo {};
    ASSERT_EQ(stat(base.c_str(), &baseInfo), 0);
    ASSERT_EQ(stat(Path("reader-notes").c_str(), &patchedInfo), 0);
    EXPECT_EQ(patchedInfo.st_mode & 07777, baseInfo.st_mode & 07777);
}

// Without any heading a Markdown source is titled by its file's name, on
// the title row and in the web page's title.
TEST_F(CommandsTest, AMarkdownSourceWithoutHeadingsIsTitledByItsName) {
    Write("notes.md", "just text\n");
    EXPECT_NE(Docpack({"check", Path("notes.md")}).out.find("title \"notes.md\""), std::string::npos);
    // Standard input has no file name to fall back on, so the title stays empty, and --markdown is
    // needed because there is no .md ending to go by.
    EXPECT_NE(Docpack({"check", "-", "--markdown"}, "just text\n").out.find("header: # (no printing), title \"\""),
              std::string::npos);
}

TEST(MarkdownCommands, OptionsAreCheckedAndMarkdownIsFoundByNameOrOption) {
    const std::string readme = std::string(DOCREADER_SOURCE_DIR) + "/README.md";
    // Widths 29 and 81 lie just outside the accepted 30 to 80. The last three rows set an option
    // against the kind of source: --raw with a .md name, --no-menu with standard input not
    // declared Markdown, and --markdown with extract.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"check", readme, "--print", "all"}, "--print takes none, file (the printer or a file) or printer"},
        {{"check", readme, "--width", "29"}, "--width takes the columns to wrap at, from 30 to 80"},
        {{"check", readme, "--width=81"}, "--width takes the columns"},
        {{"check", readme, "--raw"}, "--raw is for sources in docpack's own format, not Markdown"},
        {{"check", "-", "--no-menu"}, "--no-menu is for Markdown sources (.md, or --markdown)"},
        {{"extract", readme, "--markdown"}, "--markdown is for Markdown sources"},
    };
    for (const auto& c : refused) {
        const Outcome o = Docpack(c.args);
        // The third argument labels the failure, so every row needs at least three.
        EXPECT_EQ(o.status, 2) << c.args[2];
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
    // The two headings are what yield the two menu picks expected below.
    const Outcome piped = Docpack({"check", "-", "--markdown", "--print=file", "--title", "Notes", "--width", "60"},
                                  "## a\n\n## b\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_NE(piped.out.find("header: f (printer or file), title \"Notes\""), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("menu picks: 2"), std::string::npos) << piped.out;
    EXPECT_NE(Docpack({"--help"}).out.find("--menu, --no-menu"), std::string::npos);
    // --title takes what a heading takes, with the same stand-ins and warnings.
    const Outcome titled = Docpack({"check", "-", "--markdown", "--title", "☃ Привет " + std::string(80, 't')}, "a\n");
    EXPECT_EQ(titled.status, 0) << titled.err;
    EXPECT_NE(titled.out.find("title \"[snowman] Privet ttt"), std::string::npos) << titled.out;
    EXPECT_EQ(titled.err,
              "<stdin>: warning: --title: 6 Cyrillic letters have no code page 437 character: written in Latin "
              "letters, as Привет -> Privet\n"
              "<stdin>: warning: --title: the title is wider than 80 columns: the title row shows the first 80\n");

}

}  // namespace
}  // namespace docpack
