// The document block's layout, the character classes of its text, the
// start-up check of the block and the line index built from it.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"

// Block layout (offsets from the block start).
constexpr uint16_t kBlockSize = 10011;
constexpr uint16_t kTextEndOffset = 0;
constexpr uint16_t kTextAreaOffset = 8;
constexpr uint16_t kTextAreaSize = 10000;
constexpr uint16_t kDefaultStatusAttrOffset = 10008;
constexpr uint16_t kDefaultNormalAttrOffset = 10009;
constexpr uint16_t kDefaultHighlightAttrOffset = 10010;
constexpr uint16_t kMaxTextEnd = kTextAreaSize + 1;
constexpr uint16_t kMaxLineEnds = kLineTableSize - 2;
constexpr uint16_t kPastEndMark = 0xFFF0;
constexpr uint8_t kLeftMargin = 0;
constexpr uint16_t kMenuPickLines = 99;  // picks come from body lines 1 .. 99

// Character classes of the text.
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineEnd = 13;
constexpr uint8_t kLinkCode = 15;

inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool IsAttributeCode(uint8_t c) { return c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17; }
// 3, 6 and 16 switch to the highlight; 4, 5 and 17 back to normal.
inline bool IsHighlightOn(uint8_t c) { return c == 3 || c == 6 || c == 16; }
inline bool IsHeaderByte(uint8_t c) { return c == '#' || c == 'f' || c == 'p'; }

// The byte at text position p; a line end outside 1 .. EndPos, so a walk that
// runs past the text stops as at a CR and never reads outside the block.
inline uint8_t TextAt(const ViewerState& state, uint16_t p) {
    return (p >= 1 && p <= state.EndPos) ? state.Text[p] : kLineEnd;
}

enum class BlockProblem : uint8_t { None, NoText, TextTooLong, TooManyLines, OpenHeader };

// Checks the limits the index relies on; None for a block the reader can show.
BlockProblem CheckDocumentBlock(const uint8_t* block);
// The one-line description of a problem, for standard output, into out.
void DescribeBlockProblem(BlockProblem problem, PString& out);

// Default colour bytes of the block.
uint8_t BlockByte(uint16_t offset);

// Reads the block once: BodyStart, EndPos, LineTable, LastLine, MenuPickTable,
// and the program-wide PrintAllowed, FileAllowed, MenuPickCount. The block
// must have passed CheckDocumentBlock.
void BuildLineIndex(ViewerState& state);

// The body line that holds position p: the largest m in 1 .. LastLine with
// LineTable[m] <= p (1 when the body is empty).
uint16_t LineOf(const ViewerState& state, uint16_t p);
