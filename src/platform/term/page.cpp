// The text page: cell stores, scrolled rectangles and the hardware cursor.
#include "platform/term/page.h"

#include <cstring>

#include "platform/host/cp437.h"
#include "platform/term/look.h"

namespace term {
namespace {
// Byte offset of a 1-based cell, character byte first and attribute byte after it: column 3 of row
// 2 gives (80 + 2) * 2 = 164. Nothing is range-checked here, so callers pass places on the page.
constexpr int Offset(int column, int row) { return ((row - 1) * kColumns + column - 1) * 2; }
}  // namespace

TextPage::TextPage() {
    for (int i = 0; i < kPageBytes; i += 2) {
        bytes[i] = ' ';
        bytes[i + 1] = 0x07;
    }
}

// The two halves are tested apart, so a store at offset 3999 keeps its low byte and drops the high
// one. The sum offset + 1 is an int, so 65535 does not wrap round to the start of the page.
void TextPage::StoreCell(uint16_t offset, uint16_t cell) {
    if (offset < kPageBytes) bytes[offset] = static_cast<uint8_t>(cell & 0xFF);
    if (offset + 1 < kPageBytes) bytes[offset + 1] = static_cast<uint8_t>(cell >> 8);
    changed = true;
}

uint16_t TextPage::Cell(int column, int row) const {
    int at = Offset(column, row);
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void TextPage::FillRow(int row, int left, int right, uint8_t attribute) {
    for (int column = left; column <= right; ++column) {
        bytes[Offset(column, row)] = ' ';
        bytes[Offset(column, row) + 1] = attribute;
    }
}

void TextPage::MoveRow(int from, int to, int left, int right) {
    std::memmove(&bytes[Offset(left, to)], &bytes[Offset(left, from)], static_cast<size_t>(right - left + 1) * 2);
}

// Only whole rows scroll on the terminal.
void TextPage::NoteScroll(int top, int bottom, bool up) {
    // A one-row region moves nothing; its blanked row is found by the presenter's cell comparison.
    if (top >= bottom) return;
    // Replaying part of the scrolls would shift rows wrongly, so a full list gives up the replay
    // until TakeChanges.
    if (scrollCount == kMaxScrolls) {
        scrollsLost = true;
        return;
    }
    scrolls[scrollCount++] = ScrollOp{static_cast<uint8_t>(top), static_cast<uint8_t>(bottom), up};
}

void TextPage::ScrollRect(int left, int top, int right, int bottom, int rows, uint8_t attribute) {
    if (left < 1 || top < 1 || left > right || top > bottom || right > kColumns || bottom > kRows) return;
    changed = true;
    if (rows == 0) {
        for (int row = top; row <= bottom; ++row) FillRow(row, left, right, attribute);
        // A cleared page is compared row by row; older scrolls need no replay.
        if (left == 1 && top == 1 && right == kColumns && bottom == kRows) scrollsLost = true;
        return;
    }
    // Only the sign counts: each call moves the rectangle by one row.
    const bool up = rows > 0;
    if (up) {
        // Copies run away from the blanked edge's opposite end, top first here and bottom first
        // below, so each row is read before it is overwritten.
        for (int row = top; row < bottom; ++row) MoveRow(row + 1, row, left, right);
        FillRow(bottom, left, right, attribute);
    } else {
        for (int row = bottom; row > top; --row) MoveRow(row - 1, row, left, right);
        FillRow(top, left, right, attribute);
    }
    // Narrower rectangles leave no hint; their cells simply differ from what was shown.
    if (left == 1 && right == kColumns) NoteScroll(top, bottom, up);
}

void TextPage::SetCursor(int column, int row) {
    if (column < 1 || row < 1 || column > kColumns || row > kRows) return;
    cursorColumn_ = column;
    cursorRow_ = row;
}

std::string LeftoverText(const TextPage& page, bool unicode) {
    std::string texts[kRows];
    int last = -1;
    for (int row = 1; row <= kRows; ++row) {
        std::string& line = texts[row - 1];
        // A length in bytes, not columns, since one UTF-8 glyph may take several; cutting there
        // drops trailing blanks without splitting a character.
        size_t kept = 0;
        for (int column = 1; column <= kColumns; ++column) {
            uint8_t byte = static_cast<uint8_t>(page.Cell(column, row) & 0xFF);
            if (unicode) line += cp437::Utf8(byte);
            else line += kAsciiGlyph[byte].ascii;
            if (byte != ' ' && byte != 0 && byte != 255) kept = line.size();
        }
        line.resize(kept);
        if (kept) last = row - 1;
    }
    std::string text;
    // Blank rows above the last used one stay as empty lines; with last still -1 the result is
    // empty.
    for (int row = 0; row <= last; ++row) text += texts[row] + "\n";
    return text;
}

}  // namespace term
