// Frames for the terminal: row and cell differences against what it shows,
// scrolls through its scroll region (or line insert and delete), and colours
// and glyphs from tables made once at start-up.
#include "platform/term/frame.h"

#include <wchar.h>

#include <cstdio>

#include "host/cp437.h"

namespace term {
namespace {

constexpr int kScrollRegionKey = 1 << 20;  // cache keys past every cursor place

// Four cells at a time, a row being 20 such words.
uint64_t Word(const uint8_t* cells, int index) {
    uint64_t w;
    std::memcpy(&w, cells + index * 8, sizeof w);
    return w;
}

// The first and the last cell in which two rows differ; false when they do not.
bool Differences(const uint8_t* was, const uint8_t* row, int& first, int& last) {
    int w = 0;
    while (w < kColumns / 4 && Word(was, w) == Word(row, w)) ++w;
    if (w == kColumns / 4) return false;
    first = w * 4;
    while (was[first * 2] == row[first * 2] && was[first * 2 + 1] == row[first * 2 + 1]) ++first;
    w = kColumns / 4 - 1;
    while (Word(was, w) == Word(row, w)) --w;
    last = w * 4 + 3;
    while (was[last * 2] == row[last * 2] && was[last * 2 + 1] == row[last * 2 + 1]) --last;
    return true;
}

// A row of blanks in attribute.
void FillBlanks(uint8_t* row, uint8_t attribute) {
    const uint64_t blanks = 0x0020002000200020ull | 0x0100010001000100ull * attribute;
    for (int w = 0; w < kColumns / 4; ++w) std::memcpy(row + w * 8, &blanks, sizeof blanks);
}

// The attribute most document rows are drawn in.
int MostCommonAttribute(const uint8_t* cells) {
    unsigned counts[256] = {};
    for (int row = 2; row <= kRows - 1; ++row) {
        const uint8_t* cell = cells + (row - 1) * kRowBytes;
        for (int column = 0; column < kColumns; ++column) ++counts[cell[column * 2 + 1]];
    }
    int best = 0;
    for (int a = 1; a < 256; ++a)
        if (counts[a] > counts[best]) best = a;
    return best;
}

}  // namespace

void FrameWriter::Start(const terminfo::Capabilities& capabilities, bool monochrome, bool unicode) {
    caps_ = capabilities;
    monochrome_ = monochrome;
    unicode_ = unicode;
    depth_ = ColourDepth::None;
    if (!monochrome && !caps_.foreground.empty() && !caps_.background.empty()) {
        if (caps_.colours >= 16) depth_ = ColourDepth::Sixteen;
        else if (caps_.colours >= 8) depth_ = ColourDepth::Eight;
    }
    for (int c = 0; c < 16; ++c) {
        foreground_[c].clear();
        background_[c].clear();
    }
    learned_ = false;
    BuildLooks(-1);
    BuildGlyphs();
    Resize(rows_, columns_);
}

// The looks are made as the attributes are met: most pages use few.
void FrameWriter::BuildLooks(int textAttribute) {
    textAttribute_ = textAttribute;
    std::memset(looks_, 0, sizeof looks_);
}

FrameWriter::Look FrameWriter::MakeLook(bool blink, uint8_t attribute) {
    const CellLook l = LookOf(attribute, depth_, monochrome_, blink, textAttribute_);
    return looks_[blink ? 1 : 0][attribute] = static_cast<Look>(l.fg + 1) | static_cast<Look>(l.bg + 1) << 8 |
                                              static_cast<Look>(l.video) << 16 | kKnown;
}

// A colour's SGR string, formatted the first time it is needed.
const std::string& FrameWriter::Colour(std::string* table, const std::string& capability, int colour) {
    std::string& bytes = table[colour];
    if (bytes.empty()) bytes = terminfo::Format(capability, colour);
    return bytes;
}

// Each byte's glyph: its character where the locale shows it in one column,
// else the terminal's line-drawing character, else an ASCII stand-in.
void FrameWriter::BuildGlyphs() {
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[b];
        g = Glyph{{' ', 0, 0, 0}, 1, false};
        const char32_t cp = cp437::kGlyph[b];
        if (unicode_ && wcwidth(static_cast<wchar_t>(cp)) == 1) {
            const std::string& utf8 = cp437::Utf8(static_cast<uint8_t>(b));
            g.length = static_cast<uint8_t>(utf8.size() < sizeof g.bytes ? utf8.size() : sizeof g.bytes);
            std::memcpy(g.bytes, utf8.data(), g.length);
            continue;
        }
        const char letter = kAsciiGlyph[b].acs;
        const size_t at = letter && !caps_.lineDrawingOn.empty() ? caps_.lineDrawingMap.find(letter) : std::string::npos;
        if (at != std::string::npos && at % 2 == 0 && at + 1 < caps_.lineDrawingMap.size()) {
            g.bytes[0] = caps_.lineDrawingMap[at + 1];
            g.lineDrawing = true;
        } else {
            g.bytes[0] = kAsciiGlyph[b].ascii;
        }
    }
}

void FrameWriter::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    shownRows_ = rows_ >= kRows ? kRows : kFewestRows;
    firstRow_ = kRows - shownRows_ + 1;
    top_ = rows_ > kRows ? (rows_ - kRows) / 2 : 0;
    left_ = columns_ > kColumns ? (columns_ - kColumns) / 2 : 0;
    for (CachedBytes& c : cache_) c.key = -1;
    cursorRow_ = -1;
    regionTop_ = -1;
    for (int i = 0; i < kRows; ++i) rowOf_[i] = static_cast<uint8_t>(i);
    unknown_ = ~0u;
    cleared_ = false;
}

void FrameWriter::ShowTitleOnStatusRow(bool on) {
    if (on != titleOnStatus_) unknown_ |= 1u << (shownRows_ - 1);
    titleOnStatus_ = on;
}

uint16_t FrameWriter::PageCellAt(int column, int row) const {
    const int index = row - 1 - top_, pageColumn = column - left_;
    if (!Fits() || index < 0 || index >= shownRows_ || pageColumn < 1 || pageColumn > kColumns) return 0;
    if (SourceRow(index) != firstRow_ + index) return 0;  // the title stands there for now
    return static_cast<uint16_t>(pageColumn | (firstRow_ + index) << 8);
}

int FrameWriter::SourceRow(int index) const {
    if (index == shownRows_ - 1 && titleOnStatus_ && TitleHidden()) return 1;
    return firstRow_ + index;
}

void FrameWriter::Cached(int key, int slot, const std::string& capability, int p1, int p2, FrameBytes& out) {
    CachedBytes& c = cache_[slot & (kCached - 1)];
    if (c.key != key) {
        const std::string bytes = terminfo::Format(capability, p1, p2);
        if (bytes.size() > sizeof c.bytes) {
            c.key = -1;
            out.Add(bytes);
            return;
        }
        c.key = key;
        c.length = static_cast<uint8_t>(bytes.size());
        std::memcpy(c.bytes, bytes.data(), c.length);
    }
    out.Add(c.bytes, c.length);
}

void FrameWriter::MoveTo(int row, int column, FrameBytes& out) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    if (row == cursorRow_ && column == 0 && !caps_.carriageReturn.empty()) {
        out.Add(caps_.carriageReturn);
        cursorColumn_ = 0;
        return;
    }
    Cached(row << 10 | column, row * 31 + column, caps_.moveTo, row, column, out);
    cursorRow_ = row;
    cursorColumn_ = column;
}

// The terminal's own colours and no video attributes, line drawing off.
void FrameWriter::Plain(FrameBytes& out) {
    if (lineDrawing_) out.Add(caps_.lineDrawingOff);
    lineDrawing_ = false;
    out.Add(caps_.plain);
    current_ = kKnown;  // fg and bg 0: the terminal's own
}

// From the current look to look: what must go is undone by starting plain.
void FrameWriter::Become(Look look, FrameBytes& out) {
    const bool undo = !(current_ & kKnown) || (Video(current_) & ~Video(look)) != 0 ||
                      (Foreground(look) < 0 && Foreground(current_) >= 0) ||
                      (Background(look) < 0 && Background(current_) >= 0);
    if (undo) Plain(out);
    const uint8_t added = static_cast<uint8_t>(Video(look) & ~Video(current_));
    if (added & kBold) out.Add(caps_.bold);
    if (added & kBlink) out.Add(caps_.blink);
    if (added & kReverse) out.Add(caps_.reverse);
    if (added & kUnderline) out.Add(caps_.underline);
    const int fg = Foreground(look), bg = Background(look);
    if (fg >= 0 && fg != Foreground(current_)) out.Add(Colour(foreground_, caps_.foreground, fg));
    if (bg >= 0 && bg != Background(current_)) out.Add(Colour(background_, caps_.background, bg));
    current_ = look;
}

void FrameWriter::DrawCells(const uint8_t* row, int terminalRow, int first, int last, bool blink, FrameBytes& out) {
    // Writing the bottom right cell of a terminal that wraps at once would
    // scroll it: that cell is left as it is.
    if (caps_.autoMargins && !caps_.eatsNewline && terminalRow == rows_ - 1 && left_ + last == columns_ - 1)
        --last;
    const Look* looks = looks_[blink ? 1 : 0];
    const Glyph* glyphs = glyphs_;
    bool ascii = true;  // every glyph of one byte
    for (int c = first; c <= last;) {
        const uint8_t attribute = row[c * 2 + 1];
        Look look = looks[attribute];
        if (!look) look = MakeLook(blink, attribute);
        if (look != current_) Become(look, out);
        const bool invisible = (Video(look) & kInvisible) != 0;
        const bool lineDrawing = glyphs[invisible ? ' ' : row[c * 2]].lineDrawing;
        if (lineDrawing != lineDrawing_) {
            out.Add(lineDrawing ? caps_.lineDrawingOn : caps_.lineDrawingOff);
            lineDrawing_ = lineDrawing;
        }
        // The cells that share this attribute and line-drawing state, each
        // glyph copied as one word.
        char* const start = out.Reserve(static_cast<size_t>(last - c + 1) * sizeof glyphs->bytes);
        char* at = start;
        const int runStart = c;
        if (invisible) {
            for (; c <= last && row[c * 2 + 1] == attribute; ++c) *at++ = ' ';
        }
        for (; c <= last && row[c * 2 + 1] == attribute; ++c) {
            const Glyph& g = glyphs[row[c * 2]];
            if (g.lineDrawing != lineDrawing) break;
            std::memcpy(at, g.bytes, sizeof g.bytes);
            at += g.length;
        }
        ascii = ascii && !lineDrawing && at - start == c - runStart;
        out.Commit(at);
    }
    if (ascii && left_ + last + 1 < columns_) {
        cursorRow_ = terminalRow;
        cursorColumn_ = left_ + last + 1;
    } else {
        cursorRow_ = -1;  // past the last column the terminal waits to wrap
    }
}

void FrameWriter::DrawRow(const PageView& view, int index, FrameBytes& out) {
    const uint8_t* row = view.cells + (SourceRow(index) - 1) * kRowBytes;
    uint8_t* was = shown_[rowOf_[index]];
    int first = 0, last = kColumns - 1;
    // Of a row known, only the cells from the first to the last that differ.
    if (!(unknown_ & 1u << index) && !Differences(was, row, first, last)) return;
    MoveTo(top_ + index, left_ + first, out);
    DrawCells(row, top_ + index, first, last, view.blink, out);
    std::memcpy(was, row, kRowBytes);
    unknown_ &= ~(1u << index);
}

// The page's scrolls, each as the terminal's own scroll of the same rows. A
// scroll brings in a row of blanks in the colours in force (on a terminal
// that erases in colour) or its own: where those are the blanks the page
// brings in, the row is known without drawing it. What the terminal cannot
// scroll is drawn again by comparing every row (compareAll).
// The look a scroll brings its blank row in: the blanks' own where the
// terminal fills the row with them (filled), else the terminal's plain one.
FrameWriter::Look FrameWriter::ScrollLook(const PageView& view, const RowScroll& s, bool& filled) {
    const Look* looks = looks_[view.blink ? 1 : 0];
    const Look fill = looks[s.attribute] ? looks[s.attribute] : MakeLook(view.blink, s.attribute);
    const bool plainBlanks = (Video(fill) & (kReverse | kUnderline | kBlink | kInvisible)) == 0;
    const bool wholeWidth = left_ == 0 && columns_ == kColumns;
    filled = plainBlanks && (Background(fill) < 0 || (caps_.erasesInColour && wholeWidth));
    return filled ? fill : kKnown;
}

bool FrameWriter::ScrollsByRegion() const {
    return !caps_.scrollRegion.empty() && !caps_.scrollUp.empty() && !caps_.scrollDown.empty();
}

bool FrameWriter::Replayable(const RowScroll& s) const {
    const bool lines = !caps_.insertLine.empty() && !caps_.deleteLine.empty();
    // Only rows that are on the screen as themselves.
    return (ScrollsByRegion() || lines) && s.top >= firstRow_ &&
           !(s.bottom == kRows && titleOnStatus_ && TitleHidden());
}

void FrameWriter::ReplayScrolls(const PageView& view, FrameBytes& out, bool& compareAll) {
    const bool region = ScrollsByRegion();
    for (int i = 0; i < view.scrollCount; ++i) {
        const RowScroll& s = view.scrolls[i];
        if (!Replayable(s)) {
            compareAll = true;
            continue;
        }
        const int first = s.top - firstRow_, last = s.bottom - firstRow_;
        const int topRow = top_ + first, bottomRow = top_ + last;
        bool filled = false;
        const Look look = ScrollLook(view, s, filled);
        if (filled) Become(look, out);
        else Plain(out);
        if (region) {
            // The region stays for the next step, which is most often the same.
            if (topRow != regionTop_ || bottomRow != regionBottom_) {
                Cached(kScrollRegionKey | topRow << 10 | bottomRow, topRow * 7 + bottomRow * 13, caps_.scrollRegion,
                       topRow, bottomRow, out);
                regionTop_ = topRow;
                regionBottom_ = bottomRow;
                cursorRow_ = -1;  // setting it moves the cursor home
            }
            MoveTo(s.up ? bottomRow : topRow, 0, out);
            out.Add(s.up ? caps_.scrollUp : caps_.scrollDown);
        } else {
            MoveTo(s.up ? topRow : bottomRow, 0, out);
            out.Add(caps_.deleteLine);
            cursorRow_ = -1;
            MoveTo(s.up ? bottomRow : topRow, 0, out);
            out.Add(caps_.insertLine);
            cursorRow_ = -1;
        }
        // The rows' indices and unknown bits move as the rows did; the row
        // that left takes the vacated place.
        const int vacated = s.up ? last : first;
        const uint32_t region = ((2u << last) - 1) & ~((1u << first) - 1);
        const uint8_t gone = rowOf_[s.up ? first : last];
        uint32_t moved;
        if (s.up) {
            std::memmove(&rowOf_[first], &rowOf_[first + 1], static_cast<size_t>(last - first));
            moved = (unknown_ & region) >> 1;
        } else {
            std::memmove(&rowOf_[first + 1], &rowOf_[first], static_cast<size_t>(last - first));
            moved = (unknown_ & region) << 1;
        }
        rowOf_[vacated] = gone;
        unknown_ = (unknown_ & ~region) | (moved & region);
        if (filled) FillBlanks(shown_[gone], s.attribute);
        else unknown_ |= 1u << vacated;
    }
}

// The rows of look that no scroll moves go out before the scrolls when the
// colours in force are theirs rather than the scroll's: the status row's
// line number after a line step then costs no change of colours.
void FrameWriter::DrawRowsBeforeScrolls(const PageView& view, uint32_t look, FrameBytes& out) {
    if (view.scrollCount == 0) return;
    bool filled = false;
    if (!Replayable(view.scrolls[0]) || ScrollLook(view, view.scrolls[0], filled) == current_) return;
    uint32_t moved = 0;
    for (int i = 0; i < view.scrollCount; ++i) {
        const RowScroll& s = view.scrolls[i];
        const int first = s.top > firstRow_ ? s.top - firstRow_ : 0, last = s.bottom - firstRow_;
        if (last >= 0) moved |= ((2u << last) - 1) & ~((1u << first) - 1);
    }
    for (look &= ~moved; look; look &= look - 1) DrawRow(view, __builtin_ctz(look), out);
}

void FrameWriter::Compose(const PageView& view, FrameBytes& out) {
    if (bell_) {
        out.Add(caps_.ringBell);
        bell_ = false;
    }
    if (!learned_) {
        learned_ = true;
        if (depth_ == ColourDepth::Eight) BuildLooks(MostCommonAttribute(view.cells));
    }
    if (view.blink != blinkShown_) {
        blinkShown_ = view.blink;
        cleared_ = false;
    }
    bool compareAll = view.scrollsLost;
    // The rows to look at: those written, or all, and those not known.
    const uint32_t placed = (1u << shownRows_) - 1;
    uint32_t look = view.rowsWritten >> (firstRow_ - 1);
    if (titleOnStatus_ && TitleHidden() && (view.rowsWritten & 1)) look |= 1u << (shownRows_ - 1);
    if (!cleared_) {
        Plain(out);
        out.Add(caps_.clearScreen);
        cleared_ = true;
        unknown_ = ~0u;
        cursorShown_ = -1;
        cursorRow_ = -1;
    } else if (!view.scrollsLost) {
        DrawRowsBeforeScrolls(view, look & placed, out);
        ReplayScrolls(view, out, compareAll);
    }
    look = ((compareAll ? placed : look) | unknown_) & placed;
    while (look) {
        const int i = __builtin_ctz(look);
        look &= look - 1;
        DrawRow(view, i, out);
    }
    if (lineDrawing_) {
        out.Add(caps_.lineDrawingOff);
        lineDrawing_ = false;
    }

    // The cursor shows in fields only; anything drawn moved it.
    const int cursorIndex = view.cursorRow - firstRow_;
    const bool visible = view.cursorVisible && cursorIndex >= 0 && cursorIndex < shownRows_;
    if (visible) {
        MoveTo(top_ + cursorIndex, left_ + view.cursorColumn - 1, out);
        if (cursorShown_ != 1) out.Add(caps_.cursorShown);
        cursorShown_ = 1;
    } else {
        if (cursorShown_ != 0) out.Add(caps_.cursorHidden);
        cursorShown_ = 0;
    }
}

void FrameWriter::ComposeSizeMessage(FrameBytes& out) {
    char text[120];
    std::snprintf(text, sizeof text, "The reader needs a terminal of %dx%d; this one is %dx%d. Esc quits.", kColumns,
                  kFewestRows, columns_, rows_);
    if (static_cast<int>(std::strlen(text)) > columns_)
        std::snprintf(text, sizeof text, "Needs %dx%d, is %dx%d; Esc quits", kColumns, kFewestRows, columns_, rows_);
    const int length = static_cast<int>(std::strlen(text));
    Plain(out);
    out.Add(caps_.clearScreen);
    out.Add(terminfo::Format(caps_.moveTo, rows_ / 2, length < columns_ ? (columns_ - length) / 2 : 0));
    out.Add(text, static_cast<size_t>(length < columns_ ? length : columns_ > 0 ? columns_ : 0));
    if (cursorShown_ != 0) out.Add(caps_.cursorHidden);
    cursorShown_ = 0;
    cursorRow_ = -1;
    cleared_ = false;  // the page comes back in full
}

}  // namespace term
