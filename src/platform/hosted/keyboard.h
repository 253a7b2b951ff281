// The PC keyboard as a hosted port gives its keys to the program: each key's
// character and scan code, its scan codes with Shift, Ctrl or Alt held, and
// the scan codes of the letter and digit keys, which Alt makes extended keys
// of. The web page's key constants are generated from these tables.
#pragma once

#include <stdint.h>

namespace hosted {

enum class Key : uint8_t {
    Esc, Backspace, Tab, Enter, Space,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    Centre,  // keypad 5 with Num Lock off
};
constexpr int kKeyCount = static_cast<int>(Key::Centre) + 1;

// Which of the key's scan codes: alone, or with one modifier held.
enum Modifier : uint8_t { kAlone, kShift, kCtrl, kAlt };

struct KeyCodes {
    const char* name;    // as on the key: "Esc", "PgDn", "F1"
    uint8_t character;   // what the key types alone; 0: it is an extended key
    // By Modifier. Alone: the scan code beside the character, or the extended
    // key's. With a modifier: the extended key it gives; 0 for none of its own.
    uint8_t scan[4];
};

// In Key order.
extern const KeyCodes kKeyboard[kKeyCount];

inline const KeyCodes& CodesOf(Key key) { return kKeyboard[static_cast<int>(key)]; }
// F1..F12 by number.
inline Key FunctionKey(int number) { return static_cast<Key>(static_cast<int>(Key::F1) + number - 1); }

// The scan codes of the letter keys A..Z: Alt with a letter is an extended key.
extern const uint8_t kLetterScan[26];
// The scan codes of Alt with the digit keys 0..9.
extern const uint8_t kAltDigitScan[10];

}  // namespace hosted
