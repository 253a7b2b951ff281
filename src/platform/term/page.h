// The 80x25 text page the core writes into, its scrolls and hardware cursor,
// and the text left on it at the end.
#pragma once

#include <cstdint>
#include <string>

namespace term {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kPageBytes = kColumns * kRows * 2;

// A one-row scroll of full-width rows top..bottom (1-based, on the screen),
// kept so the terminal can scroll the same region instead of redrawing it.
struct ScrollOp {
    uint8_t top;
    uint8_t bottom;
    bool up;  // contents move up (a deleted line)
};

class TextPage {
public:
    TextPage();

    uint8_t bytes[kPageBytes];

    // Stores a 16-bit cell at a byte offset; stores past the page are dropped.
    void StoreCell(uint16_t offset, uint16_t cell);
    uint16_t Cell(int column, int row) const;  // 1-based

    // The platform's scroll primitive: rows 1 up, -1 down, 0 blanks the
    // rectangle (1-based, on the screen); a rectangle off the page is ignored.
    void ScrollRect(int left, int top, int right, int bottom, int rows, uint8_t attribute);
    // The hardware cursor; a place off the screen is ignored.
    void SetCursor(int column, int row);
    int CursorColumn() const { return cursorColumn_; }
    int CursorRow() const { return cursorRow_; }

    // What changed since the presenter last looked.
    bool changed = true;
    static constexpr int kMaxScrolls = 32;  // more between two waits: the hints are dropped
    ScrollOp scrolls[kMaxScrolls];
    int scrollCount = 0;
    bool scrollsLost = false;
    void TakeChanges() {
        changed = false;
        scrollCount = 0;
        scrollsLost = false;
    }

private:
    void FillRow(int row, int left, int right, uint8_t attribute);
    void MoveRow(int from, int to, int left, int right);
    void NoteScroll(int top, int bottom, bool up);

    int cursorColumn_ = 1, cursorRow_ = 1;
};

// Text left on the page from row 1 to the last row with more than blanks
// (nothing when all are blank), as the terminal's characters, one line per row.
std::string LeftoverText(const TextPage& page, bool unicode);

}  // namespace term
