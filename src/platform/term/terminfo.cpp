// The terminal database read once through ncurses' tinfo.
#include "platform/term/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace terminfo {
namespace {

// Padding ($<5>, $<2*/>) is for terminals that need time; bytes written
// straight to the terminal must not carry it.
std::string WithoutPadding(const char* text) {
    std::string bytes;
    // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
    // capability; both come out empty.
    if (!text || text == reinterpret_cast<const char*>(-1)) return bytes;
    for (const char* p = text; *p; ++p) {
        // A digit or a point must follow "$<", so "ab$<5>c" gives "abc" while "$<x>" stays as
        // text.
        bool padding = p[0] == '$' && p[1] == '<' && ((p[2] >= '0' && p[2] <= '9') || p[2] == '.');
        // Without a closing ">" the "$" is kept as an ordinary byte; with one, p lands on it and
        // the loop's step passes it.
        const char* close = padding ? std::strchr(p, '>') : nullptr;
        if (close) p = close;
        else bytes += *p;
    }
    return bytes;
}

std::string String(const char* name) { return WithoutPadding(tigetstr(const_cast<char*>(name))); }

// Absent is 0 and a name that is no flag is -1, so only a positive answer counts.
bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

}  // namespace

bool Describe(int fd, Capabilities& c, const char* name) {
    int status = 0;
    if (cur_term) del_curterm(cur_term);  // one description loaded at a time
    // With a status pointer given, setupterm returns an error instead of printing a message and
    // ending the program.
    if (setupterm(name, fd, &status) != OK) return false;
    c.colours = tigetnum(const_cast<char*>("colors"));
    c.autoMargins = Flag("am");
    c.eatsNewline = Flag("xenl");
    c.xtermTitles = Flag("XT");
    c.erasesInColour = Flag("bce");
    c.clearScreen = String("clear");
    c.moveTo = String("cup");
    c.carriageReturn = String("cr");
    c.scrollRegion = String("csr");
    c.scrollUp = String("ind");
    c.scrollDown = String("ri");
    c.insertLine = String("il1");
    c.deleteLine = String("dl1");
    c.plain = String("sgr0");
    c.bold = String("bold");
    c.blink = String("blink");
    c.reverse = String("rev");
    c.underline = String("smul");
    c.foreground = String("setaf");
    c.background = String("setab");
    c.lineDrawingOn = String("smacs");
    c.lineDrawingOff = String("rmacs");
    c.lineDrawingEnable = String("enacs");
    c.lineDrawingMap = String("acsc");
    c.cursorHidden = String("civis");
    c.cursorShown = String("cnorm");
    c.ringBell = String("bel");
    c.enterScreen = String("smcup");
    c.leaveScreen = String("rmcup");
    c.titleStart = String("tsl");
    c.titleEnd = String("fsl");
    return true;
}

// The text is copied, so it outlives the description that a later Describe deletes.
std::string Key(const char* capability) {
    const char* text = tigetstr(const_cast<char*>(capability));
    return text && text != reinterpret_cast<const char*>(-1) ? std::string(text) : std::string();
}

std::string Format(const std::string& capability, int p1, int p2) {
    if (capability.empty()) return capability;
    // Parameters count from 0 where the template holds %i: "\033[%i%p1%d;%p2%dr" with 0 and 24
    // gives "\033[1;25r". A template with one parameter ignores p2.
    return WithoutPadding(tiparm(capability.c_str(), p1, p2));
}

}  // namespace terminfo
