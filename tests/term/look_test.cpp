// Attribute bytes as terminal colours, code page 437 glyphs against the
// characters the PC shows, and the ASCII stand-ins.
#include <wchar.h>

#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "host/cp437.h"
#include "platform/term/look.h"

namespace {

using term::CellLook;
using term::ColourDepth;

// One attribute byte, the terminal it is shown on and the look expected. The low four bits are the
// text colour and the high four the background, unless blinking takes bit 7. The look lists text,
// background and video bits, with -1 for a colour left unset. For example, 1Fh is PC colour 15 on
// 1, and blue is 1 on the PC but 4 on a terminal, hence {15, 4, 0}.
struct LookCase {
    const char* name;
    uint8_t attribute;
    ColourDepth depth;
    bool monochrome;
    bool blink;
    CellLook look;
};

// Terminal colours: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; +8 bright.
const LookCase kLooks[] = {
    {"document text 1Fh", 0x1F, ColourDepth::Sixteen, false, false, {15, 4, 0}},
    {"highlight 1Bh", 0x1B, ColourDepth::Sixteen, false, false, {14, 4, 0}},
    {"status 90h: black on light blue", 0x90, ColourDepth::Sixteen, false, false, {0, 12, 0}},
    {"red 4 and blue 1 swap", 0x41, ColourDepth::Sixteen, false, false, {4, 1, 0}},
    {"brown 6 is yellow 3, cyan 3 is 6", 0x36, ColourDepth::Sixteen, false, false, {3, 6, 0}},
    {"bit 7 blinks when blinking is on", 0x9F, ColourDepth::Sixteen, false, true, {15, 4, term::kBlink}},
    {"8 colours: bright text is bold", 0x1E, ColourDepth::Eight, false, false, {3, 4, term::kBold}},
    {"8 colours: bright background is its base", 0x9F, ColourDepth::Eight, false, false, {7, 4, term::kBold}},
    {"8 colours: black on dark grey stays readable", 0x80, ColourDepth::Eight, false, false, {0, 7, 0}},
    {"8 colours: white on dark grey", 0x8F, ColourDepth::Eight, false, false, {7, 0, term::kBold}},
    {"monochrome 07h normal", 0x07, ColourDepth::Sixteen, true, true, {-1, -1, 0}},
    {"monochrome 70h reverse", 0x70, ColourDepth::Sixteen, true, true, {-1, -1, term::kReverse}},
    {"monochrome 0Fh bright", 0x0F, ColourDepth::Sixteen, true, true, {-1, -1, term::kBold}},
    {"monochrome 01h underline", 0x01, ColourDepth::Sixteen, true, true, {-1, -1, term::kUnderline}},
    {"monochrome 00h invisible", 0x00, ColourDepth::Sixteen, true, true, {-1, -1, term::kInvisible}},
    {"monochrome F0h blinking reverse", 0xF0, ColourDepth::Sixteen, true, true,
     {-1, -1, term::kReverse | term::kBlink}},
    {"no colours: light background is reverse", 0x90, ColourDepth::None, false, false, {-1, -1, term::kReverse}},
    {"no colours: white on blue is bold", 0x1F, ColourDepth::None, false, false, {-1, -1, term::kBold}},
};

// No document text attribute is passed here, so no background moves aside: 9Fh on eight colours
// stays on blue 4, while the next test, with 1Fh as the text, expects cyan 6.
TEST(LookOf, AttributeBytesOnEachKindOfTerminal) {
    for (const LookCase& c : kLooks) {
        CellLook got = term::LookOf(c.attribute, c.depth, c.monochrome, c.blink);
        EXPECT_TRUE(got == c.look) << c.name << ": fg " << got.fg << " bg " << got.bg << " video "
                                   << static_cast<int>(got.video);
    }
}

// Eight colours and the document text's attribute: a background that would
// look like the text's takes the nearest colour that differs from it and from
// the cell's own text; the text itself and what already differs stay.
TEST(LookOf, EightColoursKeepOtherBackgroundsApartFromTheText) {
    // With eight colours a bright blue background folds onto plain blue, so 90h and 1Fh would both
    // sit on 4 and the status line would merge with the text; cyan 6 keeps it apart. 1Bh over 1Fh
    // is left alone because its background nibble is the text's own, but 1Ah over 9Fh moves:
    // nibbles 1 and 9 differ, yet both fold to blue.
    const struct {
        const char* name;
        uint8_t attribute;
        int text;
        CellLook look;
    } cases[] = {
        {"status 90h over 1Fh text: black on cyan", 0x90, 0x1F, {0, 6, 0}},
        {"notes status 9Fh over 1Fh text: white on cyan", 0x9F, 0x1F, {7, 6, term::kBold}},
        {"the text itself", 0x1F, 0x1F, {7, 4, term::kBold}},
        {"the highlight 1Bh, on the text's own background", 0x1B, 0x1F, {6, 4, term::kBold}},
        {"status 80h over 07h text: light grey already differs", 0x80, 0x07, {0, 7, 0}},
        {"scheme 15: the find match 1Ah over 9Fh text goes to black", 0x1A, 0x9F, {2, 0, term::kBold}},
        {"scheme 15: its status 70h differs already", 0x70, 0x9F, {0, 7, 0}},
        {"scheme 17: 8Fh text is white on black, 0Fh would be too: blue", 0x0F, 0x8F, {7, 4, term::kBold}},
        {"status 90h over cyan text: blue differs", 0x90, 0x3F, {0, 4, 0}},
    };
    for (const auto& c : cases) {
        CellLook got = term::LookOf(c.attribute, ColourDepth::Eight, false, false, c.text);
        EXPECT_TRUE(got == c.look) << c.name << ": fg " << got.fg << " bg " << got.bg << " video "
                                   << static_cast<int>(got.video);
    }
}

// Blinking is off, so the whole high nibble is a background: 90h gives PC colour 9, terminal
// colour 12. Nothing is folded, so no video bit has to stand in for brightness.
TEST(LookOf, SixteenColoursGiveEveryPairItsOwnColours) {
    // An int, since a uint8_t counter would wrap from 255 to 0 and never end the loop.
    for (int a = 0; a < 256; ++a) {
        CellLook look = term::LookOf(static_cast<uint8_t>(a), ColourDepth::Sixteen, false, false);
        EXPECT_EQ(look.fg, term::TerminalColour(a & 15)) << a;
        EXPECT_EQ(look.bg, term::TerminalColour(a >> 4)) << a;
        EXPECT_EQ(look.video, 0) << a;
    }
}

// Code page 437 as the PC draws it, byte 0 shown as a blank and 255 as the
// no-break space.
const char kCodePage437[] =
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

TEST(Glyphs, EveryByteShowsItsCodePage437Character) {
    // mbrtowc and wcwidth go by the locale, so it must be UTF-8 before the list is decoded.
    std::setlocale(LC_ALL, "C.UTF-8");
    std::mbstate_t state{};
    const char* p = kCodePage437;
    for (int byte = 0; byte < 256; ++byte) {
        wchar_t expected = 0;
        // Returns the bytes used, 1 for A, 2 for é and 3 for ☺, and 0 at the terminating NUL,
        // which is how a list that is too short shows up.
        size_t n = std::mbrtowc(&expected, p, 4, &state);
        ASSERT_GT(n, 0u) << "the list ends before byte " << byte;
        p += n;
        EXPECT_EQ(static_cast<wchar_t>(cp437::kGlyph[byte]), expected) << "byte " << byte;
        // A glyph of any other width would push the rest of its row out of line.
        EXPECT_EQ(wcwidth(expected), 1) << "byte " << byte << " would not take one column";
    }
    EXPECT_EQ(*p, '\0') << "the list has more than 256 characters";
}

TEST(Glyphs, AsciiStandInsArePrintableAndLinesUseTheLineDrawingSet) {
    for (int byte = 0; byte < 256; ++byte) {
        char ascii = term::kAsciiGlyph[byte].ascii;
        EXPECT_TRUE(ascii >= 32 && ascii < 127) << "byte " << byte;
        if (byte >= 32 && byte < 127) {
            EXPECT_EQ(ascii, byte) << "ASCII keeps its own character";
        }
    }
    const std::string lines = "qxlkmjtuwvn";
    // Bytes 179 to 218 are the single and double box lines. The line-drawing set has one line
    // style, so double forms share the letter of the single ones: 196 and 205 are both q.
    for (int byte = 179; byte <= 218; ++byte) {
        char acs = term::kAsciiGlyph[byte].acs;
        EXPECT_NE(lines.find(acs), std::string::npos) << "box-drawing byte " << byte;
    }
    EXPECT_EQ(term::kAsciiGlyph[196].acs, 'q');
    EXPECT_EQ(term::kAsciiGlyph[205].acs, 'q');
    EXPECT_EQ(term::kAsciiGlyph[186].acs, 'x');
    EXPECT_EQ(term::kAsciiGlyph[201].acs, 'l');
    EXPECT_EQ(term::kAsciiGlyph[188].acs, 'j');
    // These two lie just outside the range checked above: a is the checkerboard, 0 the solid
    // block.
    EXPECT_EQ(term::kAsciiGlyph[178].acs, 'a');
    EXPECT_EQ(term::kAsciiGlyph[219].acs, '0');
}

}  // namespace
