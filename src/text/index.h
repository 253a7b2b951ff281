// The document index: the start-up check of the document block and the line
// and menu-pick tables built from it, with the header's permissions; the
// block's layout and text rules are in document/block.h.
#pragma once

#include <stdint.h>

#include "common/pstring.h"
#include "document/block.h"
#include "text/memory.h"

constexpr uint16_t kPastEndMark = 0xFFF0;
// LastLine + 2 entries are used, for the most lines a block this program
// reads may have.
constexpr uint16_t kLineTableSize = kMostLineEnds + 2;

// What the reader knows of its document, filled once by CheckAndIndexBlock
// and read by everything that walks the text. The small fields come first,
// within short reach of the record's start.
struct DocumentIndex {
    // Text[p] is text position p, 1 .. EndPos; read it through TextAt, which
    // never leaves the block.
    BlockBytes Text;
    uint16_t BodyStart;
    uint16_t EndPos;
    uint16_t LastLine;
    // The header line's permissions: printing offered when either is set.
    bool PrintAllowed;  // to the printer only
    bool FileAllowed;   // to the printer or a file
    uint8_t MenuPickCount;
    uint16_t MenuPickTable[kMenuPickSize + 1];  // 1-based, MenuPickCount used
    // Entries 1 .. LastLine: line starts; LastLine + 1: where a further line
    // would start (EndPos + 1, or EndPos + 2 when the text ends without a CR
    // and the reader acts as if one followed); LastLine + 2: kPastEndMark.
    LineTableRoom<kLineTableSize + 1> LineTable;
};

// The byte at text position p; a line end outside 1 .. EndPos, so a walk that
// runs past the text stops as at a CR and never reads outside the block.
uint8_t TextAt(const DocumentIndex& index, uint16_t p);

enum class BlockProblem : uint8_t { None, NoText, TextTooLong, TooManyLines, OpenHeader };

// The one-line description of a problem of a block of that layout, for
// standard output, into out.
void DescribeBlockProblem(BlockProblem problem, const BlockLayout& layout, PString& out);

// Reads the block once, checking the limits the index relies on as it goes:
// None for a block the reader can show, with every field of index set; else
// the first problem, with index of no use. Writes nothing but index. The
// block must stay in place while index is used.
BlockProblem CheckAndIndexBlock(DocumentIndex& index, BlockBytes block);

// The body line that holds position p: the largest m in 1 .. LastLine with
// LineTable[m] <= p (1 when the body is empty).
uint16_t LineOf(const DocumentIndex& index, uint16_t p);
