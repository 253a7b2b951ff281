// The way back: extract's source builds the very block it came from.
#include <dirent.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "edited_source.h"
#include "extract.h"
#include "markdown.h"
#include "markup.h"
#include "platform/platform.h"
#include "support/files.h"
#include "text_index.h"

namespace docpack {
namespace {

using namespace std::string_literals;

// Takes a std::string, so NUL bytes survive if the caller built the string with its length or the
// s suffix.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A failed read marks the test as failed but does not stop it; the caller goes on with whatever
// was read.
std::string ReadFile(const std::string& path) {
    std::string data;
    EXPECT_TRUE(support::ReadFile(path, data)) << path;
    return data;
}

// A body line's bytes, without its line end.
std::vector<uint8_t> LineText(const std::vector<uint8_t>& text, const TextIndex& index, size_t line) {
    // Lines count from 1, as link targets do, while lineStarts counts from 0. The line must exist,
    // as nothing here checks it.
    const size_t start = index.lineStarts[line - 1];
    size_t end = start;
    while (end < text.size() && text[end] != kLineEnd) ++end;
    // The loop above also stops at the end of the text, so a last line without a line end comes
    // back whole.
    return std::vector<uint8_t>(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(end));
}

// Extract, build again, and compare whole blocks, of the form build
// chooses for the text.
void ExpectRoundTrip(const std::vector<uint8_t>& text, const Colours& colours, const std::string& name) {
    // Comparing finished blocks rather than sources checks text, colours and chosen form at once.
    // The source itself may be spelled in many ways, as long as it builds the same bytes.
    const std::vector<uint8_t> block = MakeBlock(text, colours, ChooseForm(text, false));
    const std::string source = WriteSource(text, colours);
    PackOptions options;
    // Lets a text that needs the large form be built again; the form itself is chosen from the
    // text by the same ChooseForm call on both sides.
    options.largest = BlockForm::Large;
    const PackResult again = PackSource(source, options);
    // Only errors fail the round trip. Warnings are let through, since odd but legal texts are
    // among the inputs.
    for (const Diagnostic& d : again.diagnostics) {
        if (!d.warning) ADD_FAILURE() << name << ": " << d.pos.line << ":" << d.pos.column << ": " << d.message;
    }
    EXPECT_EQ(MakeBlock(again.text, again.colours, ChooseForm(again.text, false)), block)
        << name << "\nsource:\n" << source;
}

// Each case pairs raw block text with the exact source expected. In the first, bytes 03 and 0F in
// the header line come out as the characters ♥ and ☼, while in the body 03 becomes {u}. A literal
// brace is doubled in the header and left single when it closes in the body. Literals are split
// after \x0f so that the link's digits are not read as part of the hex escape.
TEST(Extract, WritesTheMarkupBuildExpects) {
    struct Case {
        std::string text;
        const char* source;
    } const cases[] = {
        {"fT \x03\x0f{\r\x03x\x04\x06y\x05\x10z\x11\r", "fT ♥☼{{\n{u}x{/u}{b}y{/b}{i}z{/i}\n"},
        {"1\x0f" "2\rb\r", "1{link #b}\n{#b}b\n"},
        {"\x0f" "9\r", "{x0F}9\n"},             // a link past the last line stays raw
        {"\x0f\x03" "1\r", "{x0F}{u}1\n"},     // digits after a code are not the link's
        {"a\x00\xff\x0a\x01\t}\r"s, "a{x00}{xFF}◙☺\t}\n"},
        {"no end", "no end{end}\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteSource(Bytes(c.text), Colours{}), c.source);
    }
    // Only the status colour appears in the source, though three are given. The {end} after it
    // keeps the line that carries the setting from adding a line end to the text, which already
    // ended with x.
    EXPECT_EQ(WriteSource(Bytes("x\r"), Colours{0x9F, 0x1F, 0x1B}), "x\n{status 9F}{end}\n");
}

// Each line a link leads to gets a name from its first words, unique in the
// text; the links go by it.
TEST(Extract, NamesTheLinesLinksLeadTo) {
    struct Case {
        const char* name;
        std::string text;
        const char* source;
    } const cases[] = {
        {"a heading's words, its number left out", "\x0f" "2\r\x06=== 3 === Keys, and moving\x05 about!\r",
         "{link #keys-and-moving-about}\n{#keys-and-moving-about}{b}=== 3 === Keys, and moving{/b} about!\n"},
        {"four words at most, 32 characters at most",
         "\x0f" "2 \x0f" "3\rOne two three four five\r" + std::string(40, 'w') + "\r",
         "{link #one-two-three-four} {link #wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww}\n{#one-two-three-four}One two three "
         "four five\n{#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww}" "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"},
        {"accents dropped, codes inside a word kept out", "\x0f" "2\r\x82t\x03\x82\x04 \x9a" "ber\r",
         "{link #ete-uber}\n{#ete-uber}ét{u}é{/u} Über\n"},
        {"numbers alone, and no words at all", "\x0f" "2\x0f" "3\r 1.2 \r\xc4\xc4\r",
         "{link #1-2}{link #line-3}\n{#1-2} 1.2 \n{#line-3}──\n"},
        {"the same words twice, and an empty line", "\x0f" "2\x0f" "3\x0f" "4\x0f" "5\rIntro\rintro\r\rIntro 2\r",
         "{link #intro}{link #intro-2}{link #line-4}{link #intro-3}\n{#intro}Intro\n{#intro-2}intro\n{#line-4}\n"
         "{#intro-3}Intro 2\n"},
        {"a link's hidden digits are no words; a line links to itself", "A\x0f" "1 B\r",
         "{#a-b}A{link #a-b} B\n"},
        {"leading zeros keep the number", "\x0f" "02 \x0f" "2\rx\r", "{link 02} {link #x}\n{#x}x\n"},
        {"after a header, on an unterminated last line", "#T\r\x0f" "2\rlast", "#T\n{link #last}\n{#last}last{end}\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteSource(Bytes(c.text), Colours{}), c.source) << c.name;
        // The expected string alone would not show that the names resolve; building it again
        // proves that each leads back to the same line number.
        ExpectRoundTrip(Bytes(c.text), Colours{}, c.name);
    }
}

TEST(Extract, FixtureBlocksRoundTrip) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
        // Breaks the 256 values into rows of 16. Byte 13 is itself a line end, so its row is split
        // once more.
        if (b % 16 == 15) allBytes += '\r';
    }
    // Texts chosen for the edges of the format. In "links good and bad" the targets are 1, none,
    // 0, 99, none, 2 and none in a text of two lines, so just 1 and 2 can be followed; the others
    // must survive as raw bytes. The link with many digits has 30 zeros before its 1, which tests
    // that digits are kept and not only their value.
    const struct {
        const char* name;
        std::string text;
        Colours colours;
    } fixtures[] = {
        {"every byte", "#All\r" + allBytes + "\r", {}},
        {"every byte, no header", std::string(allBytes).substr(1) + "\r", {}},
        {"links good and bad", "x\x0f" "1 \x0f \x0f" "0 \x0f" "99 \x0f\x0f" "2\x0f" "\r2\r", {}},
        {"link with many digits", "\x0f" + std::string(30, '0') + "1\r", {}},
        {"braces", "{{}}{\r}{x41}\r", {}},
        {"no final line end", "p\rlast", {}},
        {"header only", "#Only a title\r", {}},
        {"empty text", "", {}},
        {"empty with colours", "", {0x9F, 0x07, 0x70}},
        {"colours", "fT\rbody\r", {0x9F, 0x1F, 0x1E}},
        {"tabs and line feeds", "\t\n\r\n\t\r", {}},
        {"title with codes", "#\x03\x0f" "12\x10\x09x\r", {}},
    };
    for (const auto& f : fixtures) ExpectRoundTrip(Bytes(f.text), f.colours, f.name);
}

TEST(Extract, RandomBlocksRoundTrip) {
    // Bytes drawn mostly from those that need markup, so every rule meets every other.
    const std::string special = "\r\r\r\t\x03\x04\x05\x06\x10\x11\x0f\x0f" "0123456789{{}}#fp~ \x00\xff\n"s;
    // A fixed seed gives the same sequence on every run, so the round number in a failure is
    // enough to find its text again.
    std::mt19937 random(20261222);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 299, so the empty text can come up too.
        std::string text;
        const size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i) {
            // Two bytes in three come from the special list, where repeats such as the three line
            // ends and two link codes raise their odds; the rest may be any of the 256 values.
            text += random() % 3 ? special[random() % special.size()]
                                 : static_cast<char>(random() % 256);
        }
        const std::vector<uint8_t> bytes = Bytes(text);
        const std::vector<uint8_t> block = MakeBlock(bytes, {});
        if (!BlockConcerns(block.data()).empty()) continue;  // a block no reader takes
        ExpectRoundTrip(bytes, {}, "random round " + std::to_string(round));
        // Stops at the first failing round, as each failure prints a whole source.
        if (HasFailure()) break;
    }
}

// Every document the project ships or tests with, marked up or Markdown,
// in either block form.
std::vector<std::string> DocumentFixtures() {
    // Paths are relative to the source directory, and the folders below are read one level deep,
    // so a document added to one of them is tested with no change here.
    std::vector<std::string> docs = {"README.md", "tests/web/sample.txt"};
    for (const std::string folder : {"docs", "tests/docpack/markdown", "tests/screens/docs", "bench/docs"}) {
        DIR* dir = opendir((std::string(DOCREADER_SOURCE_DIR) + "/" + folder).c_str());
        EXPECT_NE(dir, nullptr) << folder;
        // A folder that did not open gives a null entry at once: the check above has failed, and
        // the loop is skipped instead of reading a null directory.
        while (dirent* entry = dir ? readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            // The length check must come first: size() - 4 would wrap around for shorter names
            // such as "." and "..".
            if (name.size() > 4 && (IsMarkdownName(name) || name.compare(name.size() - 4, 4, ".txt") == 0)) {
                docs.push_back(folder + "/" + name);
            }
        }
        if (dir) closedir(dir);
    }
    return docs;
}

TEST(Extract, EveryFixtureAndShippedDocumentRoundTrips) {
    const std::vector<std::string> docs = DocumentFixtures();
    // Guards against a pass on next to nothing, should the folders turn up empty or the name
    // filter stop matching.
    EXPECT_GE(docs.size(), 12u);
    for (const std::string& doc : docs) {
        const std::string source = ReadFile(std::string(DOCREADER_SOURCE_DIR) + "/" + doc);
        MarkdownOptions markdown;
        markdown.colours.largest = BlockForm::Large;
        // Markdown is turned into block text first, so what is extracted from it below is markup,
        // not the Markdown it began as.
        const PackResult r = IsMarkdownName(doc) ? PackMarkdown(source, markdown) : PackSource(source, markdown.colours);
        for (const Diagnostic& d : r.diagnostics) {
            if (!d.warning) ADD_FAILURE() << doc << ":" << d.pos.line << ":" << d.pos.column << ": " << d.message;
        }
        // Ends the test at the first document that packs to nothing, since an empty text would
        // round-trip without proving anything.
        ASSERT_FALSE(r.text.empty()) << doc;
        ExpectRoundTrip(r.text, r.colours, doc);
    }
}

// Lines added above every target of the extracted guide: each link still
// leads to the line it led to, now further down.
TEST(Extract, LinesAddedAboveTargetsKeepEveryLink) {
    const PackResult guide = PackSource(ReadFile(std::string(DOCREADER_SOURCE_DIR) + "/docs/guide.txt"), {});
    ASSERT_FALSE(guide.HasErrors());
    // Extracted source is needed here, as the helper finds targets by the "{#" that starts their
    // lines.
    const std::string edited = AddLinesAboveTargets(WriteSource(guide.text, guide.colours));
    PackOptions either;  // the guide has little room to spare: the lines added may outgrow its block
    either.largest = BlockForm::Large;
    const PackResult again = PackSource(edited, either);
    for (const Diagnostic& d : again.diagnostics) {
        if (!d.warning) ADD_FAILURE() << d.pos.line << ":" << d.pos.column << ": " << d.message;
    }
    ASSERT_FALSE(again.HasErrors());
    const TextIndex before = IndexText(guide.text), after = IndexText(again.text);
    // Links are paired by their order in the text, so the counts must agree before after.links is
    // indexed with k.
    ASSERT_EQ(before.links.size(), after.links.size());
    EXPECT_GT(after.lastLine, before.lastLine);
    for (size_t k = 0; k < before.links.size(); ++k) {
        const LinkRef& was = before.links[k];
        const LinkRef& is = after.links[k];
        ASSERT_TRUE(was.valid && is.valid) << "link " << k;
        // Strictly greater, as even the first target has at least one new line above it.
        EXPECT_GT(is.target, was.target) << "link " << k;
        // Compares raw bytes, link digits included. A target line that itself held a link would
        // differ here, because its digits name a line that has moved.
        EXPECT_EQ(LineText(again.text, after, is.target), LineText(guide.text, before, was.target)) << "link " << k;
    }
}

TEST(Extract, RawRoundTripAndItsLimit) {
    // Holds what raw mode must leave alone: a header, a code, braces that look like markup, a link
    // and a last line without an end.
    const std::vector<uint8_t> text = Bytes("#T\rab\x03{x}\x0f" "1\rend");
    std::string source, error;
    ASSERT_TRUE(WriteRawSource(text, source, error)) << error;
    PackOptions raw;
    raw.raw = true;
    const PackResult r = PackSource(source, raw);
    EXPECT_FALSE(r.HasErrors());
    EXPECT_EQ(r.text, text);
    // Raw source writes CR as LF, so "a\nb\r" would become "a\nb\n" and build back as "a\rb\r"; it
    // is refused instead.
    EXPECT_FALSE(WriteRawSource(Bytes("a\nb\r"), source, error)) << "LF would come back as CR";
}

TEST(Extract, ConcernsAboutBlocksBuildWouldNotMake) {
    std::vector<uint8_t> block = MakeBlock(Bytes("fTitle"), {});
    EXPECT_EQ(BlockConcerns(block.data()).size(), 1u) << "header without line end";
    block = MakeBlock(Bytes("x\r"), {});
    // The text "x\r" fills offsets 0 and 1 of the text area, so offset 5 lies past its end, where
    // build would leave no such byte.
    block[kTextAreaOffset + 5] = 'q';
    EXPECT_EQ(BlockConcerns(block.data()).size(), 1u) << "a byte after the text";
    EXPECT_TRUE(BlockConcerns(MakeBlock(Bytes("x\r"), {}).data()).empty());
    const std::string lineEnds(6998, '\r');
    EXPECT_TRUE(BlockConcerns(MakeBlock(Bytes(lineEnds), {}).data()).empty()) << "6,998 lines fit";
    EXPECT_EQ(BlockConcerns(MakeBlock(Bytes(lineEnds + "x"), {}).data()).size(), 1u)
        << "an unterminated last line takes a line table entry too";
}

TEST(BaseReaderBlock, IsAValidPlaceholderDocument) {
    const uint8_t* block = DocumentBlockBytes();
    const std::vector<uint8_t> bytes(block, block + kBlockSize);
    // Starts at a value that cannot pass for the answer, so the 0 expected below must have been
    // set by LocateBlock.
    size_t offset = 99;
    std::string error;
    ASSERT_TRUE(LocateBlock(bytes, offset, error)) << error;
    EXPECT_EQ(offset, 0u);
    std::vector<uint8_t> text;
    Colours colours;
    ASSERT_TRUE(ReadBlock(block, text, colours, error)) << error;
    EXPECT_TRUE(colours == Colours{});
    EXPECT_TRUE(BlockConcerns(block).empty());
    const PackResult again = PackSource(WriteSource(text, colours), {});
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(again.diagnostics.empty()) << again.diagnostics.front().message;
    // The block built into the reader must equal, byte for byte, what build makes from its own
    // extracted source.
    EXPECT_EQ(MakeBlock(again.text, again.colours), bytes);
    EXPECT_EQ(text.front(), '#') << "a title, no printing";
}

}  // namespace
}  // namespace docpack
