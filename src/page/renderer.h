// The page renderer and its arithmetic: document lines on rows 2 to 24, the
// top line and the page step.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

constexpr uint8_t kTitleRow = 1;
constexpr uint8_t kFirstTextRow = 2;
constexpr uint8_t kLastTextRow = 24;
constexpr uint8_t kTextRows = 23;

// Page arithmetic. BottomLine is the line on row 24 (blank rows past the end
// counted), so the top line stands kTextRows - 1 lines above it; PgDn and PgUp
// move by kPageStep lines, keeping one line of the old page in view.
constexpr uint8_t kLinesAboveBottom = kTextRows - 1;
constexpr uint8_t kPageStep = kTextRows - 1;
// The line on row 2 of the page drawn last; BottomLine must be at least 23.
inline uint16_t TopLine(const ViewerState& state) {
    return static_cast<uint16_t>(state.BottomLine - kLinesAboveBottom);
}
// The top line of the page that shows the last line on row 24; LastLine must
// be more than kTextRows - 1.
inline uint16_t LastPageTop(const DocumentIndex& index) {
    return static_cast<uint16_t>(index.LastLine - kLinesAboveBottom);
}

// The step a row is drawn for. Past the last line a row of a page is blank;
// the new row 2 of a step up is a line all the same, while BottomLine may
// still count blank rows below the last line (after a find near the end).
enum class DrawStep : uint8_t { Page, LineDown, LineUp };

// Draws the line at DrawPos on row (2 .. 24) in CurrentAttr, all 80 columns;
// afterwards DrawPos is the next line's start and BottomLine is one more.
// A line wider than 80 columns is cut; the next row starts at the next line.
void DrawRow(const DocumentIndex& index, ViewerState& state, uint8_t row, DrawStep step);
// Rows 2 .. 24 from DrawPos; the caller set DrawPos to a LineTable entry and
// BottomLine to that line - 1.
void RedrawPage(const DocumentIndex& index, ViewerState& state);
// Shows the page whose top line is topLine: DrawPos, BottomLine, RedrawPage.
void ShowPageFrom(const DocumentIndex& index, ViewerState& state, uint16_t topLine);

// What the renderer draws at one cell of a text row: the text position of
// the character there (0: a tab's blank or the row's fill), and the link
// code whose text holds the cell (0: none). A link's text is what the row
// shows after its link code, up to the next attribute code, the next link
// code or the line's end.
struct DrawnCell {
    uint16_t pos;
    uint16_t link;
};
// column 1 .. 80 of the row that shows the line starting at lineStart.
DrawnCell CellOfColumn(const DocumentIndex& index, uint16_t lineStart, uint8_t column);

enum class ScrollDirection : uint8_t { ContentsUp, ContentsDown };
// Moves rows 2 .. 24 by one; the vacated row is blank in CurrentAttr.
void ScrollRows(ScrollDirection direction);

// The screen column at which the renderer draws position p of the line that
// starts at lineStart (p must not precede lineStart); may exceed 80.
uint16_t DrawnColumn(const DocumentIndex& index, uint16_t lineStart, uint16_t p);
