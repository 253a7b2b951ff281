// The text page and the console run time's operations on it.
#include "platform/term/page.h"

#include <cstring>

#include "platform/host/cp437.h"
#include "platform/term/look.h"

namespace term {
namespace {
constexpr int Offset(int column, int row) { return ((row - 1) * kColumns + column - 1) * 2; }
}  // namespace

TextPage::TextPage() {
    for (int i = 0; i < kPageBytes; i += 2) {
        bytes[i] = ' ';
        bytes[i + 1] = 0x07;
    }
}

void TextPage::StoreCell(uint16_t offset, uint16_t cell) {
    if (offset < kPageBytes) bytes[offset] = static_cast<uint8_t>(cell & 0xFF);
    if (offset + 1 < kPageBytes) bytes[offset + 1] = static_cast<uint8_t>(cell >> 8);
    changed = true;
}

uint16_t TextPage::Cell(int column, int row) const {
    int at = Offset(column, row);
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void TextPage::Clear(uint8_t fill) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            bytes[Offset(column, row)] = ' ';
            bytes[Offset(column, row) + 1] = fill;
        }
    }
    left_ = top_ = 1;
    right_ = kColumns;
    bottom_ = kRows;
    x_ = y_ = 1;
    changed = true;
    scrollsLost = true;
}

void TextPage::SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    if (left < 1 || top < 1 || left > right || top > bottom || right > kColumns || bottom > kRows) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    x_ = left_;
    y_ = top_;
}

void TextPage::GotoXY(uint8_t column, uint8_t row) {
    if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
    x_ = left_ + column - 1;
    y_ = top_ + row - 1;
}

void TextPage::FillRow(int row, int left, int right) {
    for (int column = left; column <= right; ++column) {
        bytes[Offset(column, row)] = ' ';
        bytes[Offset(column, row) + 1] = attribute;
    }
}

void TextPage::MoveRow(int from, int to, int left, int right) {
    std::memmove(&bytes[Offset(left, to)], &bytes[Offset(left, from)], static_cast<size_t>(right - left + 1) * 2);
}

void TextPage::NoteScroll(int top, bool up) {
    if (left_ != 1 || right_ != kColumns || top >= bottom_) return;
    if (scrollCount == kMaxScrolls) {
        scrollsLost = true;
        return;
    }
    scrolls[scrollCount++] = ScrollOp{static_cast<uint8_t>(top), static_cast<uint8_t>(bottom_), up};
}

// Moves rows top..bottom of the window by one; the vacated row is blank in
// the current attribute.
void TextPage::Scroll(int top, bool up) {
    if (up) {
        for (int row = top; row < bottom_; ++row) MoveRow(row + 1, row, left_, right_);
        FillRow(bottom_, left_, right_);
    } else {
        for (int row = bottom_; row > top; --row) MoveRow(row - 1, row, left_, right_);
        FillRow(top, left_, right_);
    }
    NoteScroll(top, up);
    changed = true;
}

void TextPage::InsertLine() { Scroll(y_, false); }
void TextPage::DeleteLine() { Scroll(y_, true); }

bool TextPage::WriteChar(uint8_t c) {
    switch (c) {
    case 7: return true;
    case 8:
        if (x_ > left_) --x_;
        return false;
    case 13:
        x_ = left_;
        return false;
    case 10:
        if (y_ < bottom_) ++y_;
        else Scroll(top_, true);
        return false;
    default: break;
    }
    bytes[Offset(x_, y_)] = c;
    bytes[Offset(x_, y_) + 1] = attribute;
    changed = true;
    if (++x_ > right_) {
        x_ = left_;
        if (y_ < bottom_) ++y_;
        else Scroll(top_, true);
    }
    return false;
}

std::string LeftoverText(const TextPage& page, bool unicode) {
    std::string texts[kRows];
    int last = -1;
    for (int row = 1; row <= kRows; ++row) {
        std::string& line = texts[row - 1];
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
    for (int row = 0; row <= last; ++row) text += texts[row] + "\n";
    return text;
}

}  // namespace term
