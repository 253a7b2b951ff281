// The 80x25 text page the core writes into, the console run time's window,
// cursor, attribute and text output over it, and the text left on it at the end.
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

    // Console run time. Columns and rows are 1-based within the window;
    // requests outside it are ignored, as the PC run time ignores them.
    void Clear(uint8_t attribute);
    void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
    void GotoXY(uint8_t column, uint8_t row);
    uint8_t WhereX() const { return static_cast<uint8_t>(x_ - left_ + 1); }
    uint8_t WhereY() const { return static_cast<uint8_t>(y_ - top_ + 1); }
    int CursorColumn() const { return x_; }  // on the screen
    int CursorRow() const { return y_; }
    void InsertLine();
    void DeleteLine();
    // Text output at the cursor; true when the character was the bell.
    bool WriteChar(uint8_t c);

    uint8_t attribute = 0x07;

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
    void FillRow(int row, int left, int right);
    void MoveRow(int from, int to, int left, int right);
    void Scroll(int top, bool up);
    void NoteScroll(int top, bool up);

    int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
    int x_ = 1, y_ = 1;
};

// Text left on the page from row 1 to the last row with more than blanks
// (nothing when all are blank), as the terminal's characters, one line per row.
std::string LeftoverText(const TextPage& page, bool unicode);

}  // namespace term
