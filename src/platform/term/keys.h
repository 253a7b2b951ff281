// Terminal keys as PC keys: the sequences of the keys the reader knows, in
// their xterm-style forms and as the terminal database gives them, and the
// reading of keys from the terminal through the decoder.
#pragma once

#include <wchar.h>

#include <cstddef>
#include <deque>

#include "platform/term/keys_decoder.h"

namespace term {

// Key input from a terminal in raw mode as the reader reads it: the
// characters of the locale's encoding through the decoder, with the
// sequences of the keys the reader knows, built in and from the terminal
// database (which must be loaded).
class KeyReader {
public:
    void Start(int fd);
    // Takes the next key (or mouse report) that has arrived, without waiting
    // for one; only the rest of a sequence under way is waited for
    // (kEscapeDelay, kSequenceDelay).
    KeyEvent Take(PcKey& key, MouseReport& mouse);
    // The last Take read all the terminal had and it is all taken: until a
    // wait wakes (Woke), a Take would find nothing.
    bool Drained() const;
    // A wait woke; readable: it saw input, which the next Take reads without
    // looking first.
    void Woke(bool readable);

private:
    bool NextCharacter(wint_t& c);  // from what was read; false when that is used up

    int fd_ = -1;
    KeyDecoder decoder_;
    std::deque<DecodedKey> ready_;
    unsigned char bytes_[4096];  // read and not yet decoded: start_ .. end_
    size_t start_ = 0, end_ = 0;
    mbstate_t state_ = {};  // a character cut between two reads
    bool cut_ = false;      // state_ holds the start of one
    bool readable_ = false;  // a wait saw input
    bool drained_ = false;   // the last Take read all there was
};

// The xterm-style sequences of every key the reader knows.
void DefineBuiltInKeys(KeyDecoder& decoder);

}  // namespace term
