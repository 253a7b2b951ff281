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

// Named, not anonymous: GCC draws a row in fewer instructions so.
namespace walk {

// The renderer's walk of one row, shared by drawing and pointing so that both
// read the text by the same rules: the row goes once into a local copy of its
// 80 characters, in runs of one attribute that end at a change of attribute
// or at the row's end. The visitor gives the row's first attribute (after
// FirstRow on row 2) and sees each part as it is walked: Shown(column, p,
// count) for count characters of the text from position p, drawn from cell
// column (0-based) on; Blanks(column, stop) for a tab's cells; Link(p) for a
// link code at p; Code() for an attribute code; Run for each run, as WriteAt
// takes it; NextRun with the next run's attribute. DrawPos and BottomLine of
// state move as DrawRow says; a blank row shows no text.
template <class State, class Visitor>
[[gnu::always_inline]] inline void WalkRow(const DocumentIndex& index, State& state, uint8_t row, bool blank,
                                           Visitor& visitor) {
    if (row == kFirstTextRow) visitor.FirstRow();
    uint8_t attribute = visitor.RowAttribute();
    uint8_t chars[kScreenColumns];
    uint16_t column = 0;    // cells filled so far
    uint16_t runStart = 0;  // the first cell of the run in attribute

    const BlockBytes text = index.Text;
    const uint16_t endPos = index.EndPos;
    uint16_t p = state.DrawPos;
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
            visitor.Shown(column, p, i);
            column = static_cast<uint16_t>(column + i);
            p = static_cast<uint16_t>(p + i);
            const uint8_t c = i == n ? kLineEnd : from[i];
            if (c != kLineEnd) {
                ++p;
                if (c == kTab) {
                    const uint16_t stop = column + kTabWidth < kScreenColumns ? column + kTabWidth : kScreenColumns;
                    visitor.Blanks(column, stop);
                    while (column < stop) chars[column++] = ' ';
                } else if (c == kLinkCode) {
                    visitor.Link(static_cast<uint16_t>(p - 1));
                    while (p <= endPos && IsDigit(text[p])) ++p;
                } else if (IsAttributeCode(c)) {
                    visitor.Code();
                    next = IsHighlightOn(c) ? Program.HighlightAttr : Program.NormalAttr;
                } else {
                    visitor.Shown(column, static_cast<uint16_t>(p - 1), 1);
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
        visitor.Run(CellAt(static_cast<uint8_t>(runStart + 1), row), attribute, chars + runStart,
                    static_cast<uint8_t>(column - runStart));
        if (rowEnd) break;
        runStart = column;
        attribute = next;
        visitor.NextRun(attribute);
    }
    ++state.BottomLine;
    if (blank) return;
    // A line cut at column 80: the next row starts at the next line.
    while (p <= endPos && text[p] != kLineEnd) ++p;
    state.DrawPos = static_cast<uint16_t>(p + 1);
}

// Drawing: in CurrentAttr, each run stored with one call, not one per character.
struct RowDrawing {
    void FirstRow() { SetCurrentAttr(Program.NormalAttr); }
    uint8_t RowAttribute() { return CurrentAttr(); }
    void Shown(uint16_t, uint16_t, uint16_t) {}
    void Blanks(uint16_t, uint16_t) {}
    void Link(uint16_t) {}
    void Code() {}
    void Run(uint16_t cell, uint8_t attribute, const uint8_t* chars, uint8_t count) {
        WriteAt(cell, attribute, chars, count);
    }
    void NextRun(uint8_t attribute) { SetCurrentAttr(attribute); }
};

// Pointing: what stands at one cell, and the link whose text holds it;
// nothing is stored and CurrentAttr stays.
struct RowPointing {
    uint16_t target;  // the cell, 0-based
    DrawnCell found;
    uint16_t link;    // the link code whose text the walk is in; 0: none
    void FirstRow() {}
    uint8_t RowAttribute() { return 0; }
    void Shown(uint16_t column, uint16_t p, uint16_t count) {
        if (target >= column && target < column + count) found = {static_cast<uint16_t>(p + target - column), link};
    }
    void Blanks(uint16_t column, uint16_t stop) {
        if (target >= column && target < stop) found = {0, link};
    }
    void Link(uint16_t p) { link = p; }
    void Code() { link = 0; }
    void Run(uint16_t, uint8_t, const uint8_t*, uint8_t) {}
    void NextRun(uint8_t) {}
};

// The two fields of the viewer's state a walk moves.
struct WalkPlace {
    uint16_t DrawPos;
    uint16_t BottomLine;
};

}  // namespace walk

void DrawRow(const DocumentIndex& index, ViewerState& state, uint8_t row, DrawStep step) {
    walk::RowDrawing drawing;
    walk::WalkRow(index, state, row, state.BottomLine >= index.LastLine && step != DrawStep::LineUp, drawing);
}

DrawnCell CellOfColumn(const DocumentIndex& index, uint16_t lineStart, uint8_t column) {
    walk::RowPointing pointing{static_cast<uint16_t>(column - 1), {0, 0}, 0};
    walk::WalkPlace place{lineStart, 0};
    walk::WalkRow(index, place, kFirstTextRow, false, pointing);
    return pointing.found;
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
