// The Markdown stages on their own: emoji by name, other scripts in Latin,
// the kinds of link targets, and the keys and menu picks of numbered lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markdown_addresses.h"
#include "markdown_emoji.h"
#include "markdown_labels.h"
#include "markdown_scripts.h"

namespace docpack::md {
namespace {

TEST(MarkdownEmoji, SequencesAndShortcodesByTheirNames) {
    const struct {
        std::string text;
        size_t length;  // bytes taken, 0: no emoji
        const char* name;
    } cases[] = {
        {"\xF0\x9F\x93\xA6 box", 4, "package"},
        {"\xE2\x9A\xA0\xEF\xB8\x8F!", 6, "warning"},                          // with its selector
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 8, "thumbs up"},                 // a skin tone goes with it
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 11, "woman technologist"},
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 8, "flag: Germany"},  // one flag at a time
        {"1\xEF\xB8\x8F\xE2\x83\xA3", 7, "keycap: 1"},
        {"1 plain digit", 0, nullptr},
        {"#hash", 0, nullptr},
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D", 4, "woman"},  // a joiner with nothing after it is not the emoji's
    };
    for (const auto& c : cases) {
        const EmojiMatch m = MatchEmoji(c.text, 0);
        EXPECT_EQ(m.length, c.length) << c.text;
        if (c.name) {
            EXPECT_STREQ(m.name, c.name) << c.text;
        }
    }
    EXPECT_STREQ(ShortcodeEmojiName("tada"), "party popper");
    EXPECT_STREQ(ShortcodeEmojiName("+1"), "thumbs up");
    EXPECT_STREQ(ShortcodeEmojiName("white_check_mark"), "check mark button");
    EXPECT_EQ(ShortcodeEmojiName("not_a_code"), nullptr);
    EXPECT_EQ(ShortcodeEmojiName(""), nullptr);
}

TEST(MarkdownScripts, LettersInLatinAndTheirScripts) {
    EXPECT_EQ(ToLatin("Привет"), "Privet");
    EXPECT_EQ(ToLatin("你好"), "ni hao");
    EXPECT_EQ(ToLatin("Łódź"), "Lodz");
    EXPECT_EQ(ScriptName(U'П'), "Cyrillic");
    EXPECT_EQ(ScriptName(U'你'), "Han");
    EXPECT_EQ(ScriptName(0x0301), "");  // a combining mark belongs to the letter before it
    EXPECT_TRUE(IsScriptLetter(U'λ'));
    EXPECT_FALSE(IsScriptLetter(U'★'));
}

TEST(MarkdownAddresses, KindsOfTargets) {
    const struct {
        const char* url;
        Target kind;
    } cases[] = {
        {"https://x.org/a", Target::kAddress}, {"mailto:me@x.org", Target::kAddress},
        {"//cdn.x.org/a", Target::kAddress},   {"#install", Target::kInPage},
        {"#", Target::kNone},                  {"", Target::kNone},
        {"./docs/x.md", Target::kFile},        {"docs/", Target::kFile},
        {"LICENSE", Target::kFile},            {"docs/x.md#part", Target::kFile},
        {"C:/x", Target::kFile},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfTarget(c.url), c.kind) << c.url;
    EXPECT_EQ(FragmentName("#Install%20it"), "Install it");
    EXPECT_TRUE(TextShowsAddress("https://www.x.org/", "www.x.org"));
    EXPECT_FALSE(TextShowsAddress("https://x.org/a", "x.org"));
}

// Lines of the given texts; '#' stands for a key to choose, a digit for a
// label of that digit, each followed by a link to the anchor after it.
std::vector<BodyLine> Lines(const std::vector<std::vector<std::pair<char, int>>>& labels, size_t count) {
    std::vector<BodyLine> body(count);
    for (size_t l = 0; l < labels.size() && l < count; ++l) {
        for (const auto& [digit, anchor] : labels[l]) {
            Atom key;
            key.byte = digit == '#' ? '0' : static_cast<uint8_t>(digit);
            key.key = digit == '#';
            Atom link;
            link.target = anchor;
            Atom after;
            after.byte = ']';
            body[l].line.atoms.insert(body[l].line.atoms.end(), {key, link, after});
        }
    }
    return body;
}

TEST(MarkdownKeys, NoDigitTwiceWithinAScreenUnlessItGoesTheSameWay) {
    // A menu of 1-3 on line 1; keys on lines 2, 3 and 30.
    std::vector<BodyLine> body = Lines({{{'1', 10}, {'2', 11}, {'3', 12}}, {{'#', 11}}, {{'#', 20}}}, 40);
    body[29].line.atoms = Lines({{{'#', 21}}}, 1)[0].line.atoms;
    SourcePos first;
    EXPECT_EQ(ChooseKeys(body, first), 0u);
    EXPECT_EQ(body[1].line.atoms[0].byte, '2') << "the menu's own digit for the same target";
    EXPECT_EQ(body[2].line.atoms[0].byte, '4') << "the first digit free within 23 lines";
    EXPECT_EQ(body[29].line.atoms[0].byte, '1') << "23 lines on, 1 is free again";

    // Ten keys on one screen: the tenth shares the digit used furthest away.
    std::vector<std::vector<std::pair<char, int>>> crowded;
    for (int k = 0; k < 10; ++k) crowded.push_back({{'#', k}});
    std::vector<BodyLine> many = Lines(crowded, 10);
    EXPECT_EQ(ChooseKeys(many, first), 1u);
    EXPECT_EQ(many[9].line.atoms[0].byte, '1');
}

TEST(MarkdownPicks, LinksOfLinesOneToNinetyNineWaitBehindTheContents) {
    std::vector<BodyLine> body = Lines({{{'1', 1}, {'2', 2}}, {}, {{'#', 3}}}, 3);
    body[0].line.contents = true;
    KeepPicksForContents(body, 7);
    ASSERT_EQ(body.size(), 3u) << "the blank line between takes the fillers";
    int fillers = 0;
    for (size_t i = 0; i < body[1].line.atoms.size(); ++i) {
        const Atom& a = body[1].line.atoms[i];
        if (a.target < 0) continue;
        ++fillers;
        EXPECT_EQ(a.target, 7);
        ASSERT_LT(i + 1, body[1].line.atoms.size());
        EXPECT_EQ(body[1].line.atoms[i + 1].byte, ' ') << "no link follows a link's digits";
    }
    EXPECT_EQ(fillers, 7) << "2 entries and 7 fillers: the ninth pick is before the other link";

    // No blank line before the first other link: one is made.
    std::vector<BodyLine> tight = Lines({{{'1', 1}}, {{'#', 3}}}, 2);
    tight[0].line.contents = true;
    KeepPicksForContents(tight, 7);
    ASSERT_EQ(tight.size(), 3u);
    EXPECT_EQ(tight[1].line.atoms.front().target, 7);
}

}  // namespace
}  // namespace docpack::md
