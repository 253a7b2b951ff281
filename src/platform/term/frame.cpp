// Frames for the terminal: row and cell differences against what it shows,
// scrolls through its scroll region (or line insert and delete), and colours
// and glyphs from tables made once at start-up.
#include "platform/term/frame.h"

#include <wchar.h>

#include <cstdio>
#include <cstring>

#include "host/cp437.h"

namespace term {
namespace {

constexpr int kScrollRegionKey = 1 << 20;  // cache keys past every cursor place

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
    if (depth_ != ColourDepth::None) {
        const int colours = depth_ == ColourDepth::Sixteen ? 16 : 8;
        for (int c = 0; c < colours; ++c) {
            foreground_[c] = terminfo::Format(caps_.foreground, c);
            background_[c] = terminfo::Format(caps_.background, c);
        }
    }
    learned_ = false;
    BuildLooks(-1);
    BuildGlyphs();
    for (CachedMove& m : moves_) m.key = -1;
    Resize(rows_, columns_);
}

void FrameWriter::BuildLooks(int textAttribute) {
    for (int blink = 0; blink < 2; ++blink) {
        for (int a = 0; a < 256; ++a) {
            CellLook l = LookOf(static_cast<uint8_t>(a), depth_, monochrome_, blink != 0, textAttribute);
            looks_[blink][a] = Look{static_cast<int8_t>(l.fg), static_cast<int8_t>(l.bg), l.video, 1};
        }
    }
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
    scrollRegionAll_ = terminfo::Format(caps_.scrollRegion, 0, rows_ - 1);
    for (CachedMove& m : moves_) m.key = -1;
    cleared_ = false;
}

int FrameWriter::SourceRow(int index) const {
    if (index == shownRows_ - 1 && TitleOnStatusRow()) return 1;
    return firstRow_ + index;
}

void FrameWriter::MoveTo(int row, int column, std::string& out) {
    const int key = row << 10 | column;
    CachedMove& m = moves_[(row * 31 + column) & (kCachedMoves - 1)];
    if (m.key != key) {
        const std::string bytes = terminfo::Format(caps_.moveTo, row, column);
        if (bytes.size() > sizeof m.bytes) {
            out += bytes;
            return;
        }
        m.key = key;
        m.length = static_cast<uint8_t>(bytes.size());
        std::memcpy(m.bytes, bytes.data(), m.length);
    }
    out.append(m.bytes, m.length);
}

// The terminal's own colours and no video attributes, line drawing off.
void FrameWriter::Plain(std::string& out) {
    if (lineDrawing_) out += caps_.lineDrawingOff;
    lineDrawing_ = false;
    out += caps_.plain;
    current_ = Look{-1, -1, 0, 1};
}

// From the current look to look: what must go is undone by starting plain.
void FrameWriter::Become(const Look& look, std::string& out) {
    const bool undo = !current_.known || (current_.video & ~look.video) != 0 || (look.fg < 0 && current_.fg >= 0) ||
                      (look.bg < 0 && current_.bg >= 0);
    if (undo) Plain(out);
    const uint8_t added = static_cast<uint8_t>(look.video & ~current_.video);
    if (added & kBold) out += caps_.bold;
    if (added & kBlink) out += caps_.blink;
    if (added & kReverse) out += caps_.reverse;
    if (added & kUnderline) out += caps_.underline;
    if (look.fg >= 0 && look.fg != current_.fg) out += foreground_[look.fg];
    if (look.bg >= 0 && look.bg != current_.bg) out += background_[look.bg];
    current_ = look;
}

void FrameWriter::DrawCells(const uint8_t* row, int terminalRow, int first, int last, bool blink, std::string& out) {
    // Writing the bottom right cell of a terminal that wraps at once would
    // scroll it: that cell is left as it is.
    if (caps_.autoMargins && !caps_.eatsNewline && terminalRow == rows_ - 1 && left_ + last == columns_ - 1)
        --last;
    const Look* looks = looks_[blink ? 1 : 0];
    for (int c = first; c <= last; ++c) {
        const uint8_t ch = row[c * 2];
        const Look& look = looks[row[c * 2 + 1]];
        if (look != current_) Become(look, out);
        const Glyph& g = (look.video & kInvisible) ? glyphs_[' '] : glyphs_[ch];
        if (g.lineDrawing != lineDrawing_) {
            out += g.lineDrawing ? caps_.lineDrawingOn : caps_.lineDrawingOff;
            lineDrawing_ = g.lineDrawing;
        }
        out.append(g.bytes, g.length);
    }
}

// The page's scrolls, each as the terminal's own scroll of the same rows;
// what the terminal cannot scroll is drawn again by the row comparison.
void FrameWriter::ReplayScrolls(const PageView& view, std::string& out) {
    const bool region = !caps_.scrollRegion.empty() && !caps_.scrollUp.empty() && !caps_.scrollDown.empty();
    const bool lines = !caps_.insertLine.empty() && !caps_.deleteLine.empty();
    if (!region && !lines) return;
    for (int i = 0; i < view.scrollCount; ++i) {
        const RowScroll& s = view.scrolls[i];
        // Only rows that are on the screen as themselves.
        if (s.top < firstRow_ || (s.bottom == kRows && TitleOnStatusRow())) continue;
        const int first = s.top - firstRow_, last = s.bottom - firstRow_;
        const int topRow = top_ + first, bottomRow = top_ + last;
        Plain(out);  // the row the scroll brings in is blank in the terminal's own colours
        if (region) {
            const int key = kScrollRegionKey | topRow << 10 | bottomRow;
            CachedMove& m = moves_[(topRow * 7 + bottomRow * 13) & (kCachedMoves - 1)];
            if (m.key != key) {
                const std::string bytes = terminfo::Format(caps_.scrollRegion, topRow, bottomRow);
                m.key = bytes.size() <= sizeof m.bytes ? key : -1;
                m.length = static_cast<uint8_t>(bytes.size() <= sizeof m.bytes ? bytes.size() : 0);
                std::memcpy(m.bytes, bytes.data(), m.length);
                if (m.key < 0) out += bytes;
            }
            out.append(m.bytes, m.length);
            MoveTo(s.up ? bottomRow : topRow, 0, out);
            out += s.up ? caps_.scrollUp : caps_.scrollDown;
            out += scrollRegionAll_;
        } else {
            MoveTo(s.up ? topRow : bottomRow, 0, out);
            out += caps_.deleteLine;
            MoveTo(s.up ? bottomRow : topRow, 0, out);
            out += caps_.insertLine;
        }
        cursorRowShown_ = -1;
        const size_t moved = sizeof shown_[0] * static_cast<size_t>(last - first);
        if (s.up) {
            std::memmove(shown_[first], shown_[first + 1], moved);
            std::memmove(&known_[first], &known_[first + 1], static_cast<size_t>(last - first));
            known_[last] = false;
        } else {
            std::memmove(shown_[first + 1], shown_[first], moved);
            std::memmove(&known_[first + 1], &known_[first], static_cast<size_t>(last - first));
            known_[first] = false;
        }
    }
}

void FrameWriter::Compose(const PageView& view, std::string& out) {
    const size_t start = out.size();
    if (bell_) {
        out += caps_.ringBell;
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
    if (!cleared_) {
        Plain(out);
        out += caps_.clearScreen;
        cleared_ = true;
        for (bool& k : known_) k = false;
        cursorShown_ = -1;
        cursorRowShown_ = -1;
    } else if (!view.scrollsLost) {
        ReplayScrolls(view, out);
    }
    for (int i = 0; i < shownRows_; ++i) {
        const uint8_t* row = view.cells + (SourceRow(i) - 1) * kRowBytes;
        if (known_[i] && std::memcmp(shown_[i], row, kRowBytes) == 0) continue;
        int first = 0, last = kColumns - 1;
        if (known_[i]) {  // only the cells between the first and the last that differ
            const uint8_t* was = reinterpret_cast<const uint8_t*>(shown_[i]);
            while (was[first * 2] == row[first * 2] && was[first * 2 + 1] == row[first * 2 + 1]) ++first;
            while (was[last * 2] == row[last * 2] && was[last * 2 + 1] == row[last * 2 + 1]) --last;
        }
        MoveTo(top_ + i, left_ + first, out);
        DrawCells(row, top_ + i, first, last, view.blink, out);
        std::memcpy(shown_[i], row, kRowBytes);
        known_[i] = true;
    }
    if (lineDrawing_) {
        out += caps_.lineDrawingOff;
        lineDrawing_ = false;
    }

    // The cursor shows in fields only; anything drawn moved it.
    const int cursorIndex = view.cursorRow - firstRow_;
    const bool visible = view.cursorVisible && cursorIndex >= 0 && cursorIndex < shownRows_;
    if (visible) {
        const int row = top_ + cursorIndex, column = left_ + view.cursorColumn - 1;
        if (out.size() != start || row != cursorRowShown_ || column != cursorColumnShown_) MoveTo(row, column, out);
        cursorRowShown_ = row;
        cursorColumnShown_ = column;
        if (cursorShown_ != 1) out += caps_.cursorShown;
        cursorShown_ = 1;
    } else {
        if (out.size() != start) cursorRowShown_ = -1;
        if (cursorShown_ != 0) out += caps_.cursorHidden;
        cursorShown_ = 0;
    }
}

void FrameWriter::ComposeSizeMessage(std::string& out) {
    char text[120];
    std::snprintf(text, sizeof text, "The reader needs a terminal of %dx%d; this one is %dx%d. Esc quits.", kColumns,
                  kFewestRows, columns_, rows_);
    if (static_cast<int>(std::strlen(text)) > columns_)
        std::snprintf(text, sizeof text, "Needs %dx%d, is %dx%d; Esc quits", kColumns, kFewestRows, columns_, rows_);
    const int length = static_cast<int>(std::strlen(text));
    Plain(out);
    out += caps_.clearScreen;
    out += terminfo::Format(caps_.moveTo, rows_ / 2, length < columns_ ? (columns_ - length) / 2 : 0);
    out.append(text, static_cast<size_t>(length < columns_ ? length : columns_ > 0 ? columns_ : 0));
    if (cursorShown_ != 0) out += caps_.cursorHidden;
    cursorShown_ = 0;
    cleared_ = false;  // the page comes back in full
}

}  // namespace term
