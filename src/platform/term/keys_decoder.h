// Terminal input as the terminal's rules shape it: control sequences (CSI,
// SS3), strings (OSC, DCS, SOS, PM, APC) and Esc-prefixed Alt keys, told apart
// so that a sequence no key maps to is dropped whole instead of typed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include <wchar.h>

namespace term {

// A plain key carries its character; an extended key its scan code.
struct PcKey {
    uint8_t code = 0;
    bool extended = false;
    bool operator==(const PcKey& o) const { return code == o.code && extended == o.extended; }
};

// Unknown: a typed character the PC has no key for (the bell answers it).
// Pointer: a mouse report, its button and cell in mouse.
enum class KeyEvent { None, Key, Break, Resize, Suspend, Unknown, Pointer };

// A mouse report as the terminal sends it: the button number (0 left, 1
// middle, 2 right, 64 and 65 the wheel up and down; 4, 8 and 16 added for
// Shift, Alt and Ctrl, 32 for a move), pressed or let go, at a terminal cell
// (1-based). The older reports do not say which button was let go: 3.
struct MouseReport {
    int button = 0;
    bool release = false;
    int column = 0, row = 0;
};

struct DecodedKey {
    KeyEvent event = KeyEvent::None;
    PcKey key;
    MouseReport mouse;
};

// How long a lone Esc (or Esc with an introducer) waits for the rest of a
// sequence, and how long a sequence already under way waits for each further
// character, in milliseconds. A sequence cut off longer than that is dropped.
constexpr int kEscapeDelay = 25;
constexpr int kSequenceDelay = 250;

// What a sequence so far is among the keys a rule knows.
enum class Match { None, Key, Prefix };  // Prefix: a key goes on past it

// A rule for a family of sequences (the xterm-style forms) instead of one
// definition each: the sequence so far, and the key it stands for on Key.
using KeyRule = Match (*)(const std::string& sequence, PcKey& key);

class KeyDecoder {
public:
    // A sequence (starting with Esc) that stands for a key; a later
    // definition of the same sequence replaces the earlier one, and a
    // definition wins over the rule.
    void Define(const std::string& sequence, PcKey key) { known_[sequence] = key; }
    void SetRule(KeyRule rule) { rule_ = rule; }

    // Takes one typed character; what it completes goes to out.
    void Feed(wint_t c, std::deque<DecodedKey>& out);
    // Nothing more came within WaitMs(): a lone Esc is the Esc key, Esc with
    // an introducer that Alt key, and an unfinished sequence is dropped.
    void Expire(std::deque<DecodedKey>& out);
    // How long to wait for more before Expire; 0 when nothing is pending.
    int WaitMs() const;

private:
    enum class State { Ground, Escape, Control, String, MouseBytes };

    void Reset();
    void StartEscape(bool afterString);
    void FeedGround(wint_t c, std::deque<DecodedKey>& out);
    void FeedEscape(wint_t c, std::deque<DecodedKey>& out);
    void FeedControl(wint_t c, std::deque<DecodedKey>& out);
    bool MatchKnown(std::deque<DecodedKey>& out, bool& prefix);

    std::map<std::string, PcKey> known_;
    KeyRule rule_ = nullptr;
    State state_ = State::Ground;
    std::string sequence_;        // the sequence so far, up to kKeptSequence characters
    size_t length_ = 0;           // characters taken since its Esc
    bool intermediates_ = false;  // a control sequence has had its intermediate bytes
    bool malformed_ = false;      // a byte out of place: the sequence is dropped at its end
    bool afterString_ = false;    // this Esc ended a string: a backslash completes ST
    bool pastFinal_ = false;      // a final byte came, but a known key goes on past it
    bool eightBit_ = false;       // began with a C1 introducer: no Alt key, whatever follows
    int mouseBytes_ = 0;          // raw bytes still due after a mouse report's CSI M
    int mouseValues_[3] = {};     // and the ones it has had: button, column, row
};

// The Alt key of a typed character, 0 when the PC has none.
uint8_t AltScanCode(wint_t character);
// A typed character as the byte the PC would give; false when code page 437
// has no such character, or only as one of its control codes (☺ is 1, ♪ 13).
bool PlainFromCharacter(wint_t c, PcKey& key);

}  // namespace term
