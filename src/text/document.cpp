// The document block: its start-up check and the one pass that indexes it.
#include "text/document.h"

#include "common/number.h"

namespace {

// Text position 1 is the first byte of the text area.
constexpr uint16_t kTextBase = kTextAreaOffset - 1;

}  // namespace

// Returns the first problem found. BuildLineIndex looks for the header's line end without
// comparing against EndPos, so it relies on the OpenHeader test here having passed.
BlockProblem CheckDocumentBlock(const uint8_t* block) {
    const uint16_t textEnd = ReadTextEnd(block);
    if (textEnd == 0) return BlockProblem::NoText;
    if (textEnd > kMaxTextEnd) return BlockProblem::TextTooLong;
    const uint8_t* text = block + kTextBase;
    // The stored text end is one past the last position: a value of 1 gives endPos 0, an empty
    // text that passes with no lines.
    const uint16_t endPos = static_cast<uint16_t>(textEnd - 1);

    uint16_t p = 1;
    if (endPos >= 1 && IsHeaderByte(text[1])) {
        while (p <= endPos && text[p] != kLineEnd) ++p;
        if (p > endPos) return BlockProblem::OpenHeader;
        ++p;
    }
    // An unterminated last line needs a table entry of its own, like a CR.
    uint16_t lineEnds = 0;
    for (uint16_t j = p; j <= endPos; ++j) {
        if (text[j] == kLineEnd) ++lineEnds;
    }
    // A header with nothing after it leaves p at endPos + 1, and no line is counted.
    if (p <= endPos && EndsWithOpenLine(text + p, static_cast<size_t>(endPos + 1 - p))) ++lineEnds;
    if (lineEnds > kMaxLineEnds) return BlockProblem::TooManyLines;
    return BlockProblem::None;
}

void DescribeBlockProblem(BlockProblem problem, PString& out) {
    Clear(out);
    Append(out, "Document block damaged: ");
    switch (problem) {
        case BlockProblem::NoText:
            Append(out, "text end is 0");
            return;
        case BlockProblem::TextTooLong:
            Append(out, "text longer than ");
            AppendNumber(out, kTextAreaSize, 0);
            Append(out, " bytes");
            return;
        case BlockProblem::TooManyLines:
            Append(out, "more than ");
            AppendNumber(out, kMaxLineEnds, 0);
            Append(out, " lines");
            return;
        case BlockProblem::OpenHeader:
            Append(out, "header line has no line end");
            return;
        case BlockProblem::None:
            break;
    }
    // None drops the prefix appended above, so out ends up empty.
    Clear(out);
}

// Line n starts at LineTable[n], and the next entry is two past its last character. "ab", CR,
// "cd", CR without a header gives 1, 4, 7, kPastEndMark and LastLine 2; without the final CR the
// entries are the same.
void BuildLineIndex(ViewerState& state, const uint8_t* block) {
    state.Text = block + kTextBase;
    state.EndPos = static_cast<uint16_t>(ReadTextEnd(block) - 1);

    Program.FileAllowed = false;
    Program.PrintAllowed = false;
    Program.MenuPickCount = 0;
    uint16_t p = 1;
    const uint8_t first = TextAt(state, 1);
    if (IsHeaderByte(first)) {
        while (TextAt(state, p) != kLineEnd) ++p;
        ++p;
        Program.FileAllowed = first == 'f';
        Program.PrintAllowed = first == 'p';
    }
    state.BodyStart = p;

    uint16_t n = 1;
    state.LineTable[1] = state.BodyStart;
    for (uint16_t j = state.BodyStart; j <= state.EndPos; ++j) {
        const uint8_t c = state.Text[j];
        if (c == kLineEnd) {
            ++n;
            state.LineTable[n] = static_cast<uint16_t>(j + 1);
        } else if (c == kLinkCode && IsMenuPick(n, Program.MenuPickCount)) {
            // Raised before the store, so picks are numbered from 1 and entry 0 is not written
            // here.
            ++Program.MenuPickCount;
            state.MenuPickTable[Program.MenuPickCount] = j;
        }
    }
    // A last line without CR is shown as if one followed at EndPos + 1.
    if (state.BodyStart <= state.EndPos &&
        EndsWithOpenLine(state.Text + state.BodyStart, static_cast<size_t>(state.EndPos + 1 - state.BodyStart))) {
        ++n;
        state.LineTable[n] = static_cast<uint16_t>(state.EndPos + 2);
    }
    // The table needs room for two entries after LastLine: the end of the last line and this mark.
    state.LineTable[n + 1] = kPastEndMark;
    state.LastLine = static_cast<uint16_t>(n - 1);
}

// Binary search for the last line starting at or before p. A p ahead of the body gives 1, as does
// an empty body, where LastLine is 0.
uint16_t LineOf(const ViewerState& state, uint16_t p) {
    uint16_t low = 1;
    uint16_t high = state.LastLine;
    while (low < high) {
        // Rounded up so that low = middle makes progress: with low 1 and high 2, rounding down
        // would give 1 again and loop forever.
        const uint16_t middle = static_cast<uint16_t>(low + (high - low + 1) / 2);
        if (state.LineTable[middle] <= p) {
            low = middle;
        } else {
            high = static_cast<uint16_t>(middle - 1);
        }
    }
    return low;
}
