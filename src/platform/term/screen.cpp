// Presents the text page through curses: cells as glyphs and colours,
// region scrolls, cursor, bell and the terminal-size message.
#include "platform/term/screen.h"

#include <langinfo.h>
#include <wchar.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host/cp437.h"

namespace term {
namespace {

// Lies above every 16-bit cell value, so comparing it with a page cell always differs and forces
// the row to be written.
constexpr uint32_t kNothing = 0x10000;  // no cell: what stdscr holds there is unknown

// kInvisible has no curses bit here because BuildCell writes a blank for it instead.
attr_t CursesVideo(uint8_t video) {
    attr_t attrs = A_NORMAL;
    if (video & kBold) attrs |= A_BOLD;
    if (video & kBlink) attrs |= A_BLINK;
    if (video & kReverse) attrs |= A_REVERSE;
    if (video & kUnderline) attrs |= A_UNDERLINE;
    return attrs;
}

}  // namespace

// Reads the current locale, so setlocale must have run first, as main does.
bool Presenter::UnicodeLocale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void Presenter::Start(bool monochrome) {
    monochrome_ = monochrome;
    unicode_ = UnicodeLocale();
    depth_ = ColourDepth::None;
    // COLORS is only meaningful after start_color succeeds. Until then depth_ stays None, which
    // makes LookOf express the cell by video attributes alone.
    if (!monochrome && has_colors() && start_color() == OK) {
        use_default_colors();  // pair 0 is the terminal's own: resetting to it after an update costs least
        if (COLORS >= 16) depth_ = ColourDepth::Sixteen;
        else if (COLORS >= 8) depth_ = ColourDepth::Eight;
    }
    repaint_ = true;
}

// Pairs are made on first use and kept in pairs_, where 0 means not made yet. Sixteen by sixteen
// colours need at most 256 pairs. A failure returns pair 0 without storing it, so the next cell
// with those colours tries again.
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

// Example: cell 0x1F41 is byte 0x41 with attribute 0x1F; at sixteen colours this gives 'A' in
// terminal colour 15 on colour 4, PC blue being 1.
void Presenter::BuildCell(uint16_t cell, bool blink, cchar_t& out) {
    uint8_t byte = static_cast<uint8_t>(cell & 0xFF);
    CellLook look = LookOf(static_cast<uint8_t>(cell >> 8), depth_, monochrome_, blink);
    attr_t attrs = CursesVideo(look.video);
    wchar_t text[2] = {L' ', 0};
    // A glyph that does not take exactly one column would shift the rest of the row, so it falls
    // back to the line-drawing letter, then to ASCII.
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
    // The pair is passed as an int through the last argument, matching init_extended_pair; the
    // short argument before it is then not used.
    setcchar(&out, text, attrs, 0, &pair);
}

void Presenter::ShowSizeMessage() {
    werase(stdscr);
    char text[120];
    std::snprintf(text, sizeof text, "The reader needs a terminal of %dx%d; this one is %dx%d.", kColumns, kRows,
                  COLS, LINES);
    // Too wide for one line: a shorter text is tried, and the write below cuts at COLS whatever
    // remains.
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
void Presenter::ApplyScrolls(const TextPage& page) {
    // Oldest first, since each scroll acts on the rows as the one before left them.
    for (int i = 0; i < page.scrollCount; ++i) {
        const ScrollOp& op = page.scrolls[i];
        int top = op.top - 1, bottom = op.bottom - 1;
        wsetscrreg(stdscr, top, bottom);
        scrollok(stdscr, TRUE);
        wscrl(stdscr, op.up ? 1 : -1);
        scrollok(stdscr, FALSE);
        wsetscrreg(stdscr, 0, LINES - 1);
        // shown_ must move along with stdscr, or the comparison in Present would judge the wrong
        // rows. For rows 2..24 up, top is 1 and bottom 23: 22 rows move, and row 23 becomes
        // unknown, because curses blanked it without the page's attribute.
        if (op.up) {
            std::memmove(shown_[top], shown_[top + 1], sizeof shown_[0] * static_cast<size_t>(bottom - top));
            for (uint32_t& c : shown_[bottom]) c = kNothing;
        } else {
            std::memmove(shown_[top + 1], shown_[top], sizeof shown_[0] * static_cast<size_t>(bottom - top));
            for (uint32_t& c : shown_[top]) c = kNothing;
        }
    }
}

void Presenter::Present(TextPage& page, const VideoState& video) {
    if (bell_) {
        beep();
        bell_ = false;
    }
    if (!FitsTerminal()) {
        // Drawn once, then again only when a repaint is asked for; page changes stay pending
        // meanwhile.
        if (!sizeMessage_ || repaint_) ShowSizeMessage();
        sizeMessage_ = true;
        repaint_ = false;
        return;
    }
    if (sizeMessage_) {
        sizeMessage_ = false;
        // The message overwrote stdscr, so shown_ no longer describes it.
        repaint_ = true;
    }
    // Blinking changes the meaning of attribute bit 7 while the cells stay equal, so comparing
    // them would miss it.
    if (video.blink != blinkShown_) repaint_ = true;
    bool visible = CursorShapeVisible(video);
    bool cursorMoves = visible && (getcury(stdscr) != page.CursorRow() - 1 || getcurx(stdscr) != page.CursorColumn() - 1);
    // PollKey comes here on repeated key tests, so an unchanged page and cursor must cost little.
    if (!page.changed && !repaint_ && (visible ? 1 : 0) == cursorShown_ && !cursorMoves) return;

    // A repaint skips the recorded scrolls: stdscr is erased and every row is rewritten anyway.
    if (repaint_) {
        werase(stdscr);
        for (auto& row : shown_)
            for (uint32_t& c : row) c = kNothing;
        blinkShown_ = video.blink;
        repaint_ = false;
    } else if (!page.scrollsLost) {
        ApplyScrolls(page);
    }
    cchar_t row[kColumns];
    for (int r = 0; r < kRows; ++r) {
        bool differs = false;
        // One differing cell rebuilds its whole row; curses still works out which characters to
        // send.
        for (int c = 0; c < kColumns && !differs; ++c) differs = shown_[r][c] != page.Cell(c + 1, r + 1);
        if (!differs) continue;
        for (int c = 0; c < kColumns; ++c) {
            uint16_t cell = page.Cell(c + 1, r + 1);
            BuildCell(cell, video.blink, row[c]);
            shown_[r][c] = cell;
        }
        mvwadd_wchnstr(stdscr, r, 0, row, kColumns);
    }
    // Also empties the scroll list; replaying it at the next call would shift rows already in
    // place.
    page.TakeChanges();

    int want = visible ? 1 : 0;
    if (want != cursorShown_) {
        curs_set(want);
        cursorShown_ = want;
    }
    leaveok(stdscr, visible ? FALSE : TRUE);
    // Must follow the size and row writes, as the last position set on stdscr is where the refresh
    // leaves the cursor.
    if (visible) wmove(stdscr, page.CursorRow() - 1, page.CursorColumn() - 1);
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace term
