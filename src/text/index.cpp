// The document block's start-up check and the one pass that indexes it.
#include "text/index.h"

#include "common/number.h"

void DescribeBlockProblem(BlockProblem problem, const BlockLayout& layout, PString& out) {
    Clear(out);
    Append(out, "Document block damaged: ");
    switch (problem) {
        case BlockProblem::NoText:
            Append(out, "text end is 0");
            return;
        case BlockProblem::TextTooLong:
            Append(out, "text longer than ");
            AppendNumber(out, layout.textAreaSize, 0);
            Append(out, " bytes");
            return;
        case BlockProblem::TooManyLines:
            Append(out, "more than ");
            AppendNumber(out, layout.maxLineEnds, 0);
            Append(out, " lines");
            return;
        case BlockProblem::OpenHeader:
            Append(out, "header line has no line end");
            return;
        case BlockProblem::None:
            break;
    }
    Clear(out);
}

// One pass: the header, then the body lines while menu picks can still stand
// (lines 1 .. kMenuPickLines, fewer than kMenuPickSize picks), then only line
// ends, up to the last one without a bounds test per byte.
BlockProblem CheckAndIndexBlock(DocumentIndex& index, BlockBytes block) {
    const BlockLayout& layout = LayoutOfBlock(block);
    const uint16_t textEnd = ReadTextEnd(block);
    if (textEnd == 0) return BlockProblem::NoText;
    if (textEnd > layout.maxTextEnd) return BlockProblem::TextTooLong;
    // Text position 1 is the first byte of the text area.
    const BlockBytes text = block + (layout.textAreaOffset - 1u);
    const uint16_t endPos = static_cast<uint16_t>(textEnd - 1);
    index.Text = text;
    index.EndPos = endPos;

    index.FileAllowed = false;
    index.PrintAllowed = false;
    index.MenuPickCount = 0;
    uint16_t p = 1;
    if (endPos >= 1 && IsHeaderByte(text[1])) {
        while (p <= endPos && text[p] != kLineEnd) ++p;
        if (p > endPos) return BlockProblem::OpenHeader;
        ++p;
        index.FileAllowed = text[1] == 'f';
        index.PrintAllowed = text[1] == 'p';
    }
    index.BodyStart = p;

    // Up to the last line end a walk needs no bound: it stops at a CR.
    uint16_t lastLineEnd = endPos;
    while (lastLineEnd >= p && text[lastLineEnd] != kLineEnd) --lastLineEnd;

    const LinePointer table = index.LineTable;
    LinePointer entry = table + 1;
    *entry = p;
    uint8_t picks = 0;
    // While menu picks can stand, bytes are passed over up to the next CR or
    // link code with one comparison each, as both lie below kLinkCode + 1.
    while (p <= endPos) {
        if (p <= lastLineEnd) {
            while (text[p] > kLinkCode) ++p;
        }
        const uint8_t c = text[p++];
        if (c == kLineEnd) {
            *++entry = p;
        } else if (c == kLinkCode) {
            index.MenuPickTable[++picks] = static_cast<uint16_t>(p - 1);
        } else {
            continue;
        }
        if (!IsMenuPick(static_cast<uint32_t>(entry - table), picks)) break;
    }
    index.MenuPickCount = picks;

    // Then only line ends. A stretch of k bytes adds at most k lines, so the
    // table's room is tested once per stretch.
    const LinePointer full = table + layout.maxLineEnds + 1;
    // A walk index of the machine's width: no widening per byte. Two lines
    // go per test while a line end stands beyond the second one's.
    size_t q = p;
    size_t beforeLast = q;  // the line end before the last one; q - 1 when none
    if (q <= lastLineEnd) {
        beforeLast = lastLineEnd - 1;
        while (beforeLast >= q && text[beforeLast] != kLineEnd) --beforeLast;
    }
    while (q <= lastLineEnd) {
        if (entry == full) return BlockProblem::TooManyLines;
        size_t stop = q + static_cast<size_t>(full - entry) - 1;
        if (stop > lastLineEnd) stop = lastLineEnd;
        const size_t pairStop = stop - 1 < beforeLast ? stop - 1 : beforeLast;
        while (q <= pairStop) {
            while (text[q] != kLineEnd) ++q;
            *++entry = static_cast<uint16_t>(++q);
            while (text[q] != kLineEnd) ++q;
            *++entry = static_cast<uint16_t>(++q);
        }
        while (q <= stop) {
            while (text[q] != kLineEnd) ++q;
            *++entry = static_cast<uint16_t>(++q);
        }
    }
    uint16_t n = static_cast<uint16_t>(entry - table);
    // A last line without CR is shown as if one followed at EndPos + 1.
    if (index.BodyStart <= endPos &&
        EndsWithOpenLine(text + index.BodyStart, static_cast<size_t>(endPos + 1 - index.BodyStart))) {
        if (n > layout.maxLineEnds) return BlockProblem::TooManyLines;
        ++n;
        index.LineTable[n] = static_cast<uint16_t>(endPos + 2);
    }
    index.LineTable[n + 1] = kPastEndMark;
    index.LastLine = static_cast<uint16_t>(n - 1);
    return BlockProblem::None;
}

uint8_t TextAt(const DocumentIndex& index, uint16_t p) {
    return (p >= 1 && p <= index.EndPos) ? index.Text[p] : kLineEnd;
}

uint16_t LineOf(const DocumentIndex& index, uint16_t p) {
    uint16_t low = 1;
    uint16_t high = index.LastLine;
    while (low < high) {
        // Halved unsigned: a shift, with no sign to correct.
        const uint16_t middle = static_cast<uint16_t>(low + static_cast<uint16_t>(high - low + 1) / 2u);
        if (index.LineTable[middle] <= p) {
            low = middle;
        } else {
            high = static_cast<uint16_t>(middle - 1);
        }
    }
    return low;
}
