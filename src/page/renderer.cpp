// The page renderer: tabs as 8 blanks, attribute codes switching CurrentAttr,
// link codes and their digits hidden, every row written to column 80.
#include "page/renderer.h"

#include "common/keys.h"
#include "common/program.h"
#include "runtime/runtime.h"
#include "screen/video.h"
#include "text/document.h"

namespace {

constexpr uint8_t kTabWidth = 8;

void WriteBlanks(uint16_t column, uint8_t row, uint16_t count) {
    if (count == 0) return;
    FillAt(static_cast<uint8_t>(column), row, TextAttribute(), ' ', static_cast<uint8_t>(count));
}

void WriteChar(uint16_t column, uint8_t row, uint8_t c) {
    WriteAt(static_cast<uint8_t>(column), row, TextAttribute(), &c, 1);
}

uint16_t SkipDigits(const ViewerState& state, uint16_t p) {
    while (IsDigit(TextAt(state, p))) ++p;
    return p;
}

}  // namespace

void DrawRow(ViewerState& state, uint8_t row) {
    state.DrawColumn = 1;
    if (row == kFirstTextRow) SetTextAttribute(Program.NormalAttr);
    if (state.BottomLine + 1 > state.LastLine && state.CurrentKey != kScanUp) {
        WriteBlanks(1, row, kScreenColumns);
        ++state.BottomLine;
        return;
    }
    WriteBlanks(state.DrawColumn, row, kLeftMargin);
    state.DrawColumn += kLeftMargin;

    // DrawPos <= EndPos (not <): a last line without CR shows its last character.
    while (state.DrawPos <= state.EndPos && TextAt(state, state.DrawPos) != kLineEnd &&
           state.DrawColumn <= kScreenColumns) {
        const uint8_t c = TextAt(state, state.DrawPos);
        if (c == kTab) {
            const uint16_t room = static_cast<uint16_t>(kScreenColumns + 1 - state.DrawColumn);
            WriteBlanks(state.DrawColumn, row, room < kTabWidth ? room : kTabWidth);
            ++state.DrawPos;
            state.DrawColumn += kTabWidth;
        } else if (c == kLinkCode) {
            state.DrawPos = SkipDigits(state, static_cast<uint16_t>(state.DrawPos + 1));
        } else if (IsAttributeCode(c)) {
            ++state.DrawPos;
            SetTextAttribute(IsHighlightOn(c) ? Program.HighlightAttr : Program.NormalAttr);
        } else {
            WriteChar(state.DrawColumn, row, c);
            ++state.DrawPos;
            ++state.DrawColumn;
        }
    }
    if (state.DrawColumn <= kScreenColumns) {
        WriteBlanks(state.DrawColumn, row, static_cast<uint16_t>(kScreenColumns + 1 - state.DrawColumn));
    }
    // A line cut at column 80: the next row starts at the next line.
    while (state.DrawPos <= state.EndPos && TextAt(state, state.DrawPos) != kLineEnd) ++state.DrawPos;
    ++state.DrawPos;
    ++state.BottomLine;
}

void RedrawPage(ViewerState& state) {
    for (uint8_t row = kFirstTextRow; row <= kLastTextRow; ++row) DrawRow(state, row);
}

void ShowPageFrom(ViewerState& state, uint16_t topLine) {
    state.DrawPos = state.LineTable[topLine];
    state.BottomLine = static_cast<uint16_t>(topLine - 1);
    RedrawPage(state);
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

uint16_t DrawnColumn(const ViewerState& state, uint16_t lineStart, uint16_t p) {
    uint16_t column = kLeftMargin + 1;
    uint16_t q = lineStart;
    while (q < p) {
        const uint8_t c = TextAt(state, q);
        if (c == kLineEnd) break;
        if (c == kTab) {
            column += kTabWidth;
            ++q;
        } else if (c == kLinkCode) {
            q = SkipDigits(state, static_cast<uint16_t>(q + 1));
        } else {
            if (!IsAttributeCode(c)) ++column;
            ++q;
        }
    }
    return column;
}
