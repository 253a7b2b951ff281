// The emulated text display: cell stores, scrolled rectangles, the cursor,
// and the adapter's BIOS answers and ports.
#include "platform/hosted/display.h"

namespace hosted {
namespace {

constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint16_t kModeControlPort = 0x3D8;
constexpr uint8_t kModeControlBlinkBit = 0x20;
constexpr uint8_t kHorizontalRetrace = 0x01;  // also "display disabled"
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint8_t kCursorOffBit = 0x20;  // in the start line
constexpr uint8_t kStartAttribute = 0x07;

// Byte offset of a 1-based cell: column 1, row 1 gives 0, and column 80, row 25 gives 24 * 160 +
// 158 = 3998, the last cell. It checks no range; callers do.
constexpr int Offset(int column, int row) { return (row - 1) * kRowBytes + (column - 1) * kCellBytes; }

// Bit row - 1 stands for a row, so 25 rows fill bits 0 to 24.
constexpr uint32_t kAllRows = (1u << kPageRows) - 1;

// Cells go four to a word: the character in each cell's low byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cells are stored as little-endian words");

// The rows from..to (1-based) as bits.
constexpr uint32_t RowBits(int from, int to) { return ((2u << (to - 1)) - 1) & ~((1u << (from - 1)) - 1); }

// Decides who answers the blink request and the configuration probe; the MDA and CGA leave both
// unanswered.
bool HasEgaVgaBios(Adapter adapter) { return adapter == Adapter::Ega || adapter == Adapter::Vga; }

void SetAl(BiosRegisters& regs, uint8_t al) { regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | al); }

// BL picks the request. An adapter that lacks it returns before any register is written, which is
// how a probing program tells the adapters apart.
BiosAnswer AnswerAlternateSelect(Adapter adapter, BiosRegisters& regs) {
    switch (LowByte(regs.bx)) {
    case 0x10:  // configuration: colour, 256 KB, switch settings 9
        if (!HasEgaVgaBios(adapter)) return BiosAnswer::Unanswered;
        regs.bx = 0x0003;
        regs.cx = 0x0009;
        return BiosAnswer::Answered;
    case 0x32:  // video addressing
        if (adapter != Adapter::Vga) return BiosAnswer::Unanswered;
        SetAl(regs, 0x12);
        return BiosAnswer::Answered;
    default: return BiosAnswer::Unknown;
    }
}

BiosAnswer AnswerStateBufferSize(Adapter adapter, BiosRegisters& regs) {
    if (LowByte(regs.ax) != 0x00 || regs.cx != 0x0007) return BiosAnswer::Unknown;
    if (adapter != Adapter::Vga) return BiosAnswer::Unanswered;
    SetAl(regs, 0x1C);
    // 20h blocks of 64 bytes make 2048 bytes.
    regs.bx = 0x0020;  // in 64-byte blocks
    return BiosAnswer::Answered;
}

// Only the given name is folded, so the second must already be lower case.
bool SameNameAnyCase(const char* given, const char* lower) {
    for (; *given && *lower; ++given, ++lower) {
        const char c = *given >= 'A' && *given <= 'Z' ? static_cast<char>(*given - 'A' + 'a') : *given;
        if (c != *lower) return false;
    }
    // The loop stops at the end of either name; they match only if both ended. "vg" against "vga"
    // compares NUL with 'a' and fails.
    return *given == *lower;
}

}  // namespace

// adapter is written only on a match, so a caller's default survives an unknown name.
bool ParseAdapter(const char* name, Adapter& adapter) {
    static const struct { const char* name; Adapter adapter; } kNames[] = {
        {"mda", Adapter::Mda}, {"cga", Adapter::Cga}, {"ega", Adapter::Ega}, {"vga", Adapter::Vga}};
    for (const auto& entry : kNames) {
        if (!SameNameAnyCase(name, entry.name)) continue;
        adapter = entry.adapter;
        return true;
    }
    return false;
}

const char* AdapterName(Adapter adapter) {
    switch (adapter) {
    case Adapter::Mda: return "MDA";
    case Adapter::Cga: return "CGA";
    case Adapter::Ega: return "EGA";
    case Adapter::Vga: return "VGA";
    }
    return "?";
}

uint16_t TextSegment(Adapter adapter) { return adapter == Adapter::Mda ? kMonoSegment : kColourSegment; }

// The constructor relies on this to give the members their first values. The entries of scrolls_
// are left as they are, since none counts until scrollCount_ covers it.
void TextDisplay::Reset(Adapter adapter) {
    adapter_ = adapter;
    const bool mono = adapter == Adapter::Mda;
    mode_ = mono ? 7 : 3;
    statusReads_ = 0;
    changed_ = true;
    rowsWritten_ = kAllRows;
    scrollCount_ = 0;
    scrollsLost_ = false;
    for (int i = 0; i < kPageBytes; i += kCellBytes) {
        screen.cells[i] = ' ';
        screen.cells[i + 1] = kStartAttribute;
    }
    screen.blink = 1;
    screen.cursorStart = mono ? 12 : 6;
    screen.cursorEnd = mono ? 13 : 7;
    screen.cursorColumn = screen.cursorRow = 1;
}

// The checks run in order and the first failure names the refusal: offset 3999 is odd, but it
// comes back as OutsidePage.
Refusal TextDisplay::StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
    if (segment != TextSegment(adapter_)) return Refusal::NoMemory;
    if (offset > kPageBytes - kCellBytes) return Refusal::OutsidePage;
    if (offset % kCellBytes) return Refusal::BetweenCells;
    screen.cells[offset] = LowByte(cell);
    screen.cells[offset + 1] = HighByte(cell);
    changed_ = true;
    // Offset 480 / 160 = 3, the bit of row 4.
    rowsWritten_ |= 1u << (offset / kRowBytes);
    return Refusal::None;
}

// The same as count StoreCell calls, checked once for the run.
Refusal TextDisplay::StoreCells(uint16_t segment, uint16_t offset, uint8_t attribute, const uint8_t* chars,
                                uint8_t count) {
    // An empty run succeeds whatever its address. Past this point at least one cell is stored,
    // which the last-row sum below needs.
    if (count == 0) return Refusal::None;
    if (segment != TextSegment(adapter_)) return Refusal::NoMemory;
    if (offset > kPageBytes - kCellBytes) return Refusal::OutsidePage;
    if (offset % kCellBytes) return Refusal::BetweenCells;
    // A run that crosses the page end is cut, not refused whole: at offset 3990 there is room for
    // 5 cells, so a count of 8 stores 5 and then returns OutsidePage.
    const int room = (kPageBytes - offset) / kCellBytes;
    const int stored = count < room ? count : room;
    uint8_t* cell = &screen.cells[offset];
    int i = 0;
    // Four cells a word where the host allows it: a row of text is a run.
    for (const uint64_t high = 0x0100010001000100ull * attribute; i + 4 <= stored; i += 4) {
        // With attribute 07h, high is 0700070007000700h; the characters drop into the zero bytes.
        // The copy goes through memcpy because the cell address need not be aligned for a 64-bit
        // word.
        const uint64_t word = high | chars[i] | static_cast<uint64_t>(chars[i + 1]) << 16 |
                              static_cast<uint64_t>(chars[i + 2]) << 32 | static_cast<uint64_t>(chars[i + 3]) << 48;
        __builtin_memcpy(cell + i * kCellBytes, &word, sizeof word);
    }
    // The last cells, at most three.
    for (; i < stored; ++i) {
        cell[i * kCellBytes] = chars[i];
        cell[i * kCellBytes + 1] = attribute;
    }
    changed_ = true;
    // A run may wrap to further rows: 10 cells from offset 150 end at offset 168, so rows 1 and 2
    // are marked.
    rowsWritten_ |= RowBits(offset / kRowBytes + 1, (offset + (stored - 1) * kCellBytes) / kRowBytes + 1);
    return stored < count ? Refusal::OutsidePage : Refusal::None;
}

// Blanks columns left..right, both included, and marks the row written. The caller has checked the
// range and sets changed_. For columns 3..8 one word covers 3 to 6 and the second loop does 7 and
// 8.
void TextDisplay::FillRow(int row, int left, int right, uint8_t attribute) {
    uint8_t* cell = &screen.cells[Offset(left, row)];
    int column = left;
    for (const uint64_t blanks = 0x0020002000200020ull | 0x0100010001000100ull * attribute; column + 3 <= right;
         column += 4, cell += 4 * kCellBytes)
        __builtin_memcpy(cell, &blanks, sizeof blanks);
    for (; column <= right; ++column, cell += kCellBytes) {
        cell[0] = ' ';
        cell[1] = attribute;
    }
    rowsWritten_ |= 1u << (row - 1);
}

// Copies cells without touching rowsWritten_; ScrollRect works out the marks for the whole region
// afterwards.
void TextDisplay::MoveRow(int from, int to, int left, int right) {
    __builtin_memmove(&screen.cells[Offset(left, to)], &screen.cells[Offset(left, from)],
                      static_cast<unsigned>(right - left + 1) * kCellBytes);
}

// Only whole rows scroll on a presenter's screen.
void TextDisplay::NoteScroll(int top, int bottom, bool up, uint8_t attribute) {
    // A region of one row has nothing to move: it is only blanked, and its written bit covers
    // that.
    if (top >= bottom) return;
    // Once the list is full it no longer tells the whole story, so the flag sends the presenter
    // back to comparing rows.
    if (scrollCount_ == kMaxScrolls) {
        scrollsLost_ = true;
        return;
    }
    scrolls_[scrollCount_++] = Scroll{static_cast<uint8_t>(top), static_cast<uint8_t>(bottom), up, attribute};
}

Refusal TextDisplay::ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows,
                                uint8_t attribute) {
    // Everything is checked before the first store, so a refused call leaves the page as it was.
    if (left < 1 || top < 1 || right > kPageColumns || bottom > kPageRows || left > right || top > bottom ||
        rows < -1 || rows > 1)
        return Refusal::OffScreen;
    changed_ = true;
    if (rows == 0) {
        for (int row = top; row <= bottom; ++row) FillRow(row, left, right, attribute);
        if (left != 1 || right != kPageColumns) rowsWritten_ |= RowBits(top, bottom);
        // A blanked page is compared row by row; older scrolls need no replay.
        if (left == 1 && top == 1 && right == kPageColumns && bottom == kPageRows) scrollsLost_ = true;
        return Refusal::None;
    }
    const bool up = rows > 0;
    if (left == 1 && right == kPageColumns) {  // whole rows: one move
        // Rows 5..10 scrolled up copy five rows, 6..10, onto 5..9. Source and target overlap,
        // hence memmove.
        const int from = up ? top + 1 : top, to = up ? top : top + 1;
        __builtin_memmove(&screen.cells[Offset(1, to)], &screen.cells[Offset(1, from)],
                          static_cast<unsigned>(bottom - top) * kRowBytes);
    } else if (up) {
        // The walk starts at the end the contents move towards, so each row is read before it is
        // overwritten. The other direction would smear one row over the region.
        for (int row = top; row < bottom; ++row) MoveRow(row + 1, row, left, right);
    } else {
        for (int row = bottom; row > top; --row) MoveRow(row - 1, row, left, right);
    }
    // A row that only moved is not written: a presenter that scrolls its own
    // screen need not compare it. Rows written before move with their cells.
    const uint32_t region = RowBits(top, bottom);
    // Taken before FillRow marks the vacated row; otherwise the shift below would carry that new
    // bit to its neighbour.
    const uint32_t before = rowsWritten_;
    const int vacated = up ? bottom : top;
    FillRow(vacated, left, right, attribute);
    if (left == 1 && right == kPageColumns) {
        NoteScroll(top, bottom, up, attribute);
        // Marks travel with their cells. Scrolling rows 3..6 up with row 5 marked leaves row 4
        // marked, and the vacated row 6 is added. The final mask drops the mark of the row that
        // scrolled out of the region.
        const uint32_t moved = (up ? (before & region) >> 1 : (before & region) << 1) & region;
        rowsWritten_ = (before & ~region) | moved | 1u << (vacated - 1);
    } else {
        // A part-width scroll is not noted for replay, so every row it touched must be compared.
        rowsWritten_ = before | region;
    }
    return Refusal::None;
}

Refusal TextDisplay::SetCursorPosition(uint8_t column, uint8_t row) {
    if (column < 1 || row < 1 || column > kPageColumns || row > kPageRows) return Refusal::OffScreen;
    screen.cursorColumn = column;
    screen.cursorRow = row;
    return Refusal::None;
}

BiosAnswer TextDisplay::CallVideoBios(BiosRegisters& regs) {
    switch (HighByte(regs.ax)) {
    case 0x0F:  // current mode, 80 columns, page 0
        // 80 columns in mode 3 give AX = 5003h.
        regs.ax = static_cast<uint16_t>(kPageColumns << 8 | mode_);
        // Clears BH, the page number, and keeps BL.
        regs.bx &= 0x00FF;
        return BiosAnswer::Answered;
    case 0x01:
        // Stored raw, cursor-off bit included; CursorVisible sorts out what the shape means.
        screen.cursorStart = HighByte(regs.cx);
        screen.cursorEnd = LowByte(regs.cx);
        return BiosAnswer::Answered;
    case 0x10:
        if (LowByte(regs.ax) != 0x03) return BiosAnswer::Unknown;
        if (!HasEgaVgaBios(adapter_)) return BiosAnswer::Unanswered;
        screen.blink = LowByte(regs.bx) != 0 ? 1 : 0;
        return BiosAnswer::Answered;
    case 0x12: return AnswerAlternateSelect(adapter_, regs);
    case 0x1C: return AnswerStateBufferSize(adapter_, regs);
    default: return BiosAnswer::Unknown;
    }
}

// Any wait for a retrace bit to come or go ends within two reads.
Refusal TextDisplay::ReadPort(uint16_t port, uint8_t& value) {
    if (port != kStatusPort || adapter_ == Adapter::Mda) {
        // The value is set even on refusal, so a caller that ignores the result still reads FFh.
        value = 0xFF;
        return Refusal::NoSuchPort;
    }
    const uint32_t step = statusReads_++;
    // A cycle of 32 reads: steps 0 to 28 alternate between 0 and 1, and steps 29 to 31 give 09h.
    // The counter's wrap at 2^32 falls on a cycle boundary, so the pattern has no break.
    if (step % 32 >= 29) value = kVerticalRetrace | kHorizontalRetrace;
    else value = step % 2 ? kHorizontalRetrace : 0;
    return Refusal::None;
}

void TextDisplay::WritePort(uint16_t port, uint8_t value) {
    // On the CGA 29h turns blinking on and 09h turns it off. The EGA and VGA switch it through
    // AX=1003h instead.
    if (port == kModeControlPort && adapter_ == Adapter::Cga) screen.blink = (value & kModeControlBlinkBit) ? 1 : 0;
}

// Returns the word as StoreCell takes it, attribute high. The caller must keep column and row on
// the page.
uint16_t TextDisplay::Cell(int column, int row) const {
    const int at = Offset(column, row);
    return static_cast<uint16_t>(screen.cells[at] | screen.cells[at + 1] << 8);
}

bool TextDisplay::CursorVisible() const {
    return !(screen.cursorStart & kCursorOffBit) && (screen.cursorStart & 0x1F) <= (screen.cursorEnd & 0x1F);
}

// Call it only after reading the rows and scrolls: the next scroll noted overwrites entry 0. The
// page itself is untouched.
void TextDisplay::TakeChanges() {
    changed_ = false;
    rowsWritten_ = 0;
    scrollCount_ = 0;
    scrollsLost_ = false;
}

}  // namespace hosted
