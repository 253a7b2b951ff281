// Presents the text page on the terminal: frames written in one write, the
// window title, the title's two seconds on the status row at 24 rows, the
// size message; and the text left on the page.
#include "platform/term/screen.h"

#include <langinfo.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/cp437.h"

namespace term {
namespace {

// How long the title stands on the status row of a terminal too low for it.
constexpr long kTitleShownMs = 2000;

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A page row's characters as the terminal's, blanks at its ends trimmed.
std::string RowText(const hosted::TextDisplay& display, int row, bool unicode) {
    std::string text;
    size_t kept = 0;
    for (int column = 1; column <= kColumns; ++column) {
        const uint8_t byte = static_cast<uint8_t>(display.Cell(column, row) & 0xFF);
        if (text.empty() && (byte == ' ' || byte == 0 || byte == 255)) continue;
        if (unicode) text += cp437::Utf8(byte);
        else text += kAsciiGlyph[byte].ascii;
        if (byte != ' ' && byte != 0 && byte != 255) kept = text.size();
    }
    text.resize(kept);
    return text;
}

}  // namespace

// Reads the current locale, so setlocale must have run first, as main does.
bool Presenter::UnicodeLocale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string WindowTitle(const terminfo::Capabilities& caps, const std::string& text) {
    if (!caps.titleStart.empty()) return caps.titleStart + text + caps.titleEnd;
    if (caps.xtermTitles) return "\033]2;" + text + "\007";
    return std::string();
}

void Presenter::Start(const terminfo::Capabilities& capabilities, bool monochrome, int rows, int columns) {
    caps_ = capabilities;
    unicode_ = UnicodeLocale();
    frame_.Resize(rows, columns);
    frame_.Start(caps_, monochrome, unicode_);
}

void Presenter::KeyArrived() {
    titleWaiting_ = false;
    titleUntilMs_ = -1;
    frame_.ShowTitleOnStatusRow(false);
}

int Presenter::MsUntilChange() const {
    if (titleUntilMs_ < 0) return -1;
    const long left = titleUntilMs_ - NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The page's title row, where it is not on the screen: in the window's
// title, and for its first two seconds on the status row.
void Presenter::SetWindowTitle(const hosted::TextDisplay& display) {
    if (!titleSet_) {
        out_.Add(WindowTitle(caps_, RowText(display, 1, true)));
        titleSet_ = true;
    }
    if (titleWaiting_) {
        titleWaiting_ = false;
        titleUntilMs_ = NowMs() + kTitleShownMs;
        frame_.ShowTitleOnStatusRow(true);
    }
    if (titleUntilMs_ >= 0 && NowMs() >= titleUntilMs_) KeyArrived();
}

void Presenter::Present(hosted::TextDisplay& display) {
    out_.Clear();
    if (!frame_.Fits()) {
        if (bell_) out_.Add(caps_.ringBell);
        bell_ = false;
        if (!sizeMessage_) frame_.ComposeSizeMessage(out_);
        sizeMessage_ = true;
        Send();
        return;
    }
    sizeMessage_ = false;
    bell_ = false;
    if (frame_.TitleHidden()) SetWindowTitle(display);
    RowScroll scrolls[hosted::TextDisplay::kMaxScrolls];
    const int count = display.ScrollCount();
    for (int i = 0; i < count; ++i) {
        const hosted::Scroll& s = display.ScrollAt(i);
        scrolls[i] = RowScroll{s.top, s.bottom, s.up, s.attribute};
    }
    PageView view;
    view.cells = display.screen.cells;
    view.blink = display.screen.blink != 0;
    view.cursorVisible = display.CursorVisible();
    view.cursorColumn = display.screen.cursorColumn;
    view.cursorRow = display.screen.cursorRow;
    view.rowsWritten = display.RowsWritten();
    view.scrolls = scrolls;
    view.scrollCount = count;
    view.scrollsLost = display.ScrollsLost();
    frame_.Compose(view, out_);
    display.TakeChanges();
    Send();
}

// One write per frame; a terminal that takes its time is waited for.
void Presenter::Send() {
    size_t sent = 0;
    while (sent < out_.Size()) {
        ssize_t n = write(STDOUT_FILENO, out_.Data() + sent, out_.Size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return;  // the terminal went away: the wait for input will tell
        }
    }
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
