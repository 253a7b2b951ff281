// Find and repeat: a forward, case-blind scan of the body that passes over
// attribute codes and link sequences, and the highlight of what matched.
#include "navigation/search.h"

#include "common/program.h"
#include "page/renderer.h"
#include "prompts/field.h"
#include "screen/display.h"
#include "screen/video.h"
#include "status/status.h"
#include "text/index.h"

namespace {

constexpr uint8_t kSearchingAttr = 0x1F;  // bright white on blue
constexpr uint8_t kFieldColumn = 7;
constexpr uint16_t kLinesAboveMatch = 10;  // the match line stands on row 12

// Steps past a link sequence (the code, the attribute codes right after it,
// then its digits), and past any link sequence that directly follows.
uint16_t SkipLinkSequences(const DocumentIndex& index, uint16_t p) {
    while (TextAt(index, p) == kLinkCode) {
        ++p;
        while (IsAttributeCode(TextAt(index, p))) ++p;
        while (IsDigit(TextAt(index, p))) ++p;
    }
    return p;
}

// The scan of one search, its position and match index kept in locals; the
// character that breaks a partial match is not compared again with the
// pattern's first character. Between matches it runs quickly over bytes that
// can neither start one nor hide the digits after them (a link code).
void Scan(const DocumentIndex& index, ViewerState& state) {
    const BlockBytes text = index.Text;
    const uint16_t endPos = index.EndPos;
    const BlockBytes last = text + endPos;
    const uint8_t length = state.PatternLength;
    const uint8_t* const pattern = state.SearchPattern.Chars;
    // Both cases of a letter differ in bit 5 only; for other characters the
    // skip may stop at one more byte, which the full test then passes over.
    constexpr uint8_t kCaseBit = 'a' - 'A';
    const uint8_t first = static_cast<uint8_t>(pattern[0] | kCaseBit);
    uint16_t p = state.ScanPos;
    uint8_t matchIndex = state.MatchIndex;
    bool notFound = true;
    while (p < endPos) {
        if (matchIndex == 1) {
            BlockBytes q = text + p + 1;
            while (q <= last && (*q | kCaseBit) != first && *q != kLinkCode) ++q;
            p = static_cast<uint16_t>(q - text - 1);
            if (p >= endPos) break;
        }
        p = SkipLinkSequences(index, static_cast<uint16_t>(p + 1));
        const uint8_t c = UpperCase(TextAt(index, p));
        if (c == pattern[matchIndex - 1]) {
            state.MatchPositions[matchIndex - 1] = p;
            ++matchIndex;
            if (matchIndex > length) {
                notFound = false;
                break;
            }
        } else if (!IsAttributeCode(c)) {
            matchIndex = 1;
        }
    }
    state.ScanPos = p;
    state.MatchIndex = matchIndex;
    state.NotFound = notFound;
}

}  // namespace

void RunSearch(const DocumentIndex& index, ViewerState& state, SearchKind kind) {
    if (kind == SearchKind::Find) {
        WritePrompt(1, "Find: ");
        EditField(kFieldColumn, kStatusRow, Program.SearchText, kSearchTextSize, Program.FieldAccepted);
        CutTo(Program.SearchText, kSearchTextSize);
        DrawStatusLine(index);
    }
    if (Program.SearchText.Length == 0 || Program.FieldAccepted == 0) return;

    // Only the find text's own characters are copied, not the whole string.
    state.PatternLength = Program.SearchText.Length;
    state.SearchPattern.Length = Program.SearchText.Length;
    for (uint8_t i = 0; i < state.PatternLength; ++i) {
        state.SearchPattern.Chars[i] = UpperCase(Program.SearchText.Chars[i]);
    }
    state.MatchIndex = 1;
    state.NotFound = true;
    state.ScanPos = kind == SearchKind::Find ? static_cast<uint16_t>(index.BodyStart - 1) : state.LastMatchPos;
    WriteAt(CellAt(1, kStatusRow), kSearchingAttr, "Searching . . . ");
    Scan(index, state);
    DrawStatusLine(index);
    ShowPosition(index, state);
    if (state.NotFound) {
        ShowMessage(index, "    NOT FOUND  ");
        return;
    }
    state.LastMatchPos = state.ScanPos;
    const uint16_t m = LineOf(index, state.ScanPos);
    ShowPageFrom(index, state, m > kLinesAboveMatch ? static_cast<uint16_t>(m - kLinesAboveMatch) : 1);
    ShowPosition(index, state);
    HighlightMatch(index, state, IsColourDisplay() ? MakeAttr(10, 1) : MakeAttr(0, 7));
}

// Each matched character is drawn again in attribute, in its own case, in the
// column where the renderer drew it; characters beyond column 80 stay unshown.
void HighlightMatch(const DocumentIndex& index, const ViewerState& state, uint8_t attribute) {
    const uint16_t m = LineOf(index, state.ScanPos);
    const uint8_t row = static_cast<uint8_t>(m > kLinesAboveMatch ? kFirstTextRow + kLinesAboveMatch : m + 1);
    for (uint8_t k = 0; k < state.PatternLength; ++k) {
        const uint16_t p = state.MatchPositions[k];
        const uint16_t column = DrawnColumn(index, index.LineTable[m], p);
        if (column > kScreenColumns) continue;
        const uint8_t c = TextAt(index, p);
        WriteAt(CellAt(static_cast<uint8_t>(column), row), attribute, &c, 1);
    }
}
