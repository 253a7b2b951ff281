// The line editor field, seen through the Find prompt: the first key, cursor
// keys, insert and overwrite, the width limit, Enter and Esc.
#include <gtest/gtest.h>

#include "reader_run.h"

namespace {

const std::string kDoc = reader::NumberedLines(30);
// Leaves "OUTFILE" as the stored find text and opens the prompt again.
const std::string kOutfile = "F \"OUTFILE\" Enter F ";
// Exactly as long as the field is wide: 26 letters and 2 digits fill columns 7 to 34, so one more
// character has no cell.
const std::string k28 = "abcdefghijklmnopqrstuvwxyz12";
const std::string kFull = "F \"" + k28 + "\" Enter F ";

struct FieldCase {
    const char* name;
    std::string keys;
    std::string text;  // the field's text (columns 7 .. 34, blanks after it)
    // Counted from 1 on the screen: n characters leave the cursor at 7 + n, so "OUTFILE" gives 14.
    // A full field would give 35, but the cursor stays on 34.
    int cursor;        // cursor column
};

// Each case is a run of its own, so a stored text or insert mode reaches a later prompt only
// through the same key string. In the full-field overwrite case the cursor starts on 34, Left
// takes it to 33, x lands there, y on 34, and z replaces y because the cursor cannot go further:
// 26 old characters, then "xz".
TEST(Field, EditsByTheKeyTable) {
    const FieldCase cases[] = {
        {"initial text, cursor after it", kOutfile, "OUTFILE", 14},
        {"a typed first key replaces the text", kOutfile + "x", "x", 8},
        {"End first, then typing appends", kOutfile + "End x", "OUTFILEx", 15},
        {"Right past the end does not move", kOutfile + "Right x", "OUTFILEx", 15},
        {"Left first, then typing inserts", kOutfile + "Left x", "OUTFILxE", 14},
        {"Home first, then typing inserts", kOutfile + "Home x", "xOUTFILE", 8},
        {"Backspace first deletes the last", kOutfile + "Backspace", "OUTFIL", 13},
        {"Del after the last character", kOutfile + "Del", "OUTFILE", 14},
        {"Del under the cursor", kOutfile + "Home Del", "UTFILE", 7},
        {"Backspace on the first cell", kOutfile + "Home Backspace", "OUTFILE", 7},
        {"Ins first keeps the text", kOutfile + "Ins x", "OUTFILEx", 15},
        {"overwrite", kOutfile + "Home Ins \"ab\"", "abTFILE", 9},
        {"tilde first keeps the text", kOutfile + "~ x", "OUTFILEx", 15},
        {"untypeable codes are ignored", "F a ~ Tab 0x7F 0x01 0x1F b", "ab", 9},
        {"code page 437's letters and signs are typed", "F \"caf\" 0x82 0x9C 0xAB 0xC4 0xFF", "caf\x82\x9C\xAB\xC4\xFF",
         15},
        {"extended codes that look like letters", "F a ext:65 ext:100 b", "ab", 9},
        {"full field: cursor stays on the last cell", "F \"" + k28 + "\"", k28, 34},
        {"full field in insert mode drops characters", "F \"" + k28 + "3\"", k28, 34},
        {"full initial text: cursor on the last character", kFull, k28, 34},
        {"full initial text: Right does not move", kFull + "Right", k28, 34},
        {"full initial text: insert drops", kFull + "Left x", k28, 33},
        {"full initial text: overwrite from the cursor", kFull + "Ins Left \"xyz\"", k28.substr(0, 26) + "xz", 34},
        {"Ins carries into the next field", kOutfile + "Ins Esc F Home x", "xUTFILE", 8},
        {"Esc restores the initial text", kOutfile + "\"abc\" Esc F", "OUTFILE", 14},
        {"Enter on an emptied field", kOutfile + "Home Del Del Del Del Del Del Del Enter F", "", 7},
        {"extended 27 ends but keeps the edit", kOutfile + "Left x ext:27 F", "OUTFILxE", 15},
        {"extended 13 accepts the edit", kOutfile + "End y ext:13 F", "OUTFILEy", 15},
    };
    for (const FieldCase& c : cases) {
        const sim::SimResult r = reader::RunReader(kDoc, c.keys);
        std::string expected = c.text;
        // Padding to the full width makes remains of a longer text fail: "x" over "OUTFILE" must
        // leave 27 blanks behind it.
        expected.resize(28, ' ');
        // Keys that leave the prompt are followed by another F, so every case must end with the
        // reader waiting in an open field.
        EXPECT_TRUE(r.waiting) << c.name;
        EXPECT_EQ(reader::Cells(r, 25, 1, 6), "Find: ") << c.name;
        EXPECT_EQ(reader::Cells(r, 25, 7, 28), expected) << c.name;
        EXPECT_EQ(r.cursorColumn, c.cursor) << c.name;
        EXPECT_EQ(r.cursorRow, 25) << c.name;
        // Dropped or ignored keys, such as a character too many, must be silent.
        EXPECT_FALSE(reader::HasEvent(r, "bell")) << c.name;
    }
}

// Ins comes last on purpose: a change of cursor shape would then be the newest event.
TEST(Field, ColoursAndCursor) {
    const sim::SimResult r = reader::RunReader(kDoc, kOutfile + "Ins", sim::Adapter::Vga, {"11"});
    EXPECT_TRUE(reader::AttrSpan(r, 25, 1, 6, 0x1E)) << "the prompt";
    EXPECT_TRUE(reader::AttrSpan(r, 25, 7, 28, 0x1F)) << "the field, under every scheme";
    // AttrAt takes the column first and then the row, the reverse of AttrSpan. Column 35 is the
    // first cell after the field.
    EXPECT_EQ(r.AttrAt(35, 25), 0x70) << "the rest of row 25 keeps the status row";
    EXPECT_TRUE(r.cursorVisible);
    // The shape is the same in both modes: no shape change after Ins.
    EXPECT_EQ(r.events.back(), "cursor 6 7");
}

}  // namespace
