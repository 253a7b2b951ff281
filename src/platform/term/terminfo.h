// What the terminal database says of the terminal: read once at start-up and
// kept, every capability the port sends; apart from the rest of the port
// because the database's header claims names the port uses.
#pragma once

#include <string>

namespace terminfo {

// String capabilities without their padding ($<5>), empty where the terminal
// has none; the parameterised ones (cup, csr, setaf, setab) as templates for
// Format.
struct Capabilities {
    int colours = -1;  // negative: none
    bool autoMargins = false;      // am: the last column wraps
    bool eatsNewline = false;      // xenl: ... but not at once, so the corner cell is safe
    bool xtermTitles = false;      // XT: OSC titles and the title stack
    bool erasesInColour = false;   // bce: a scrolled-in row takes the background colour in force
    std::string clearScreen;       // clear
    std::string moveTo;            // cup
    std::string carriageReturn;    // cr
    std::string scrollRegion;      // csr
    std::string scrollUp;          // ind, at the region's bottom
    std::string scrollDown;        // ri, at the region's top
    std::string insertLine;        // il1
    std::string deleteLine;        // dl1
    std::string plain;             // sgr0
    std::string bold, blink, reverse, underline;
    std::string foreground;        // setaf
    std::string background;        // setab
    std::string lineDrawingOn;     // smacs
    std::string lineDrawingOff;    // rmacs
    std::string lineDrawingEnable; // enacs
    std::string lineDrawingMap;    // acsc: pairs of a VT100 letter and the terminal's own
    std::string cursorHidden;      // civis
    std::string cursorShown;       // cnorm
    std::string ringBell;          // bel
    std::string enterScreen;       // smcup: the alternate screen
    std::string leaveScreen;       // rmcup
    std::string titleStart;        // tsl
    std::string titleEnd;          // fsl
};

// False when the database does not know the terminal that name (or, when
// null, TERM) names. The database stays loaded for Format and Key.
bool Describe(int fd, Capabilities& capabilities, const char* name = nullptr);

// A string capability as the loaded database has it, padding and all (the
// keys: kcuu1, kf1 ...); empty when the terminal has none.
std::string Key(const char* capability);

// A parameterised capability with its parameters, without padding; empty
// when the template is.
std::string Format(const std::string& capability, int p1, int p2 = 0);

}  // namespace terminfo
