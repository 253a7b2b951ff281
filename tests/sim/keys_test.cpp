// Key tokens, adapter names and the search for a document block.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace {

// One token and the single key it must give. With extended false, code is a character code; with
// extended true, it is the code that follows the zero byte of an extended key. So "Esc" and
// "ext:27" share code 27 and differ only in the flag.
struct KeyCase {
    const char* token;
    int code;
    bool extended;
};

// A lone character stands for itself, so "F" is the letter while "F1" is the function key. The
// last row, "esc", pins that key names ignore case.
const KeyCase kSingleKeys[] = {
    {"a", 'a', false},         {"F", 'F', false},         {"3", '3', false},
    {"~", '~', false},         {"+", '+', false},         {"\"", '"', false},
    {"0x41", 0x41, false},     {"0xfe", 0xFE, false},     {"0x00", 0, false},
    {"ext:27", 27, true},      {"ext:0", 0, true},        {"ext:255", 255, true},
    {"Esc", 27, false},        {"Enter", 13, false},      {"Backspace", 8, false},
    {"Tab", 9, false},         {"Space", 32, false},      {"Up", 72, true},
    {"Down", 80, true},        {"Left", 75, true},        {"Right", 77, true},
    {"PgUp", 73, true},        {"PgDn", 81, true},        {"Home", 71, true},
    {"End", 79, true},         {"Ins", 82, true},         {"Del", 83, true},
    {"F1", 59, true},          {"F10", 68, true},         {"Shift-F1", 84, true},
    {"Shift-F3", 86, true},    {"Shift-F10", 93, true},   {"Ctrl-F1", 94, true},
    {"Ctrl-F10", 103, true},   {"Alt-F1", 104, true},     {"Alt-F9", 112, true},
    {"Alt-F10", 113, true},    {"Ctrl-PgUp", 132, true},  {"Ctrl-PgDn", 118, true},
    {"Alt-1", 120, true},      {"Alt-9", 128, true},      {"Alt-0", 129, true},
    {"Alt-A", 30, true},       {"Alt-D", 32, true},       {"Alt-Q", 16, true},
    {"Alt-M", 50, true},       {"Alt-Z", 44, true},       {"esc", 27, false},
};

TEST(KeyTokens, EachTokenGivesItsKey) {
    for (const KeyCase& c : kSingleKeys) {
        std::vector<sim::SimKey> keys;
        std::string error;
        // Parsing and the count are asserted, not just expected, because the lines below index
        // keys[0].
        ASSERT_TRUE(sim::ParseKeys(c.token, keys, error)) << c.token << ": " << error;
        ASSERT_EQ(keys.size(), 1u) << c.token;
        EXPECT_EQ(keys[0].code, c.code) << c.token;
        EXPECT_EQ(keys[0].extended, c.extended) << c.token;
        EXPECT_FALSE(keys[0].typeAhead) << c.token;
    }
}

// Each family has ten consecutive codes, so the nth key is first + n - 1: Alt-F10 gives 104 + 10 -
// 1 = 113, as in the table above.
TEST(KeyTokens, FunctionKeyFamiliesRunInOrder) {
    const struct { const char* prefix; int first; } families[] = {
        {"F", 59}, {"Shift-F", 84}, {"Ctrl-F", 94}, {"Alt-F", 104}};
    for (const auto& family : families)
        for (int n = 1; n <= 10; ++n) {
            std::string token = family.prefix + std::to_string(n);
            std::vector<sim::SimKey> keys;
            std::string error;
            ASSERT_TRUE(sim::ParseKeys(token, keys, error)) << token;
            EXPECT_EQ(keys[0].code, family.first + n - 1) << token;
        }
}

TEST(KeyTokens, QuotedTextTypesEachCharacter) {
    std::vector<sim::SimKey> keys;
    std::string error;
    ASSERT_TRUE(sim::ParseKeys(R"(F "hi \"x\\" Enter)", keys, error)) << error;
    std::string typed;
    for (const sim::SimKey& key : keys) typed += static_cast<char>(key.code);
    EXPECT_EQ(typed, "Fhi \"x\\\r");
}

// A quote followed by a blank can open a text or be the quote key itself; a later closing quote
// decides. In the second case none follows, so the blanks separate three tokens and three keys are
// typed.
TEST(KeyTokens, QuoteBeforeABlank) {
    struct Case { const char* tokens; const char* typed; } cases[] = {
        {R"(" 70" Enter)", " 70\r"},   // a quoted text may start with a blank
        {R"(a " b)", "a\"b"},          // an unclosed lone quote is the key '"'
        {R"(" ")", " "},
    };
    for (const Case& c : cases) {
        std::vector<sim::SimKey> keys;
        std::string error;
        ASSERT_TRUE(sim::ParseKeys(c.tokens, keys, error)) << c.tokens << ": " << error;
        std::string typed;
        for (const sim::SimKey& key : keys) typed += static_cast<char>(key.code);
        EXPECT_EQ(typed, c.typed) << c.tokens;
    }
}

TEST(KeyTokens, PlusTypesAhead) {
    std::vector<sim::SimKey> keys;
    std::string error;
    // Five tokens give six keys: P, Esc, a plain plus, a plus typed ahead, and the two letters of
    // the quoted text.
    ASSERT_TRUE(sim::ParseKeys("P +Esc + ++ +\"ab\"", keys, error)) << error;
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_FALSE(keys[0].typeAhead);
    EXPECT_TRUE(keys[1].typeAhead);
    EXPECT_EQ(keys[1].code, 27);
    EXPECT_FALSE(keys[2].typeAhead);  // a lone + is the plus key
    EXPECT_EQ(keys[2].code, '+');
    EXPECT_TRUE(keys[3].typeAhead);
    EXPECT_EQ(keys[3].code, '+');
    // A plus before a quoted text marks each of its characters, not just the first.
    EXPECT_TRUE(keys[4].typeAhead && keys[5].typeAhead);
}

TEST(KeyTokens, CtrlBreakIsItsOwnKey) {
    std::vector<sim::SimKey> keys;
    std::string error;
    ASSERT_TRUE(sim::ParseKeys("a Ctrl-Break", keys, error));
    ASSERT_EQ(keys.size(), 2u);
    // The break is told apart by its own flag, so this test asks nothing of the code that goes
    // with it.
    EXPECT_TRUE(keys[1].ctrlBreak);
}

TEST(KeyTokens, ClickTakesItsCell) {
    std::vector<sim::SimKey> keys;
    std::string error;
    // The second click is in capitals and has three blanks before its cell: case is ignored and
    // the run of blanks counts as one separator.
    ASSERT_TRUE(sim::ParseKeys("--click 1,1 +--CLICK   80,25 a", keys, error)) << error;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[0].extended);
    EXPECT_EQ(keys[0].code, 255);
    // The cell packs the column into the low byte and the row into the high byte. The shift binds
    // tighter than the or, so 1,1 is 1 + 256 = 257, and 80,25 below is 80 + 6400 = 6480.
    EXPECT_EQ(keys[0].cell, 1 | 1 << 8);
    EXPECT_TRUE(keys[1].typeAhead);
    EXPECT_EQ(keys[1].cell, 80 | 25 << 8);
    // Columns and rows count from 1, so 0 can't be a real cell and is free to mean that the key is
    // no click.
    EXPECT_EQ(keys[2].cell, 0);
}

// The list walks the limits of each form: hex takes exactly two digits, ext: stops at 255,
// function keys run from 1 to 10 without leading zeros, quoted text knows only the escapes \" and
// \\, and a click must name a whole cell within 80 by 25.
TEST(KeyTokens, BadTokensAreRefusedWithTheirText) {
    const char* bad[] = {"Foo", "0x4", "0xGG", "0x123", "ext:", "ext:256", "ext:1a", "F0", "F01", "Alt-F010", "F11",
                         "Alt-", "Alt-!", "ab", "\"open", R"("a\n")", "\"ab\"c", "+Nope",
                         "--click", "--click 0,3", "--click 81,3", "--click 3,26", "--click 3", "--click 3,", "--click ,3",
                         "--click 3,4,5", "--click a,b", "--click 3,1x"};
    for (const char* token : bad) {
        std::vector<sim::SimKey> keys;
        std::string error;
        EXPECT_FALSE(sim::ParseKeys(token, keys, error)) << token;
        EXPECT_FALSE(error.empty()) << token;
        // The message has to stay on one line, even for a token that fails partway through.
        EXPECT_EQ(error.find('\n'), std::string::npos) << token;
    }
}

TEST(Adapters, NamesAreTheFourKinds) {
    const struct { const char* name; sim::Adapter adapter; } cases[] = {
        {"vga", sim::Adapter::Vga}, {"ega", sim::Adapter::Ega}, {"cga", sim::Adapter::Cga},
        {"mda", sim::Adapter::Mda}, {"VGA", sim::Adapter::Vga}};
    for (const auto& c : cases) {
        // Starting from Mda means the vga, ega and cga rows pass only if the parser really writes
        // its result.
        sim::Adapter adapter = sim::Adapter::Mda;
        EXPECT_TRUE(sim::ParseAdapter(c.name, adapter)) << c.name;
        EXPECT_EQ(adapter, c.adapter) << c.name;
    }
    sim::Adapter adapter;
    // Only the return value is checked for an unknown name, so adapter needs no starting value
    // here.
    EXPECT_FALSE(sim::ParseAdapter("hercules", adapter));
}

TEST(FindBlock, ExactSizeOrOneMarker) {
    std::vector<uint8_t> block = blockfile::Build("hello\r"), found;
    std::string error;
    // Input of exactly the block's size is accepted and comes back whole.
    ASSERT_TRUE(blockfile::Find(block, found, error));
    EXPECT_EQ(found, block);

    // Laid out in place: GCC 12's -Warray-bounds misjudges an insert after a
    // vector of known size.
    std::vector<uint8_t> program(300 + block.size() + 50, 0xCC);
    // The block now lies at offset 300 with 50 bytes behind it. The size no longer matches, so it
    // can be found only through its marker.
    std::fill_n(program.begin(), 300, 0x90);
    std::copy(block.begin(), block.end(), program.begin() + 300);
    ASSERT_TRUE(blockfile::Find(program, found, error)) << error;
    EXPECT_EQ(found, block);

    std::vector<uint8_t> twice = program;
    // Both copies are complete, so neither can be preferred, and the search must refuse instead of
    // taking the first.
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_FALSE(blockfile::Find(twice, found, error));
    EXPECT_NE(error.find("more than one"), std::string::npos);

    // A marker too near the end to hold a whole block is none.
    std::vector<uint8_t> cut(program.begin(), program.begin() + 5000);
    // Cutting at 5000 leaves 4700 bytes of the block that began at 300.
    EXPECT_FALSE(blockfile::Find(cut, found, error));
    // A run of Z bytes alone is no marker, since the count byte 5 has to stand before them.
    EXPECT_FALSE(blockfile::Find(std::vector<uint8_t>(100, 'Z'), found, error));
}

// The search's edges: a block flush with either end of the file, one byte
// short of the end, among Z bytes, and markers where no block fits.
TEST(FindBlock, EdgesOfTheFile) {
    const std::vector<uint8_t> block = blockfile::Build("hello\r");
    const std::vector<uint8_t> marker = {5, 'Z', 'Z', 'Z', 'Z', 'Z'};
    // The parentheses choose the constructor that takes a count and a value; braces would ask for
    // a list of two elements.
    const auto Bytes = [](size_t n, uint8_t b) { return std::vector<uint8_t>(n, b); };
    struct Case {
        const char* name;
        std::vector<uint8_t> before, after;
        bool found;
    };
    // The rows with stray markers hold the marker bytes outside the block as well. The search must
    // pass over those without reporting more than one block.
    const Case cases[] = {
        {"at the start", {}, Bytes(7, 0x90), true},
        {"at the end", Bytes(7, 0x90), {}, true},
        {"among Z bytes", Bytes(40, 'Z'), Bytes(40, 'Z'), true},
        {"a stray marker at offset 0", marker, Bytes(3, 0), true},
        {"a stray marker in the last bytes", Bytes(3, 0), marker, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = c.before, found;
        file.insert(file.end(), block.begin(), block.end());
        file.insert(file.end(), c.after.begin(), c.after.end());
        std::string error;
        EXPECT_EQ(blockfile::Find(file, found, error), c.found) << c.name << ": " << error;
        if (c.found) {
            EXPECT_EQ(found, block) << c.name;
        }
    }
    std::vector<uint8_t> shortByOne(block.begin(), block.end() - 1), found;
    // The two extra bytes make the file one byte longer than a block, so neither the exact-size
    // path nor a plain check of the total size settles it. From offset 2 on, one byte is still
    // lacking.
    shortByOne.insert(shortByOne.begin(), {0x90, 0x90});
    std::string error;
    EXPECT_FALSE(blockfile::Find(shortByOne, found, error));
}

}  // namespace
