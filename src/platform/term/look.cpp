// Attribute bytes as terminal colours and video attributes, and the ASCII
// stand-in table for code page 437.
#include "platform/term/look.h"

namespace term {
namespace {

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey; the
// terminal's is black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rough brightness of the 16 PC colours, for terminals without colour.
constexpr int kLuminance[16] = {0, 2, 5, 6, 3, 4, 5, 10, 5, 8, 12, 13, 9, 10, 14, 15};

// The PC colours' red, green and blue, in thirds: 0, 1 (55h), 2 (AAh), 3 (FFh).
constexpr uint8_t kRgb[16][3] = {
    {0, 0, 0}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2}, {2, 0, 0}, {2, 0, 2}, {2, 1, 0}, {2, 2, 2},
    {1, 1, 1}, {1, 1, 3}, {1, 3, 1}, {1, 3, 3}, {3, 1, 1}, {3, 1, 3}, {3, 3, 1}, {3, 3, 3},
};

// With eight colours a bright background is its base colour, and dark grey
// the light grey behind black text (else black).
int EightColourBackground(int fg, int bg) {
    if (bg == 8) return (fg & 7) == 0 ? 7 : 0;
    return bg & 7;
}

// Of the eight colours, the nearest to pc (ties to the lower number) that is
// neither avoid1 nor avoid2.
int NearestBaseColour(int pc, int avoid1, int avoid2) {
    int best = -1, bestDistance = 0;
    for (int c = 0; c < 8; ++c) {
        if (c == avoid1 || c == avoid2) continue;
        int distance = 0;
        for (int i = 0; i < 3; ++i) distance += (kRgb[pc][i] - kRgb[c][i]) * (kRgb[pc][i] - kRgb[c][i]);
        if (best < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

CellLook MonochromeLook(uint8_t attribute, bool blink) {
    CellLook look;
    int fg = attribute & 7, bg = (attribute >> 4) & 7;
    if (bg == 7 && fg == 0) look.video |= kReverse;
    else if (fg == 0 && bg == 0) look.video |= kInvisible;
    else if (fg == 1 && bg == 0) look.video |= kUnderline;
    if (attribute & 0x08) look.video |= kBold;
    if (blink && (attribute & 0x80)) look.video |= kBlink;
    return look;
}

// A colour adapter's cell on a terminal without colours: reverse where the
// background is the lighter colour.
CellLook ColourlessLook(uint8_t attribute, bool blink) {
    CellLook look;
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & (blink ? 7 : 15);
    if (kLuminance[bg] > kLuminance[fg]) look.video |= kReverse;
    if (fg & 8) look.video |= kBold;
    if (blink && (attribute & 0x80)) look.video |= kBlink;
    return look;
}

}  // namespace

int TerminalColour(int pcColour) { return kPcToTerminal[pcColour & 7] + (pcColour & 8); }

CellLook LookOf(uint8_t attribute, ColourDepth depth, bool monochrome, bool blink, int textAttribute) {
    if (monochrome) return MonochromeLook(attribute, blink);
    if (depth == ColourDepth::None) return ColourlessLook(attribute, blink);
    CellLook look;
    int fg = attribute & 0x0F;
    int bg = attribute >> 4;
    if (blink) {
        if (bg & 8) look.video |= kBlink;
        bg &= 7;
    }
    if (depth == ColourDepth::Sixteen) {
        look.fg = TerminalColour(fg);
        look.bg = TerminalColour(bg);
        return look;
    }
    // Eight colours: a bright foreground is the bold base colour.
    if (fg & 8) look.video |= kBold;
    look.fg = kPcToTerminal[fg & 7];
    int shown = EightColourBackground(fg, bg);
    if (textAttribute >= 0) {
        const int textFg = textAttribute & 0x0F, textBg = blink ? (textAttribute >> 4) & 7 : textAttribute >> 4;
        const int textShown = EightColourBackground(textFg, textBg);
        if (bg != textBg && shown == textShown) shown = NearestBaseColour(bg, textShown, fg & 7);
    }
    look.bg = kPcToTerminal[shown];
    return look;
}

// Line-drawing characters go through the terminal's own set (curses' acs
// letters: q horizontal, x vertical, l k m j corners, t u w v n tees and
// cross, a shade, 0 block); the double and mixed lines use the single ones.
const AsciiGlyph kAsciiGlyph[256] = {
    {' ', 0},   {'@', 0},   {'@', 0},   {'*', 0},   {'*', '`'}, {'*', 0},   {'*', 0},   {'.', '~'},
    {'#', 0},   {'o', 0},   {'#', 0},   {'m', 0},   {'f', 0},   {'d', 0},   {'d', 0},   {'*', 0},
    {'>', '+'}, {'<', ','}, {'|', 0},   {'!', 0},   {'P', 0},   {'S', 0},   {'_', 0},   {'|', 0},
    {'^', '-'}, {'v', '.'}, {'>', '+'}, {'<', ','}, {'L', 0},   {'-', 0},   {'^', '-'}, {'v', '.'},
    {' ', 0},   {'!', 0},   {'"', 0},   {'#', 0},   {'$', 0},   {'%', 0},   {'&', 0},   {'\'', 0},
    {'(', 0},   {')', 0},   {'*', 0},   {'+', 0},   {',', 0},   {'-', 0},   {'.', 0},   {'/', 0},
    {'0', 0},   {'1', 0},   {'2', 0},   {'3', 0},   {'4', 0},   {'5', 0},   {'6', 0},   {'7', 0},
    {'8', 0},   {'9', 0},   {':', 0},   {';', 0},   {'<', 0},   {'=', 0},   {'>', 0},   {'?', 0},
    {'@', 0},   {'A', 0},   {'B', 0},   {'C', 0},   {'D', 0},   {'E', 0},   {'F', 0},   {'G', 0},
    {'H', 0},   {'I', 0},   {'J', 0},   {'K', 0},   {'L', 0},   {'M', 0},   {'N', 0},   {'O', 0},
    {'P', 0},   {'Q', 0},   {'R', 0},   {'S', 0},   {'T', 0},   {'U', 0},   {'V', 0},   {'W', 0},
    {'X', 0},   {'Y', 0},   {'Z', 0},   {'[', 0},   {'\\', 0},  {']', 0},   {'^', 0},   {'_', 0},
    {'`', 0},   {'a', 0},   {'b', 0},   {'c', 0},   {'d', 0},   {'e', 0},   {'f', 0},   {'g', 0},
    {'h', 0},   {'i', 0},   {'j', 0},   {'k', 0},   {'l', 0},   {'m', 0},   {'n', 0},   {'o', 0},
    {'p', 0},   {'q', 0},   {'r', 0},   {'s', 0},   {'t', 0},   {'u', 0},   {'v', 0},   {'w', 0},
    {'x', 0},   {'y', 0},   {'z', 0},   {'{', 0},   {'|', 0},   {'}', 0},   {'~', 0},   {'^', 0},
    // 128-175: accented letters, currency, fractions, guillemets
    {'C', 0},   {'u', 0},   {'e', 0},   {'a', 0},   {'a', 0},   {'a', 0},   {'a', 0},   {'c', 0},
    {'e', 0},   {'e', 0},   {'e', 0},   {'i', 0},   {'i', 0},   {'i', 0},   {'A', 0},   {'A', 0},
    {'E', 0},   {'a', 0},   {'A', 0},   {'o', 0},   {'o', 0},   {'o', 0},   {'u', 0},   {'u', 0},
    {'y', 0},   {'O', 0},   {'U', 0},   {'c', 0},   {'L', '}'}, {'Y', 0},   {'P', 0},   {'f', 0},
    {'a', 0},   {'i', 0},   {'o', 0},   {'u', 0},   {'n', 0},   {'N', 0},   {'a', 0},   {'o', 0},
    {'?', 0},   {'+', 0},   {'+', 0},   {'%', 0},   {'%', 0},   {'!', 0},   {'<', 0},   {'>', 0},
    // 176-223: shades, blocks and the box-drawing set
    {'#', 'a'}, {'#', 'a'}, {'#', 'a'}, {'|', 'x'}, {'+', 'u'}, {'+', 'u'}, {'+', 'u'}, {'+', 'k'},
    {'+', 'k'}, {'+', 'u'}, {'|', 'x'}, {'+', 'k'}, {'+', 'j'}, {'+', 'j'}, {'+', 'j'}, {'+', 'k'},
    {'+', 'm'}, {'+', 'v'}, {'+', 'w'}, {'+', 't'}, {'-', 'q'}, {'+', 'n'}, {'+', 't'}, {'+', 't'},
    {'+', 'm'}, {'+', 'l'}, {'+', 'v'}, {'+', 'w'}, {'+', 't'}, {'=', 'q'}, {'+', 'n'}, {'+', 'v'},
    {'+', 'v'}, {'+', 'w'}, {'+', 'w'}, {'+', 'm'}, {'+', 'm'}, {'+', 'l'}, {'+', 'l'}, {'+', 'n'},
    {'+', 'n'}, {'+', 'j'}, {'+', 'l'}, {'#', '0'}, {'#', '0'}, {'#', '0'}, {'#', '0'}, {'#', '0'},
    // 224-255: Greek letters and mathematical signs
    {'a', 0},   {'B', 0},   {'G', 0},   {'p', '{'}, {'S', 0},   {'s', 0},   {'u', 0},   {'t', 0},
    {'O', 0},   {'O', 0},   {'O', 0},   {'d', 0},   {'8', 0},   {'o', 0},   {'e', 0},   {'n', 0},
    {'=', 0},   {'+', 'g'}, {'>', 'z'}, {'<', 'y'}, {'|', 0},   {'|', 0},   {'/', 0},   {'=', 0},
    {'o', 'f'}, {'.', '~'}, {'.', 0},   {'V', 0},   {'n', 0},   {'2', 0},   {'#', 0},   {' ', 0},
};

}  // namespace term
