// The way back: extract's source builds the very block it came from.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "extract.h"
#include "platform/platform.h"
#include "markup.h"
#include "support/files.h"

namespace docpack {
namespace {

using namespace std::string_literals;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string ReadFile(const std::string& path) {
    std::string data;
    EXPECT_TRUE(support::ReadFile(path, data)) << path;
    return data;
}

// Extract, build again, and compare whole blocks.
void ExpectRoundTrip(const std::vector<uint8_t>& text, const Colours& colours, const std::string& name) {
    const std::vector<uint8_t> block = MakeBlock(text, colours);
    const std::string source = WriteSource(text, colours);
    const PackResult again = PackSource(source, {});
    for (const Diagnostic& d : again.diagnostics) {
        if (!d.warning) ADD_FAILURE() << name << ": " << d.pos.line << ":" << d.pos.column << ": " << d.message;
    }
    EXPECT_EQ(MakeBlock(again.text, again.colours), block) << name << "\nsource:\n" << source;
}

TEST(Extract, WritesTheMarkupBuildExpects) {
    struct Case {
        std::string text;
        const char* source;
    } const cases[] = {
        {"fT \x03\x0f{\r\x03x\x04\x06y\x05\x10z\x11\r", "fT ♥☼{{\n{u}x{/u}{b}y{/b}{i}z{/i}\n"},
        {"1\x0f" "2\rb\r", "1{link 2}\nb\n"},
        {"\x0f" "9\r", "{x0F}9\n"},             // a link past the last line stays raw
        {"\x0f\x03" "1\r", "{x0F}{u}1\n"},     // digits after a code are not the link's
        {"a\x00\xff\x0a\x01\t}\r"s, "a{x00}{xFF}◙☺\t}\n"},
        {"no end", "no end{end}\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteSource(Bytes(c.text), Colours{}), c.source);
    }
    EXPECT_EQ(WriteSource(Bytes("x\r"), Colours{0x9F, 0x1F, 0x1B}), "x\n{status 9F}{end}\n");
}

TEST(Extract, FixtureBlocksRoundTrip) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
        if (b % 16 == 15) allBytes += '\r';
    }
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
    std::mt19937 random(20261222);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i) {
            text += random() % 3 ? special[random() % special.size()]
                                 : static_cast<char>(random() % 256);
        }
        const std::vector<uint8_t> bytes = Bytes(text);
        const std::vector<uint8_t> block = MakeBlock(bytes, {});
        if (!BlockConcerns(block.data()).empty()) continue;  // a block no reader takes
        ExpectRoundTrip(bytes, {}, "random round " + std::to_string(round));
        if (HasFailure()) break;
    }
}

TEST(Extract, ShippedDocumentsRoundTrip) {
    for (const char* doc : {"docs/guide.txt", "docs/notes.txt"}) {
        const PackResult r = PackSource(ReadFile(std::string(DOCREADER_SOURCE_DIR) + "/" + doc), {});
        for (const Diagnostic& d : r.diagnostics) {
            ADD_FAILURE() << doc << ":" << d.pos.line << ":" << d.pos.column << ": " << d.message;
        }
        ASSERT_FALSE(r.text.empty()) << doc;
        ExpectRoundTrip(r.text, r.colours, doc);
    }
}

TEST(Extract, RawRoundTripAndItsLimit) {
    const std::vector<uint8_t> text = Bytes("#T\rab\x03{x}\x0f" "1\rend");
    std::string source, error;
    ASSERT_TRUE(WriteRawSource(text, source, error)) << error;
    PackOptions raw;
    raw.raw = true;
    const PackResult r = PackSource(source, raw);
    EXPECT_FALSE(r.HasErrors());
    EXPECT_EQ(r.text, text);
    EXPECT_FALSE(WriteRawSource(Bytes("a\nb\r"), source, error)) << "LF would come back as CR";
}

TEST(Extract, ConcernsAboutBlocksBuildWouldNotMake) {
    std::vector<uint8_t> block = MakeBlock(Bytes("fTitle"), {});
    EXPECT_EQ(BlockConcerns(block.data()).size(), 1u) << "header without line end";
    block = MakeBlock(Bytes("x\r"), {});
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
    EXPECT_TRUE(again.diagnostics.empty()) << again.diagnostics.front().message;
    EXPECT_EQ(MakeBlock(again.text, again.colours), bytes);
    EXPECT_EQ(text.front(), '#') << "a title, no printing";
}

}  // namespace
}  // namespace docpack
