// The terminal side of the page: shows what changed in one write whenever the
// program waits, puts the title in the window's title where the page's title
// row does not fit, stands in for the page with a size message while the
// terminal is too small, and gives the text left on the page at the end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/hosted/display.h"
#include "platform/term/frame.h"
#include "platform/term/terminfo.h"

namespace term {

class Presenter {
public:
    // Starts on a terminal of that size; monochrome: the MDA's attributes.
    void Start(const terminfo::Capabilities& capabilities, bool monochrome, int rows, int columns);
    // Brings the terminal up to the display's page, blink and cursor, in one
    // write, and takes the display's changes.
    void Present(hosted::TextDisplay& display);
    // A terminal may move its rows when it is resized (two resizes can even
    // cancel out in size before the signal comes): all is drawn again.
    void Resized(int rows, int columns) { frame_.Resize(rows, columns); }
    // What the terminal shows is unknown (after a suspension): all is drawn
    // again, the window title too.
    void Forget() {
        frame_.Forget();
        titleSet_ = false;
    }
    void RingBell() {
        frame_.Ring();
        bell_ = true;
    }
    bool BellWaiting() const { return bell_; }  // rung since the last presentation
    bool FitsTerminal() const { return frame_.Fits(); }
    int Rows() const { return frame_.Rows(); }
    // A key came: the title no longer stands on the status row.
    void KeyArrived();
    // How long a wait may last before the screen must change by itself (the
    // title's time on the status row ends); -1: no limit.
    int MsUntilChange() const;
    // The page cell (column low, row high, 1-based) shown at a terminal cell
    // (1-based); 0 where the page is not shown.
    uint16_t PageCellAt(int column, int row) const { return frame_.PageCellAt(column, row); }
    // Whether the locale's characters are UTF-8; else the ASCII stand-ins show.
    static bool UnicodeLocale();

private:
    void SetWindowTitle(const hosted::TextDisplay& display);
    void Send();

    terminfo::Capabilities caps_;
    FrameWriter frame_;
    FrameBytes out_;  // the frame being made, kept for its room
    bool unicode_ = true;
    bool bell_ = false;
    bool sizeMessage_ = false;
    bool titleSet_ = false;      // the window title holds the page's
    bool titleWaiting_ = true;   // the title has not yet had its time on the status row
    long titleUntilMs_ = -1;     // when that time ends; -1: not showing
};

// The bytes that set the window title to text (UTF-8) where the terminal
// takes one, else nothing.
std::string WindowTitle(const terminfo::Capabilities& capabilities, const std::string& text);

// Text left on the page from row 1 to the last row with more than blanks
// (nothing when all are blank), as the terminal's characters, one line per row.
std::string LeftoverText(const hosted::TextDisplay& display, bool unicode);

}  // namespace term
