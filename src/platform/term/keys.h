// Terminal keys as PC keys: the sequences of the keys the reader knows, in
// their xterm-style forms and as the terminal database gives them, and the
// reading of keys from a curses screen through the decoder.
#pragma once

#include <curses.h>

#include <deque>

#include "platform/term/keys_decoder.h"

namespace term {

// Key input on the current curses screen as the reader reads it: raw, no
// echo, no curses key decoding (the decoder does that), and the sequences of
// the keys the reader knows, built in and from the terminal database.
class KeyReader {
public:
    void Start();
    // Takes the next key (or mouse report) that has arrived, without waiting
    // for one; only the rest of a sequence under way is waited for
    // (kEscapeDelay, kSequenceDelay).
    KeyEvent Take(WINDOW* window, PcKey& key, MouseReport& mouse);

private:
    KeyDecoder decoder_;
    std::deque<DecodedKey> ready_;
};

// The xterm-style sequences of every key the reader knows.
void DefineBuiltInKeys(KeyDecoder& decoder);

}  // namespace term
