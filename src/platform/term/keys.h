// Terminal keys as PC keys: the escape sequences the terminal database may
// lack, curses key codes to scan codes, and Esc-prefixed keys as Alt keys.
#pragma once

#include <curses.h>

#include <cstdint>

namespace term {

// A plain key carries its character; an extended key its scan code.
struct PcKey {
    uint8_t code = 0;
    bool extended = false;
    bool operator==(const PcKey& o) const { return code == o.code && extended == o.extended; }
};

enum class KeyEvent { None, Key, Break, Resize };

// How long a lone Esc waits for the rest of a sequence, in milliseconds.
constexpr int kEscapeDelay = 25;

// Binds, on the current curses screen, the xterm-style sequences of the keys
// the reader knows, so that they decode whatever the terminal database says.
void DefineKeySequences();

// Key input on the current curses screen as the reader reads it: raw, no echo,
// keypad decoding, the short Esc wait and the sequences above.
void SetUpKeyInput();

// The PC key of one curses result (wget_wch's status and value); false for
// keys without one.
bool PcKeyFromCurses(int status, wint_t value, PcKey& key);

// The scan code of Alt with a typed character, 0 when the PC has none.
uint8_t AltScanCode(wint_t character);

// Takes the next key that has arrived on the window's screen without waiting
// for one; Esc followed at once by a character is that Alt key. Ctrl-C is
// the break key.
KeyEvent TakeKey(WINDOW* window, PcKey& key);

}  // namespace term
