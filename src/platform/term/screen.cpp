// Presents the text page through curses: cells as glyphs and colours,
// region scrolls, cursor, bell and the terminal-size message; and the text
// left on the page.
#include "platform/term/screen.h"

#include <langinfo.h>
#include <wchar.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/cp437.h"

namespace term {
namespace {

constexpr uint32_t kNothing = 0x10000;  // no cell: what stdscr holds there is unknown

attr_t CursesVideo(uint8_t video) {
    attr_t attrs = A_NORMAL;
    if (video & kBold) attrs |= A_BOLD;
    if (video & kBlink) attrs |= A_BLINK;
    if (video & kReverse) attrs |= A_REVERSE;
    if (video & kUnderline) attrs |= A_UNDERLINE;
    return attrs;
}

}  // namespace

bool Presenter::UnicodeLocale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void Presenter::Start(bool monochrome) {
    monochrome_ = monochrome;
    unicode_ = UnicodeLocale();
    depth_ = ColourDepth::None;
    if (!monochrome && has_colors() && start_color() == OK) {
        use_default_colors();  // pair 0 is the terminal's own: resetting to it after an update costs least
        if (COLORS >= 16) depth_ = ColourDepth::Sixteen;
        else if (COLORS >= 8) depth_ = ColourDepth::Eight;
    }
    repaint_ = true;
}

int Presenter::PairOf(int fg, int bg) {
    if (fg < 0 || bg < 0) return 0;
    short& pair = pairs_[fg][bg];
    if (pair == 0) {
        if (nextPair_ >= COLOR_PAIRS || nextPair_ > 256) return 0;  // out of pairs: the terminal's own colours
        if (init_extended_pair(nextPair_, fg, bg) != OK) return 0;
        pair = static_cast<short>(nextPair_++);
    }
    return pair;
}

void Presenter::BuildCell(uint16_t cell, bool blink, cchar_t& out) {
    uint8_t byte = static_cast<uint8_t>(cell & 0xFF);
    CellLook look = LookOf(static_cast<uint8_t>(cell >> 8), depth_, monochrome_, blink);
    attr_t attrs = CursesVideo(look.video);
    wchar_t text[2] = {L' ', 0};
    if (look.video & kInvisible) {
        // shown as a blank
    } else if (unicode_ && wcwidth(static_cast<wchar_t>(cp437::kGlyph[byte])) == 1) {
        text[0] = static_cast<wchar_t>(cp437::kGlyph[byte]);
    } else if (kAsciiGlyph[byte].acs) {
        text[0] = static_cast<wchar_t>(kAsciiGlyph[byte].acs);
        attrs |= A_ALTCHARSET;
    } else {
        text[0] = static_cast<wchar_t>(kAsciiGlyph[byte].ascii);
    }
    int pair = PairOf(look.fg, look.bg);
    setcchar(&out, text, attrs, 0, &pair);
}

void Presenter::ShowSizeMessage() {
    werase(stdscr);
    char text[120];
    std::snprintf(text, sizeof text, "The reader needs a terminal of %dx%d; this one is %dx%d.", kColumns, kRows,
                  COLS, LINES);
    if (static_cast<int>(std::strlen(text)) > COLS)
        std::snprintf(text, sizeof text, "Needs %dx%d, is %dx%d", kColumns, kRows, COLS, LINES);
    int length = static_cast<int>(std::strlen(text));
    int column = length < COLS ? (COLS - length) / 2 : 0;
    mvwaddnstr(stdscr, LINES / 2, column, text, COLS);
    leaveok(stdscr, TRUE);
    if (cursorShown_ != 0) curs_set(0);
    cursorShown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

// Scrolls stdscr's rows as the page's were, so the refresh sees moved lines.
void Presenter::ApplyScrolls(const hosted::TextDisplay& display) {
    for (int i = 0; i < display.ScrollCount(); ++i) {
        const hosted::Scroll& op = display.ScrollAt(i);
        int top = op.top - 1, bottom = op.bottom - 1;
        wsetscrreg(stdscr, top, bottom);
        scrollok(stdscr, TRUE);
        wscrl(stdscr, op.up ? 1 : -1);
        scrollok(stdscr, FALSE);
        wsetscrreg(stdscr, 0, LINES - 1);
        if (op.up) {
            std::memmove(shown_[top], shown_[top + 1], sizeof shown_[0] * static_cast<size_t>(bottom - top));
            for (uint32_t& c : shown_[bottom]) c = kNothing;
        } else {
            std::memmove(shown_[top + 1], shown_[top], sizeof shown_[0] * static_cast<size_t>(bottom - top));
            for (uint32_t& c : shown_[top]) c = kNothing;
        }
    }
}

void Presenter::Present(hosted::TextDisplay& display) {
    if (bell_) {
        beep();
        bell_ = false;
    }
    if (!FitsTerminal()) {
        if (!sizeMessage_ || repaint_) ShowSizeMessage();
        sizeMessage_ = true;
        repaint_ = false;
        return;
    }
    if (sizeMessage_) {
        sizeMessage_ = false;
        repaint_ = true;
    }
    const hosted::Screen& screen = display.screen;
    const bool blink = screen.blink != 0;
    if (blink != blinkShown_) repaint_ = true;
    bool visible = display.CursorVisible();
    bool cursorMoves = visible && (getcury(stdscr) != screen.cursorRow - 1 || getcurx(stdscr) != screen.cursorColumn - 1);
    if (!display.Changed() && !repaint_ && (visible ? 1 : 0) == cursorShown_ && !cursorMoves) return;

    if (repaint_) {
        werase(stdscr);
        for (auto& row : shown_)
            for (uint32_t& c : row) c = kNothing;
        blinkShown_ = blink;
        repaint_ = false;
    } else if (!display.ScrollsLost()) {
        ApplyScrolls(display);
    }
    cchar_t row[kColumns];
    for (int r = 0; r < kRows; ++r) {
        bool differs = false;
        for (int c = 0; c < kColumns && !differs; ++c) differs = shown_[r][c] != display.Cell(c + 1, r + 1);
        if (!differs) continue;
        for (int c = 0; c < kColumns; ++c) {
            uint16_t cell = display.Cell(c + 1, r + 1);
            BuildCell(cell, blink, row[c]);
            shown_[r][c] = cell;
        }
        mvwadd_wchnstr(stdscr, r, 0, row, kColumns);
    }
    display.TakeChanges();

    int want = visible ? 1 : 0;
    if (want != cursorShown_) {
        curs_set(want);
        cursorShown_ = want;
    }
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible) wmove(stdscr, screen.cursorRow - 1, screen.cursorColumn - 1);
    wnoutrefresh(stdscr);
    doupdate();
}

std::string LeftoverText(const hosted::TextDisplay& display, bool unicode) {
    std::string texts[kRows];
    int last = -1;
    for (int row = 1; row <= kRows; ++row) {
        std::string& line = texts[row - 1];
        size_t kept = 0;
        for (int column = 1; column <= kColumns; ++column) {
            uint8_t byte = static_cast<uint8_t>(display.Cell(column, row) & 0xFF);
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
