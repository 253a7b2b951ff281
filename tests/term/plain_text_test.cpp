// The document as plain text for a pipe: the body as the pages show it.
#include <gtest/gtest.h>

#include "host/block_file.h"
#include "host/plain_text.h"

namespace {

// FromBlock gets only a pointer and is not told the block's size, so each text is built both as a
// classic and as a large block, and both must give the same plain text.
TEST(PlainText, TheBodyAsThePagesShowIt) {
    // Literals are split after an escape such as \x03 because a hex escape takes every hex digit
    // that follows, and the b would become part of it.
    const struct {
        const char* name;
        std::string text;  // the block's text
        std::string plain;
    } cases[] = {
        {"header left out", "#Title\rline 1\rline 2\r", "line 1\nline 2\n"},
        {"no header", "line 1\r\rline 3\r", "line 1\n\nline 3\n"},
        {"an open last line ends", "fTitle\rlast", "last\n"},
        {"attribute codes dropped", "a\x03" "b\x04" "c\x06" "d\x05" "e\x10" "f\x11\r", "abcdef\n"},
        {"links and their digits dropped", "see \x0f" "12section 3\r\x0f" "7\r", "see section 3\n\n"},
        {"a tab is 8 blanks", "a\tb\r", "a        b\n"},
        {"glyphs as UTF-8", "caf\x82 \xdb\x01\r", "caf\xc3\xa9 \xe2\x96\x88\xe2\x98\xba\n"},
        {"an empty body", "pTitle\r", ""},
    };
    for (const auto& c : cases) {
        for (const auto& block : {blockfile::Build(c.text), blockfile::BuildLarge(c.text)}) {
            std::string plain;
            const bool large = block.size() == kLargeBlockSize;
            EXPECT_TRUE(plaintext::FromBlock(block.data(), plain)) << c.name << (large ? " (large)" : "");
            EXPECT_EQ(plain, c.plain) << c.name << (large ? " (large)" : "");
        }
    }
}

// 200 lines of 99 characters and a carriage return make 20000 bytes of text, which only the large
// block is asked to hold.
TEST(PlainText, ALargeBlockBeyondTheClassicRoom) {
    const std::string line(99, 'x');
    std::string text, want, plain;
    for (int i = 0; i < 200; ++i) {
        text += line + "\r";
        want += line + "\n";
    }
    ASSERT_TRUE(plaintext::FromBlock(blockfile::BuildLarge(text).data(), plain));
    EXPECT_EQ(plain, want);
}

// The end of the text is a 16-bit offset, low byte first. Zero, one past the limit of either block
// size, and a header with no carriage return must each be refused.
TEST(PlainText, ADamagedBlockIsRefused) {
    std::vector<uint8_t> noEnd = blockfile::Build("x\r");
    noEnd[kTextEndOffset] = 0;
    noEnd[kTextEndOffset + 1] = 0;
    std::vector<uint8_t> tooLong = blockfile::Build("x\r");
    tooLong[kTextEndOffset] = static_cast<uint8_t>((kMaxTextEnd + 1) & 0xFF);
    tooLong[kTextEndOffset + 1] = static_cast<uint8_t>((kMaxTextEnd + 1) >> 8);
    std::vector<uint8_t> largeTooLong = blockfile::BuildLarge("x\r");
    largeTooLong[kTextEndOffset] = static_cast<uint8_t>((kLargeMaxTextEnd + 1) & 0xFF);
    largeTooLong[kTextEndOffset + 1] = static_cast<uint8_t>((kLargeMaxTextEnd + 1) >> 8);
    std::string plain;
    for (const auto& block : {noEnd, tooLong, largeTooLong, blockfile::Build("#a title without an end")})
        EXPECT_FALSE(plaintext::FromBlock(block.data(), plain));
}

}  // namespace
