// docpack html: the block patched into the page's packed program as patch
// does it, the page's title from the header, and the faults of a base page.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "block_writer.h"
#include "markdown.h"
#include "commands.h"
#include "extract.h"
#include "web_page.h"
#include "host/page_data.h"
#include "markup.h"

namespace docpack {
namespace {

// Checks how a block gets into the web reader's page and out again. BlockOf builds a block,
// FakeProgram sets it among filler bytes, and BasePage packs that program into a small page behind
// kProgramTag. MakeWebPage then puts another block in, and ProgramOf and TitleOf take the result
// apart for comparison. The test that writes a page through RunCommand uses the reader's real base
// page, so it runs only in builds that have one.
const char kProgramTag[] = "<script id=\"docreader-wasm\" type=\"application/octet-stream\">";

std::vector<uint8_t> BlockOf(const std::string& source, PackOptions options = {}) {
    const PackResult r = PackSource(source, options);
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and cannot be
    // used in a function that returns one.
    EXPECT_FALSE(r.HasErrors()) << source;
    return MakeBlock(r.text, r.colours);
}

// A stand-in program: a block between other bytes.
std::vector<uint8_t> FakeProgram(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> program(300, 0x41);
    // The block starts at offset 100, with 200 filler bytes after it. The replacement test copies
    // to the same offset, so the two must change together.
    program.insert(program.begin() + 100, block.begin(), block.end());
    return program;
}

std::string BasePage(const std::vector<uint8_t>& program) {
    return std::string("<html><head><title>docreader</title></head><body>") + kProgramTag +
           pagedata::Pack(program.data(), program.size()) + "</script><script>run()</script></body></html>";
}

// The program of a page, unpacked.
std::vector<uint8_t> ProgramOf(const std::string& page) {
    // sizeof gives the tag's length because the tag is an array and not a pointer; it counts the
    // closing zero, hence the - 1. The page has to hold the tag.
    const size_t from = page.find(kProgramTag) + sizeof kProgramTag - 1;
    std::vector<uint8_t> program;
    std::string error;
    EXPECT_TRUE(pagedata::Unpack(page.substr(from, page.find("</script>", from) - from), program, error)) << error;
    return program;
}

std::string TitleOf(const std::string& page) {
    const size_t from = page.find("<title>") + 7;
    return page.substr(from, page.find("</title>") - from);
}

TEST(HtmlTest, TheBlockReplacesTheBaseBlockAndNothingElse) {
    const std::vector<uint8_t> base = FakeProgram(BlockOf("#Placeholder\nold\n"));
    const std::vector<uint8_t> block = BlockOf("fNew\nnew text\n", PackOptions{false, 0x4E, 0x17, 0x1E});
    std::string page, error;
    ASSERT_TRUE(MakeWebPage(BasePage(base), block, page, error)) << error;
    std::vector<uint8_t> expected = base;
    // Both blocks have the same size, so the copy covers exactly the old one, and the filler on
    // either side must come through unchanged.
    std::copy(block.begin(), block.end(), expected.begin() + 100);
    EXPECT_EQ(ProgramOf(page), expected);
    EXPECT_EQ(FindMarkers(ProgramOf(page)).size(), 1u);
    EXPECT_NE(page.find("<script>run()</script></body></html>"), std::string::npos);
}

TEST(HtmlTest, TitleIsTheHeadersTitleEscaped) {
    // The first character is the header's mark and no part of the title. Spaces at both ends go
    // and a tab inside becomes a space, so the second case gives "Spaced title". With no header
    // line, or an empty title, the base page's own title stays.
    const struct {
        const char* source;
        const char* title;
    } kCases[] = {
        {"fA & <b> title\nbody\n", "A &amp; &lt;b&gt; title"},
        {"#   Spaced\ttitle   \nbody\n", "Spaced title"},
        {"pCaf\xC3\xA9 \xE2\x94\x80 menu\nbody\n", "Caf\xC3\xA9 \xE2\x94\x80 menu"},
        {"no header line\n", "docreader"},
        {"#\nan empty title\n", "docreader"},
    };
    const std::string base = BasePage(FakeProgram(BlockOf("#x\ny\n")));
    for (const auto& c : kCases) {
        std::string page, error;
        ASSERT_TRUE(MakeWebPage(base, BlockOf(c.source), page, error)) << c.source << ": " << error;
        EXPECT_EQ(TitleOf(page), c.title) << c.source;
    }
    // A README's title row, from its HTML title, is the page's title too.
    const PackResult readme = PackMarkdown("<h1 align=\"center\">Lumen &amp; co</h1>\n\ntext\n", {});
    std::string page, error;
    ASSERT_TRUE(MakeWebPage(base, MakeBlock(readme.text, readme.colours), page, error)) << error;
    EXPECT_EQ(TitleOf(page), "Lumen &amp; co");
}

TEST(HtmlTest, BasePagesThatCannotTakeABlockAreRefused) {
    const std::vector<uint8_t> block = BlockOf("#x\ny\n");
    // Two blocks leave no single place to patch, so the page must be refused rather than one of
    // them picked.
    const std::vector<uint8_t> twoBlocks = [&] {
        std::vector<uint8_t> p = FakeProgram(block);
        p.insert(p.end(), block.begin(), block.end());
        return p;
    }();
    const struct {
        const char* what;
        std::string base;
        const char* error;
    } kCases[] = {
        {"no base page", "", "built without the web reader"},
        {"no program", "<title>t</title><script>x</script>", "no program"},
        {"program not packed", std::string("<title>t</title>") + kProgramTag + "@@@@</script>", "not base64"},
        {"no block in it", BasePage(std::vector<uint8_t>(500, 1)), "program"},
        {"two blocks in it", BasePage(twoBlocks), "program"},
    };
    for (const auto& c : kCases) {
        std::string page, error;
        EXPECT_FALSE(MakeWebPage(c.base, block, page, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// extract takes a page back: the block of its program, whatever the base.
TEST(HtmlTest, ExtractFindsTheBlockOfAPage) {
    // The link and the anchor are there for the command below: extract has to turn them back into
    // the same source marks.
    const std::vector<uint8_t> block = BlockOf("fA page\n1{link #b}\n{#b}b\n");
    std::string page, error;
    ASSERT_TRUE(MakeWebPage(BasePage(FakeProgram(BlockOf("#Placeholder\nold\n"))), block, page, error)) << error;
    std::vector<uint8_t> found;
    ASSERT_TRUE(FindBlock(std::vector<uint8_t>(page.begin(), page.end()), found, error)) << error;
    EXPECT_EQ(found, block);
    std::istringstream in(page);
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand({"extract", "-"}, in, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "fA page\n1{link #b}\n{#b}b\n");

    const struct {
        const char* what;
        std::string page;
        const char* error;
    } kCases[] = {
        {"a page without a program", "<title>t</title><script>x</script>", "no document block in it"},
        {"a program not packed", std::string("<title>t</title>") + kProgramTag + "@@@@</script>",
         "cannot be unpacked: "},
        {"a program without a block", BasePage(std::vector<uint8_t>(500, 1)), "the reader in this web page: no document"},
    };
    for (const auto& c : kCases) {
        // The cases share this string, and a message left from the case before could satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(FindBlock(std::vector<uint8_t>(c.page.begin(), c.page.end()), found, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(HtmlTest, CommandWritesThePageOfItsBaseWithColoursAndRaw) {
#ifndef DOCREADER_WEB_READER
    GTEST_SKIP() << "the sanitized tree builds no web reader";
#endif
    ASSERT_FALSE(WebBasePage().empty()) << "built without the web reader (tests/web says what it needs)";
    // With --raw the braces are plain text and not markup, and each \r\n ends up as the single \r
    // of a block's text. The status colour is given in hex digits, so 4E must come back as 0x4E.
    std::istringstream in("fRaw {b} title\r\nline\r\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand({"html", "-", "-o", "-", "--raw", "--status", "4E"}, in, out, err), 0) << err.str();
    const std::vector<uint8_t> program = ProgramOf(out.str());
    size_t offset = 0;
    std::string error;
    // This has to succeed first, as it sets the offset that ReadBlock starts from.
    ASSERT_TRUE(LocateBlock(program, offset, error)) << error;
    std::vector<uint8_t> text;
    Colours colours;
    ASSERT_TRUE(ReadBlock(program.data() + offset, text, colours, error)) << error;
    EXPECT_EQ(std::string(text.begin(), text.end()), "fRaw {b} title\rline\r");
    EXPECT_EQ(colours.status, 0x4E);
    EXPECT_EQ(TitleOf(out.str()), "Raw {b} title");
}

TEST(HtmlTest, CommandLineFaults) {
    // Status 2 is for arguments that make no complete command: no output, no input, or two inputs.
    // Status 1 is for a well-formed command that fails at its work, here on a file that does not
    // exist.
    const struct {
        std::vector<std::string> args;
        int status;
    } kCases[] = {
        {{"html", "doc.txt"}, 2},
        {{"html", "-o", "x.html"}, 2},
        {{"html", "a.txt", "b.txt", "-o", "x.html"}, 2},
        {{"html", "/nonexistent/doc.txt", "-o", "x.html"}, 1},
    };
    for (const auto& c : kCases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunCommand(c.args, in, out, err), c.status) << c.args.size() << " args: " << err.str();
        EXPECT_NE(err.str().find("docpack:"), std::string::npos);
    }
}

}  // namespace
}  // namespace docpack
