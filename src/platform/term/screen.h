// The curses side of the page: shows what changed in one refresh whenever the
// program waits, scrolls the terminal where the console scrolled, stands in
// for the page with a size message while the terminal is too small, and gives
// the text left on the page at the end.
#pragma once

#include <curses.h>

#include <cstdint>
#include <string>

#include "platform/hosted/display.h"
#include "platform/term/look.h"

namespace term {

constexpr int kColumns = kPageColumns;
constexpr int kRows = kPageRows;

class Presenter {
public:
    // Starts on the current curses screen; colours unless monochrome.
    void Start(bool monochrome);
    // Brings the terminal up to the display's page, blink and cursor, and
    // takes its changes.
    void Present(hosted::TextDisplay& display);
    // A terminal may move its rows when it is resized (two resizes can even
    // cancel out in size before curses hears of them): all is drawn again.
    void Resized() {
        repaint_ = true;
        clearok(curscr, TRUE);
    }
    // What the terminal shows is unknown (after a suspension): all is drawn again.
    void Forget() {
        repaint_ = true;
        cursorShown_ = -1;
        clearok(curscr, TRUE);
    }
    void RingBell() { bell_ = true; }
    bool BellWaiting() const { return bell_; }  // rung since the last presentation
    bool FitsTerminal() const { return LINES >= kRows && COLS >= kColumns; }
    // Whether the locale's characters are UTF-8; else the ASCII stand-ins show.
    static bool UnicodeLocale();

private:
    void BuildCell(uint16_t cell, bool blink, cchar_t& out);
    int PairOf(int fg, int bg);
    void ShowSizeMessage();
    void ApplyScrolls(const hosted::TextDisplay& display);

    bool monochrome_ = false;
    bool unicode_ = true;
    ColourDepth depth_ = ColourDepth::None;
    bool repaint_ = true;
    bool bell_ = false;
    bool sizeMessage_ = false;
    bool blinkShown_ = true;
    int cursorShown_ = -1;  // curs_set state, -1 unknown
    uint32_t shown_[kRows][kColumns];  // what stdscr holds; kNothing where unknown
    short pairs_[16][16] = {};         // curses pair per terminal colour, 0 until made
    int nextPair_ = 1;
};

// Text left on the page from row 1 to the last row with more than blanks
// (nothing when all are blank), as the terminal's characters, one line per row.
std::string LeftoverText(const hosted::TextDisplay& display, bool unicode);

}  // namespace term
