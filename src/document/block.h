// The document block: its layout, the character codes of its text and the
// rules every reader of it shares (header line, unterminated last line, menu
// picks). One definition for the reader, its document object, docpack, docsim
// and the tests; freestanding, so the 16-bit core includes it too.
#pragma once

#include <stddef.h>
#include <stdint.h>

// ---- Layout (offsets from the block start) ---------------------------------

constexpr uint16_t kBlockSize = 10011;
constexpr uint16_t kTextEndOffset = 0;   // 16-bit little-endian TextEnd: text length + 1
constexpr uint16_t kMarkerOffset = 2;    // kMarkerLength, then that many kMarkerChar
constexpr uint8_t kMarkerLength = 5;
constexpr uint8_t kMarkerChar = 'Z';
constexpr uint16_t kTextAreaOffset = 8;  // text position 1
constexpr uint16_t kTextAreaSize = 10000;
constexpr uint16_t kDefaultStatusAttrOffset = 10008;
constexpr uint16_t kDefaultNormalAttrOffset = 10009;
constexpr uint16_t kDefaultHighlightAttrOffset = 10010;
constexpr uint8_t kDefaultStatusAttr = 0x90;     // black on light blue
constexpr uint8_t kDefaultNormalAttr = 0x1F;     // white on blue
constexpr uint8_t kDefaultHighlightAttr = 0x1B;  // light cyan on blue

// ---- Limits ------------------------------------------------------------------

constexpr uint16_t kMaxTextEnd = kTextAreaSize + 1;
// Body line ends the reader's line table holds, an unterminated last line
// counted as one; a block with more is refused at start-up.
constexpr uint16_t kMaxLineEnds = 6998;
constexpr uint8_t kMenuPickSize = 9;     // Alt-1 .. Alt-9
constexpr uint16_t kMenuPickLines = 99;  // picks come from body lines 1 .. 99

// ---- The large form ------------------------------------------------------------
// For a document the classic block cannot hold: the same text conventions and
// 16-bit positions, a header of its own in front of the text, and a marker that
// cannot be taken for the classic one (length byte 7, where the classic one has
// 5). Its header holds TextEnd, the marker and the three colours, nothing else:
// bytes 13 .. 15 stay 0, room for a later field (a line count, or where the
// anchor names of a round trip stand), and readers ignore them.

constexpr uint16_t kLargeBlockSize = 64016;
// TextEnd at kTextEndOffset and the marker at kMarkerOffset, as in the classic form.
constexpr uint8_t kLargeMarkerLength = 7;
constexpr uint16_t kLargeStatusAttrOffset = 10;
constexpr uint16_t kLargeNormalAttrOffset = 11;
constexpr uint16_t kLargeHighlightAttrOffset = 12;
constexpr uint16_t kLargeTextAreaOffset = 16;  // text position 1, at a paragraph of its own
constexpr uint16_t kLargeTextAreaSize = 64000;
constexpr uint16_t kLargeMaxTextEnd = kLargeTextAreaSize + 1;
// Body line ends a large reader's line table holds, an unterminated last line
// counted as one; a block with more is refused at start-up.
constexpr uint16_t kLargeMaxLineEnds = 16000;

static_assert(kLargeTextAreaOffset + kLargeTextAreaSize == kLargeBlockSize, "the text area ends the block");
static_assert(kLargeMaxTextEnd + 1 < 0xFFF0, "positions past the text stay below the line table's end mark");

// ---- Either form ----------------------------------------------------------------

enum class BlockForm : uint8_t { Classic, Large };

// What tells the two forms apart, as one record: the text, its limits and the
// three colours (status, normal, highlight) at colourOffset on.
struct BlockLayout {
    uint16_t blockSize;
    uint8_t markerLength;
    uint16_t textAreaOffset;  // text position 1
    uint16_t textAreaSize;
    uint16_t maxTextEnd;
    uint16_t maxLineEnds;
    uint16_t colourOffset;
};

constexpr BlockLayout kClassicLayout = {kBlockSize,   kMarkerLength, kTextAreaOffset,         kTextAreaSize,
                                        kMaxTextEnd,  kMaxLineEnds,  kDefaultStatusAttrOffset};
constexpr BlockLayout kLargeLayout = {kLargeBlockSize,  kLargeMarkerLength, kLargeTextAreaOffset, kLargeTextAreaSize,
                                      kLargeMaxTextEnd, kLargeMaxLineEnds,  kLargeStatusAttrOffset};
static_assert(kDefaultNormalAttrOffset == kDefaultStatusAttrOffset + 1 &&
                  kDefaultHighlightAttrOffset == kDefaultStatusAttrOffset + 2 &&
                  kLargeNormalAttrOffset == kLargeStatusAttrOffset + 1 &&
                  kLargeHighlightAttrOffset == kLargeStatusAttrOffset + 2,
              "the colours stand together");

constexpr const BlockLayout& LayoutOf(BlockForm form) {
    return form == BlockForm::Large ? kLargeLayout : kClassicLayout;
}

// ---- Character codes of the text ---------------------------------------------

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineEnd = 13;
constexpr uint8_t kLinkCode = 15;
constexpr uint8_t kUnderlineOn = 3;
constexpr uint8_t kUnderlineOff = 4;
constexpr uint8_t kBoldOff = 5;
constexpr uint8_t kBoldOn = 6;
constexpr uint8_t kItalicOn = 16;
constexpr uint8_t kItalicOff = 17;

constexpr bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsAttributeCode(uint8_t c) {
    return c == kUnderlineOn || c == kUnderlineOff || c == kBoldOff || c == kBoldOn || c == kItalicOn ||
           c == kItalicOff;
}
// Underline, bold and italic on switch to the highlight; their offs back to normal.
constexpr bool IsHighlightOn(uint8_t c) { return c == kUnderlineOn || c == kBoldOn || c == kItalicOn; }

// ---- Rules -------------------------------------------------------------------

// A text whose first byte is one of these opens with a header line, up to its
// first line end: '#' no printing, 'f' printer or file, 'p' printer only.
constexpr bool IsHeaderByte(uint8_t c) { return c == '#' || c == 'f' || c == 'p'; }

// A body that does not end with a line end has one line more than it has line
// ends: the reader acts as if a CR followed its last byte. Bytes is a pointer
// to the block's bytes, or a type that reads them as one.
template <typename Bytes>
constexpr bool EndsWithOpenLine(Bytes body, size_t bodyLength) {
    return bodyLength > 0 && body[bodyLength - 1] != kLineEnd;
}

// A link code in body line `line` is a menu pick when it stands in lines
// 1 .. kMenuPickLines and fewer than kMenuPickSize picks came before it.
constexpr bool IsMenuPick(uint32_t line, uint32_t picksBefore) {
    return line <= kMenuPickLines && picksBefore < kMenuPickSize;
}

// A marker of `length` starts at p: that length byte, then as many
// kMarkerChar (length + 1 bytes are read).
template <typename Bytes>
inline bool IsMarkerOfLength(Bytes p, uint8_t length) {
    if (p[0] != length) return false;
    for (uint8_t i = 1; i <= length; ++i) {
        if (p[i] != kMarkerChar) return false;
    }
    return true;
}

inline bool IsMarkerAt(const uint8_t* p) { return IsMarkerOfLength(p, kMarkerLength); }
inline bool IsLargeMarkerAt(const uint8_t* p) { return IsMarkerOfLength(p, kLargeMarkerLength); }

// The form of the block at `block`, which holds at least the first
// kLargeMarkerLength + 3 bytes of either form: large when the large marker
// stands at kMarkerOffset, classic otherwise (a classic reader never reads
// its marker, so a damaged one is still a classic block). The one test every
// reader, tool and fuzz target makes.
template <typename Bytes>
inline BlockForm FormOfBlock(Bytes block) {
    return IsMarkerOfLength(block + kMarkerOffset, kLargeMarkerLength) ? BlockForm::Large : BlockForm::Classic;
}

template <typename Bytes>
inline uint16_t ReadTextEnd(Bytes block) {
    return static_cast<uint16_t>(block[kTextEndOffset] | (block[kTextEndOffset + 1] << 8));
}
