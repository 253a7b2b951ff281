// The page renderer: tabs as 8 blanks, attribute codes switching CurrentAttr,
// link codes and their digits hidden, every row written to column 80.
#include "page/renderer.h"

#include "common/program.h"
#include "runtime/runtime.h"
#include "screen/video.h"

namespace {

constexpr uint8_t kTabWidth = 8;

// The largest byte that may mean more than a character to show.
constexpr uint8_t kLastCode = kItalicOff;

uint16_t SkipDigits(const DocumentIndex& index, uint16_t p) {
    while (IsDigit(TextAt(index, p))) ++p;
    return p;
}

}  // namespace

// The row is walked once into a local copy of its 80 characters and stored as
// runs of one attribute: one store call per run, not per character.
void DrawRow(const DocumentIndex& index, ViewerState& state, uint8_t row, DrawStep step) {
    if (row == kFirstTextRow) SetCurrentAttr(Program.NormalAttr);
    uint8_t attribute = CurrentAttr();
    uint8_t chars[kScreenColumns];
    uint16_t column = 0;    // cells filled so far
    uint16_t runStart = 0;  // the first cell of the run in attribute

    const BlockBytes text = index.Text;
    const uint16_t endPos = index.EndPos;
    uint16_t p = state.DrawPos;
    const bool blank = state.BottomLine >= index.LastLine && step != DrawStep::LineUp;
    // p <= endPos (not <): a last line without CR shows its last character.
    for (;;) {
        // The plain characters up to the next code, the row's end or the text's end.
        uint8_t next = attribute;
        if (!blank) {
            const uint16_t room = static_cast<uint16_t>(kScreenColumns - column);
            const uint16_t left = p <= endPos ? static_cast<uint16_t>(endPos + 1 - p) : 0;
            const uint16_t n = room < left ? room : left;
            const BlockBytes from = text + p;
            uint8_t* const to = chars + column;
            uint16_t i = 0;
            while (i < n && from[i] > kLastCode) {
                to[i] = from[i];
                ++i;
            }
            column = static_cast<uint16_t>(column + i);
            p = static_cast<uint16_t>(p + i);
            const uint8_t c = i == n ? kLineEnd : from[i];
            if (c != kLineEnd) {
                ++p;
                if (c == kTab) {
                    const uint16_t stop = column + kTabWidth < kScreenColumns ? column + kTabWidth : kScreenColumns;
                    while (column < stop) chars[column++] = ' ';
                } else if (c == kLinkCode) {
                    while (p <= endPos && IsDigit(text[p])) ++p;
                } else if (IsAttributeCode(c)) {
                    next = IsHighlightOn(c) ? Program.HighlightAttr : Program.NormalAttr;
                } else {
                    chars[column++] = c;
                }
                if (next == attribute) continue;
            }
        }
        // The run in attribute ends: at a change of attribute or at the row's end.
        const bool rowEnd = next == attribute;
        if (rowEnd) {
            while (column < kScreenColumns) chars[column++] = ' ';
        }
        WriteAt(CellAt(static_cast<uint8_t>(runStart + 1), row), attribute, chars + runStart,
                static_cast<uint8_t>(column - runStart));
        if (rowEnd) break;
        runStart = column;
        attribute = next;
        SetCurrentAttr(attribute);
    }
    ++state.BottomLine;
    if (blank) return;
    // A line cut at column 80: the next row starts at the next line.
    while (p <= endPos && text[p] != kLineEnd) ++p;
    state.DrawPos = static_cast<uint16_t>(p + 1);
}

void RedrawPage(const DocumentIndex& index, ViewerState& state) {
    for (uint8_t row = kFirstTextRow; row <= kLastTextRow; ++row) DrawRow(index, state, row, DrawStep::Page);
}

void ShowPageFrom(const DocumentIndex& index, ViewerState& state, uint16_t topLine) {
    state.DrawPos = index.LineTable[topLine];
    state.BottomLine = static_cast<uint16_t>(topLine - 1);
    RedrawPage(index, state);
}

void ScrollRows(ScrollDirection direction) {
    SetWindow(1, kFirstTextRow, kScreenColumns, kLastTextRow);
    GotoXY(1, 1);
    if (direction == ScrollDirection::ContentsUp) {
        DeleteLine();
    } else {
        InsertLine();
    }
    SetWindow(1, 1, kScreenColumns, kScreenRows);
}

uint16_t DrawnColumn(const DocumentIndex& index, uint16_t lineStart, uint16_t p) {
    uint16_t column = 1;
    uint16_t q = lineStart;
    while (q < p) {
        const uint8_t c = TextAt(index, q);
        if (c == kLineEnd) break;
        if (c == kTab) {
            column += kTabWidth;
            ++q;
        } else if (c == kLinkCode) {
            q = SkipDigits(index, static_cast<uint16_t>(q + 1));
        } else {
            if (!IsAttributeCode(c)) ++column;
            ++q;
        }
    }
    return column;
}
