// The start-up check of the document block and the line index built from it;
// the block's layout and text rules are in document/block.h.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "document/block.h"

constexpr uint16_t kPastEndMark = 0xFFF0;

// The byte at text position p; a line end outside 1 .. EndPos, so a walk that
// runs past the text stops as at a CR and never reads outside the block.
uint8_t TextAt(const ViewerState& state, uint16_t p);

enum class BlockProblem : uint8_t { None, NoText, TextTooLong, TooManyLines, OpenHeader };

// The one-line description of a problem, for standard output, into out.
void DescribeBlockProblem(BlockProblem problem, PString& out);

// Reads the block once, checking the limits the index relies on as it goes:
// None for a block the reader can show, with BodyStart, EndPos, LineTable,
// LastLine, MenuPickTable and the program-wide PrintAllowed, FileAllowed,
// MenuPickCount set; else the first problem, with state of no use. The block
// must stay in place while state is used.
BlockProblem CheckAndIndexBlock(ViewerState& state, const uint8_t* block);

// The body line that holds position p: the largest m in 1 .. LastLine with
// LineTable[m] <= p (1 when the body is empty).
uint16_t LineOf(const ViewerState& state, uint16_t p);
