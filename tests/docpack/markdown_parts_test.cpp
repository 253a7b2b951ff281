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

// Lines of the given labels; '#' stands for a key to choose after a word
// "x" (the link's text), a digit for a label of that digit, each followed
// by a link to the anchor after it; an anchor's line is its number.
std::vector<BodyLine> Lines(const std::vector<std::vector<std::pair<char, int>>>& labels, size_t count) {
    static int links = 0;
    std::vector<BodyLine> body(count);
    for (size_t l = 0; l < labels.size() && l < count; ++l) {
        for (const auto& [digit, anchor] : labels[l]) {
            Run& atoms = body[l].line.atoms;
            Atom key;
            key.byte = digit == '#' ? '0' : static_cast<uint8_t>(digit);
            key.key = digit == '#';
            Atom link;
            link.target = anchor;
            Atom after;
            after.byte = ']';
            if (digit != '#') {
                atoms.insert(atoms.end(), {key, link, after});
                continue;
            }
            Atom text;
            text.byte = 'x';
            text.keyed = links;
            key.style = Style::kBold;
            for (Atom* a : {&key, &link, &after}) {
                a->keyed = links;
                a->keyMark = true;
            }
            ++links;
            atoms.insert(atoms.end(), {text, key, link, after});
        }
    }
    return body;
}

size_t LineOf(int anchor) { return static_cast<size_t>(anchor); }

// The digit of the first key on a line, '-' for a link without one (its
// text led by its link code, in a style of its own), '?' for anything else.
char KeyOf(const BodyLine& line) {
    const Run& atoms = line.line.atoms;
    for (size_t i = 0; i + 1 < atoms.size(); ++i) {
        if (atoms[i + 1].target >= 0 && atoms[i].key) return static_cast<char>(atoms[i].byte);
        if (atoms[i].target >= 0 && atoms[i].leads) {
            const bool alone = atoms.size() == i + 2 && atoms[i + 1].style != Style::kPlain;
            return alone ? '-' : '?';
        }
    }
    return '?';
}

TEST(MarkdownKeys, NoDigitTwiceWithinAScreenUnlessItGoesTheSameWay) {
    // A menu of 1-3 on line 1; keys on lines 2, 3 and 30.
    std::vector<BodyLine> body = Lines({{{'1', 10}, {'2', 11}, {'3', 12}}, {{'#', 11}}, {{'#', 20}}}, 40);
    body[29].line.atoms = Lines({{{'#', 21}}}, 1)[0].line.atoms;
    SourcePos first;
    EXPECT_EQ(ChooseKeys(body, LineOf, first), 0u);
    EXPECT_EQ(KeyOf(body[1]), '2') << "the menu's own digit for the same target";
    EXPECT_EQ(KeyOf(body[2]), '4') << "the first digit free within 23 lines";
    EXPECT_EQ(KeyOf(body[29]), '1') << "23 lines on, 1 is free again";

    // Ten keys on one screen: the tenth has none, and its text leads.
    std::vector<std::vector<std::pair<char, int>>> crowded;
    for (int k = 0; k < 10; ++k) crowded.push_back({{'#', 100 + k}});
    std::vector<BodyLine> many = Lines(crowded, 10);
    EXPECT_EQ(ChooseKeys(many, LineOf, first), 1u);
    for (size_t l = 0; l < 9; ++l) EXPECT_EQ(KeyOf(many[l]), static_cast<char>('1' + l)) << "line " << l + 1;
    EXPECT_EQ(KeyOf(many[9]), '-');

    // Two links to one line share a digit however many others stand between.
    crowded.push_back({{'#', 100}});
    std::vector<BodyLine> again = Lines(crowded, 11);
    EXPECT_EQ(ChooseKeys(again, LineOf, first), 1u);
    EXPECT_EQ(KeyOf(again[10]), '1');
}

TEST(MarkdownKeys, FootnotesAndTheWayBackKeepTheirPromiseEverywhere) {
    SourcePos first;
    // A footnote referred to on lines 1 and 41, a menu's 1 to elsewhere on
    // line 36: the references share a digit that is free beside both.
    std::vector<BodyLine> notes = Lines({{{'#', 50}}}, 45);
    notes[40].line.atoms = Lines({{{'#', 50}}}, 1)[0].line.atoms;
    notes[35].line.atoms = Lines({{{'1', 60}}}, 1)[0].line.atoms;
    for (size_t l : {0, 40}) notes[l].line.atoms[1].keyGroup = 1;
    EXPECT_EQ(ChooseKeys(notes, LineOf, first), 0u);
    EXPECT_EQ(KeyOf(notes[0]), '2');
    EXPECT_EQ(KeyOf(notes[40]), '2');

    // The way back wants 9; a 9 to elsewhere 20 lines up leaves it none.
    std::vector<BodyLine> back = Lines({{{'9', 70}}}, 30);
    back[20].line.atoms = Lines({{{'#', 71}}}, 1)[0].line.atoms;
    back[20].line.atoms[1].byte = '9';
    back[10].line.atoms = Lines({{{'#', 70}}}, 1)[0].line.atoms;
    back[10].line.atoms[1].byte = '9';
    EXPECT_EQ(ChooseKeys(back, LineOf, first), 1u);
    EXPECT_EQ(KeyOf(back[20]), '-');
    EXPECT_EQ(KeyOf(back[10]), '9') << "a 9 to the same line";
}

TEST(MarkdownKeys, ContentsEntriesChooseBeforeTheTextsLinks) {
    // The menu's 2 on line 1; a link in the text to the same place on line
    // 16; a contents entry on line 31 to which only 2 is left, the other
    // digits taken on line 41. Sharing the menu's 2 first would leave the
    // entry without a key; the text's link takes the 1 of line 41 instead.
    std::vector<BodyLine> body = Lines({{{'2', 10}}}, 45);
    body[15].line.atoms = Lines({{{'#', 10}}}, 1)[0].line.atoms;
    body[30].line.atoms = Lines({{{'#', 20}}}, 1)[0].line.atoms;
    body[30].line.atoms[1].entry = true;
    std::vector<std::pair<char, int>> taken;
    for (char d : std::string("13456789")) taken.push_back({d, 30 + d - '0'});
    body[40].line.atoms = Lines({taken}, 1)[0].line.atoms;
    SourcePos first;
    EXPECT_EQ(ChooseKeys(body, LineOf, first), 0u);
    EXPECT_EQ(KeyOf(body[30]), '2');
    EXPECT_EQ(KeyOf(body[15]), '1');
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

    // A link's text that starts a line above its key counts from there: left
    // without a key, it has a link code on that line too.
    std::vector<BodyLine> wrapped = Lines({{{'1', 1}}, {}, {{'#', 3}}}, 3);
    wrapped[0].line.contents = true;
    wrapped[1].line.atoms = {wrapped[2].line.atoms.front()};
    KeepPicksForContents(wrapped, 7);
    ASSERT_EQ(wrapped.size(), 4u);
    EXPECT_EQ(wrapped[1].line.atoms.front().target, 7);
}

}  // namespace
}  // namespace docpack::md
