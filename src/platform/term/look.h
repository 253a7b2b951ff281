// How a PC cell looks on a terminal: attribute byte to terminal colours and
// video attributes, and the ASCII stand-ins for glyphs a terminal cannot show.
#pragma once

#include <cstdint>

namespace term {

enum class ColourDepth { None, Eight, Sixteen };

// Terminal video attributes a cell may need, independent of curses' bits.
enum : uint8_t { kBold = 1, kBlink = 2, kReverse = 4, kUnderline = 8, kInvisible = 16 };

// fg and bg are terminal colour numbers (red and blue swapped against the PC's),
// -1 when the cell has no colour.
struct CellLook {
    int fg = -1;
    int bg = -1;
    uint8_t video = 0;
    bool operator==(const CellLook& o) const { return fg == o.fg && bg == o.bg && video == o.video; }
};

// The PC colour number's terminal colour number (0-15).
int TerminalColour(int pcColour);

// monochrome: the adapter is an MDA, whose attributes mean underline, reverse
// and intensity; blink: attribute bit 7 blinks (else it is a bright background).
// textAttribute (the document text's, or -1 unknown) matters with eight
// colours only: a background that would look like the text's without being
// it (light blue behind blue text) takes the nearest colour that differs
// from the text's background and the cell's own text.
CellLook LookOf(uint8_t attribute, ColourDepth depth, bool monochrome, bool blink, int textAttribute = -1);

// The stand-in for a byte where the locale cannot show its glyph: a character
// of the terminal's line-drawing set (acs, as curses names them) or plain ASCII.
struct AsciiGlyph {
    char ascii;  // always printable ASCII
    char acs;    // 0 when there is no line-drawing character for it
};
extern const AsciiGlyph kAsciiGlyph[256];

}  // namespace term
