// The two block forms through the commands: the classic block unless the
// text needs the large one or --large asks, what each command says of it,
// patching readers of either form, and the limits of the large form.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "block_writer.h"
#include "commands.h"
#include "support/files.h"

namespace docpack {
namespace {

// Runs docpack's commands in process and checks their exit status, their messages and the files
// they leave in a temporary directory. A test writes its inputs with Write, hands their paths to
// Docpack, and reads the results back with Read or asks Exists whether there are any. Lines gives
// texts of known size, and BlockOf the old block that patch has to replace. The figures expected
// in the messages follow from the generated texts, so a change to Lines changes them too.
struct Outcome {
    int status;
    std::string out, err;
};

// Standard input is empty here, so a command has to be given its texts by path.
Outcome Docpack(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class FormsTest : public ::testing::Test, protected support::TempDir {
protected:
    FormsTest() : support::TempDir("docpack-forms") {}
    bool Exists(const std::string& name) const { return Has(name); }
};

// n lines "line k" behind a header line: 7 to 11 bytes a line.
std::string Lines(int n) {
    // The header is 7 bytes, so Lines(3) is 7 + 3 * 7 = 28 bytes, and Lines(1210) is 7 + 9 * 7 +
    // 90 * 8 + 900 * 9 + 211 * 10 = 11,000.
    std::string text = "fLines\n";
    for (int k = 1; k <= n; ++k) text += "line " + std::to_string(k) + "\n";
    return text;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A block of the form, as a built reader holds it.
std::string BlockOf(BlockForm form) {
    // MakeBlock is given finished text, whose lines end in \r, not the \n of the source files
    // written by the tests.
    const std::vector<uint8_t> block = MakeBlock(Bytes("#old\rold text\r"), {}, form);
    return std::string(block.begin(), block.end());
}

TEST_F(FormsTest, BuildTakesTheClassicBlockUnlessTheTextNeedsTheLargeOne) {
    Write("small.txt", Lines(3));
    Write("wide.txt", Lines(1210));                  // 11,000 bytes
    Write("tall.txt", "#T\n" + std::string(7000, '\n'));  // 7,000 line ends in 7,003 bytes
    // The tall text is well under 10,000 bytes and needs the large form for its line ends alone.
    // The header's own is not counted: 7,000 are left in the body, 2 over the classic limit.
    const struct {
        const char* name;
        std::vector<std::string> options;
        size_t blockSize;
        const char* says;  // on standard error, "" for nothing
    } cases[] = {
        {"small.txt", {}, kBlockSize, ""},
        {"small.txt", {"--large"}, kLargeBlockSize, "docpack: a large block, as --large asks\n"},
        {"wide.txt", {}, kLargeBlockSize,
         "docpack: a large block: the text is 11,000 bytes, more than the 10,000 of a classic one\n"},
        {"tall.txt", {}, kLargeBlockSize,
         "docpack: a large block: the body has 7,000 line ends, more than the 6,998 of a classic block\n"},
    };
    for (const auto& c : cases) {
        // The places in this list matter: the round trip below puts new paths at 1 and 3 and keeps
        // the options after them.
        std::vector<std::string> args = {"build", Path(c.name), "-o", Path("out.blk")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = Docpack(args);
        ASSERT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(run.err, c.says) << c.name;
        const std::string block = Read("out.blk");
        ASSERT_EQ(block.size(), c.blockSize) << c.name;
        const std::vector<uint8_t> bytes = Bytes(block);
        EXPECT_EQ(FormOfBlock(bytes.data()) == BlockForm::Large, c.blockSize == kLargeBlockSize) << c.name;
        // What extract gives back builds the same block again.
        const Outcome back = Docpack({"extract", Path("out.blk"), "-o", Path("back.txt")});
        ASSERT_EQ(back.status, 0) << c.name << back.err;
        // The source carries no form: a large block build would not choose is noted.
        EXPECT_EQ(back.err.find("build this with --large") != std::string::npos, !c.options.empty()) << c.name;
        // The options stay, so the small text is built with --large again; without it the second
        // build would give a classic block.
        args[1] = Path("back.txt");
        args[3] = Path("again.blk");
        ASSERT_EQ(Docpack(args).status, 0) << c.name;
        EXPECT_EQ(Read("again.blk"), block) << c.name;
    }
}

// Beyond the large form the errors keep their form: where, and by how much.
TEST_F(FormsTest, TextsBeyondTheLargeFormAreRefused) {
    Write("long.txt", "#T\n" + std::string(63996, 'a') + "\n\n");  // 64,001 bytes
    Write("tall.txt", "#T\n" + std::string(16001, '\n'));
    std::string heads;
    // Many short sections, because the message expected for Markdown goes on to name the largest
    // parts. The source comes to 73,395 bytes.
    for (int i = 0; i < 700; ++i) heads += "## Part " + std::to_string(i) + "\n\n" + std::string(90, 'w') + "\n\n";
    Write("long.md", "# T\n\n" + heads);
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"long.txt", "long.txt:3:1: error: the text is 64,001 bytes, 1 over the 64,000 a reader holds: shorten it"},
        {"tall.txt", "error: more than 16,000 line ends in the body (16,001)"},
        {"long.md", " over the 64,000 a reader holds; the largest parts: "},
    };
    for (const auto& c : cases) {
        for (const char* command : {"build", "html"}) {
            // The runs share one output name, so a file left by one refused command would fail the
            // later ones too.
            const Outcome run = Docpack({command, Path(c.name), "-o", Path("out")});
            EXPECT_EQ(run.status, 1) << command << " " << c.name;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << command << " " << c.name << ": " << run.err;
            EXPECT_FALSE(Exists("out")) << command << " " << c.name;
        }
    }
    // Either form's marker inside the text would make a second block.
    Write("marker.txt", "ab{x07}ZZZZZZZ\n");
    const Outcome marker = Docpack({"check", Path("marker.txt")});
    EXPECT_EQ(marker.status, 1);
    EXPECT_NE(marker.err.find("marker.txt:1:3: error: the text holds a block marker"), std::string::npos)
        << marker.err;
}

TEST_F(FormsTest, CheckReportsTheFormAndTheRoomInEach) {
    Write("small.txt", Lines(3));
    Write("wide.txt", Lines(1210));
    // Used and free bytes add up to the form's size: 28 + 9,972 = 10,000. Only the body's line
    // ends count, so Lines(3) leaves 6,998 - 3 = 6,995 and Lines(1210) leaves 16,000 - 1,210 =
    // 14,790.
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> lines;
    } cases[] = {
        {"small.txt", {}, {": 28 of 10000 bytes used, 9972 free\n",
                           "form: classic block; room left in a classic block: 9,972 bytes and 6,995 line ends, "
                           "in a large one: 63,972 bytes and 15,997 line ends\n",
                           "body lines: 3 (3 of 6998 line ends)\n"}},
        {"small.txt", {"--large"}, {": 28 of 64000 bytes used, 63972 free\n", "form: large block;",
                                    "body lines: 3 (3 of 16000 line ends)\n"}},
        {"wide.txt", {}, {": 11000 of 64000 bytes used, 53000 free\n",
                          "form: large block; room left in a classic block: none (1,000 bytes over), in a large "
                          "one: 53,000 bytes and 14,790 line ends\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"check", Path(c.name)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome run = Docpack(args);
        ASSERT_EQ(run.status, 0) << c.name << run.err;
        for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

TEST_F(FormsTest, PatchKeepsTheFormOfTheReaderNamed) {
    // Filler on both sides puts the block at offset 3,000 and shows whether patch touched a byte
    // outside it.
    const std::string code = std::string(3000, 'c');
    Write("classic-reader", code + BlockOf(BlockForm::Classic) + code);
    Write("large-reader", code + BlockOf(BlockForm::Large) + code);
    Write("small.txt", Lines(3));
    Write("wide.txt", Lines(1210));

    // A large reader takes any text in its form.
    for (const char* source : {"small.txt", "wide.txt"}) {
        const Outcome run = Docpack({"patch", Path("large-reader"), Path(source), "-o", Path("out")});
        ASSERT_EQ(run.status, 0) << source << run.err;
        const std::string patched = Read("out");
        ASSERT_EQ(patched.size(), Read("large-reader").size()) << source;
        // The block is cut out at the full large size even for the 28 byte text, as the form
        // follows the reader and not the text.
        const std::vector<uint8_t> bytes = Bytes(patched.substr(code.size(), kLargeBlockSize));
        EXPECT_EQ(FormOfBlock(bytes.data()), BlockForm::Large) << source;
        EXPECT_EQ(patched.substr(0, code.size()) + patched.substr(code.size() + kLargeBlockSize), code + code);
    }
    // The small text would fit a classic block, so the notice has to give the reader as the reason
    // for the large one.
    EXPECT_EQ(Docpack({"patch", Path("large-reader"), Path("small.txt"), "-o", Path("out")}).err,
              "docpack: a large block, the form of " + Path("large-reader") + "\n");

    // A classic reader cannot: one line says which reader would, and nothing is written.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"patch", Path("classic-reader"), Path("wide.txt"), "-o", Path("none")},
          std::vector<std::string>{"patch", Path("classic-reader"), Path("small.txt"), "-o", Path("none"),
                                   "--large"}}) {
        // Two ways to need a large block: the wide text by its 11,000 bytes, the small one only
        // through --large, which patch must refuse rather than ignore.
        const Outcome run = Docpack(args);
        EXPECT_EQ(run.status, 1) << args[2];
        EXPECT_NE(run.err.find("a large reader (docreader-large, or DOCREAD.EXE on DOS)"), std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(Exists("none"));
    }
}

}  // namespace
}  // namespace docpack
