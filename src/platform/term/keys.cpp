// The key tables: xterm-style sequences and the terminal database's key
// capabilities with their PC keys, and the key reader over the terminal.
#include "platform/term/keys.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/hosted/keyboard.h"
#include "platform/term/terminfo.h"

namespace term {
namespace {

using hosted::Key;

// xterm's modifier parameter m: m - 1 holds Shift (1), Alt (2) and Ctrl (4).
uint8_t WithModifier(Key key, int m) {
    const int bits = m - 1;
    const hosted::Modifier modifier = (bits & 2) ? hosted::kAlt : (bits & 4) ? hosted::kCtrl
                                      : (bits & 1) ? hosted::kShift : hosted::kAlone;
    return hosted::CodesOf(key).scan[modifier];
}

uint8_t Alone(Key key) { return hosted::CodesOf(key).scan[hosted::kAlone]; }

// Keys sent as CSI number ~ (and CSI number ; m ~ with modifiers).
struct TildeKey {
    int number;
    Key key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, Key::Home}, {2, Key::Ins},  {3, Key::Del},  {4, Key::End},  {5, Key::PgUp}, {6, Key::PgDn},
    {7, Key::Home}, {8, Key::End},  {11, Key::F1},  {12, Key::F2},  {13, Key::F3},  {14, Key::F4},
    {15, Key::F5},  {17, Key::F6},  {18, Key::F7},  {19, Key::F8},  {20, Key::F9},  {21, Key::F10},
    {23, Key::F11}, {24, Key::F12},
};

// Keys sent as CSI letter / SS3 letter (and CSI 1 ; m letter with modifiers).
struct LetterKey {
    char letter;
    Key key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', Key::Up},     {'B', Key::Down}, {'C', Key::Right}, {'D', Key::Left}, {'H', Key::Home}, {'F', Key::End},
    {'E', Key::Centre}, {'P', Key::F1},   {'Q', Key::F2},    {'R', Key::F3},   {'S', Key::F4},
};

PcKey Extended(uint8_t scan) { return PcKey{scan, true}; }

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The number of a CSI or SS3 parameter at text[at], with its length; -1 when none.
int Number(const std::string& text, size_t at, size_t& length) {
    length = 0;
    int value = 0;
    while (at + length < text.size() && text[at + length] >= '0' && text[at + length] <= '9' && length < 4)
        value = value * 10 + (text[at + length++] - '0');
    return length ? value : -1;
}

const LetterKey* FindLetter(char letter) {
    for (const LetterKey& k : kLetterKeys)
        if (k.letter == letter) return &k;
    return nullptr;
}

// The keypad in its application mode gives the characters on its keys.
bool KeypadCharacter(char final, PcKey& key) {
    if (final >= 'p' && final <= 'y') {
        key = PcKey{static_cast<uint8_t>('0' + (final - 'p')), false};
        return true;
    }
    static const struct { char final; char typed; } kKeypad[] = {
        {'M', 13}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='},
    };
    for (const auto& k : kKeypad) {
        if (k.final == final) {
            key = PcKey{static_cast<uint8_t>(k.typed), false};
            return true;
        }
    }
    return false;
}

// The xterm-style forms: CSI number ~, CSI number ; m ~, CSI letter, CSI 1 ;
// m letter, SS3 letter, SS3 m letter, the Linux console's CSI [ A-E, CSI Z
// (Shift-Tab) and the keypad's SS3 forms. m - 1 holds Shift, Alt and Ctrl.
Match XtermKey(const std::string& s, PcKey& key) {
    if (s.size() < 3 || s[0] != '\033' || (s[1] != '[' && s[1] != 'O')) return Match::None;
    const char final = s.back();
    const bool csi = s[1] == '[';
    if (csi && s[2] == '[') {  // the Linux console's F1-F5
        if (s.size() == 3) return Match::Prefix;
        if (s.size() != 4 || final < 'A' || final > 'E') return Match::None;
        key = Extended(Alone(hosted::FunctionKey(final - 'A' + 1)));
        return Match::Key;
    }
    size_t length = 0;
    const int first = Number(s, 2, length);
    size_t at = 2 + length;
    int modifier = 1;
    if (first >= 0 && at < s.size() && s[at] == ';') {
        size_t modifierLength = 0;
        modifier = Number(s, at + 1, modifierLength);
        if (modifier < 2 || modifier > 8) return Match::None;
        at += 1 + modifierLength;
    }
    if (at + 1 != s.size()) return Match::None;  // the final byte ends it
    if (final == '~') {
        if (!csi || first < 0) return Match::None;
        for (const TildeKey& k : kTildeKeys) {
            if (k.number != first) continue;
            key = Extended(WithModifier(k.key, modifier));
            return Match::Key;
        }
        return Match::None;
    }
    if (csi && final == 'Z' && first < 0) {
        key = Extended(hosted::CodesOf(Key::Tab).scan[hosted::kShift]);
        return Match::Key;
    }
    if (!csi && first < 0 && KeypadCharacter(final, key)) return Match::Key;
    // CSI 1 ; m letter, or SS3 m letter; a bare letter has no number.
    if (csi ? (first >= 0 && (first != 1 || modifier == 1)) : (first >= 0 && (at != 3 || modifier != 1)))
        return Match::None;
    if (!csi && first >= 0) modifier = first;
    if (modifier < 1 || modifier > 8) return Match::None;
    const LetterKey* letter = FindLetter(final);
    if (!letter) return Match::None;
    key = Extended(WithModifier(letter->key, modifier));
    return Match::Key;
}

// The terminal database's key capabilities (terminfo names) with their keys.
struct CapabilityKey {
    const char* name;
    PcKey key;
};
const CapabilityKey kCapabilityKeys[] = {
    {"kcuu1", Extended(Alone(Key::Up))},    {"kcud1", Extended(Alone(Key::Down))},
    {"kcub1", Extended(Alone(Key::Left))},  {"kcuf1", Extended(Alone(Key::Right))},
    {"khome", Extended(Alone(Key::Home))},  {"kend", Extended(Alone(Key::End))},
    {"kpp", Extended(Alone(Key::PgUp))},    {"knp", Extended(Alone(Key::PgDn))},
    {"kich1", Extended(Alone(Key::Ins))},   {"kdch1", Extended(Alone(Key::Del))},
    {"kcbt", Extended(hosted::CodesOf(Key::Tab).scan[hosted::kShift])},
    {"kfnd", Extended(Alone(Key::Home))},   {"kslt", Extended(Alone(Key::End))},
    {"ka1", Extended(Alone(Key::Home))},    {"ka3", Extended(Alone(Key::PgUp))},
    {"kb2", Extended(Alone(Key::Centre))},  {"kc1", Extended(Alone(Key::End))},
    {"kc3", Extended(Alone(Key::PgDn))},    {"kri", Extended(Alone(Key::Up))},
    {"kind", Extended(Alone(Key::Down))},   {"kLFT", Extended(Alone(Key::Left))},
    {"kRIT", Extended(Alone(Key::Right))},  {"kHOM", Extended(Alone(Key::Home))},
    {"kEND", Extended(Alone(Key::End))},    {"kPRV", Extended(Alone(Key::PgUp))},
    {"kNXT", Extended(Alone(Key::PgDn))},   {"kIC", Extended(Alone(Key::Ins))},
    {"kDC", Extended(Alone(Key::Del))},     {"kent", PcKey{hosted::CodesOf(Key::Enter).character, false}},
};

// Only what the rule does not already give is defined: the table stays small.
void DefineIfSequence(KeyDecoder& decoder, const std::string& text, PcKey key) {
    PcKey ruled;
    if (text.size() < 2 || text[0] != '\033' || (XtermKey(text, ruled) == Match::Key && ruled == key)) return;
    decoder.Define(text, key);
}

// What the terminal database says the current terminal sends; it wins over
// the built-in forms where both name the same sequence.
void DefineTerminalKeys(KeyDecoder& decoder) {
    for (const CapabilityKey& k : kCapabilityKeys) DefineIfSequence(decoder, terminfo::Key(k.name), k.key);
    // terminfo's convention: F13-F24 shifted, F25-F36 with Ctrl, F49-F60 with Alt.
    static const int kModifierOf[5] = {1, 2, 5, 6, 3};
    for (int n = 0; n < 60; ++n) {
        std::string name = "kf" + std::to_string(n + 1);
        DefineIfSequence(decoder, terminfo::Key(name.c_str()),
                         Extended(WithModifier(hosted::FunctionKey(n % 12 + 1), kModifierOf[n / 12])));
    }
}

}  // namespace

void DefineBuiltInKeys(KeyDecoder& decoder) { decoder.SetRule(XtermKey); }

void KeyReader::Start(int fd) {
    fd_ = fd;
    decoder_ = KeyDecoder();
    ready_.clear();
    start_ = end_ = 0;
    state_ = mbstate_t{};
    cut_ = false;
    DefineBuiltInKeys(decoder_);
    DefineTerminalKeys(decoder_);
}

// A character of the locale's encoding; a byte that starts none is taken as
// it stands.
bool KeyReader::NextCharacter(wint_t& c) {
    while (start_ < end_) {
        const unsigned char byte = bytes_[start_];
        if (byte < 0x80 && !cut_) {
            ++start_;
            c = byte;
            return true;
        }
        wchar_t wide = 0;
        const size_t used = mbrtowc(&wide, reinterpret_cast<const char*>(bytes_ + start_), end_ - start_, &state_);
        cut_ = used == static_cast<size_t>(-2);
        if (cut_) break;  // the rest comes with the next read
        if (used == static_cast<size_t>(-1)) {
            state_ = mbstate_t{};
            ++start_;
            c = byte;
            return true;
        }
        start_ += used ? used : 1;
        c = static_cast<wint_t>(wide);
        return true;
    }
    start_ = end_ = 0;
    return false;
}

KeyEvent KeyReader::Take(PcKey& key, MouseReport& mouse) {
    long deadline = -1;  // when what is pending expires; a signal may end a wait early
    bool drainedNow = false;  // a read of this call took all there was
    drained_ = false;
    for (;;) {
        if (!ready_.empty()) {
            DecodedKey next = ready_.front();
            ready_.pop_front();
            key = next.key;
            drained_ = drainedNow;
            mouse = next.mouse;
            return next.event;
        }
        wint_t c = 0;
        if (NextCharacter(c)) {
            decoder_.Feed(c, ready_);
            deadline = -1;  // each character gives the rest its own wait
            continue;
        }
        const int wait = decoder_.WaitMs();
        // A read that took less than it could took all there was: with no
        // sequence under way there is nothing to look for now.
        if (wait == 0 && drainedNow) {
            drained_ = true;
            return KeyEvent::None;
        }
        int timeout = 0;
        if (wait > 0) {
            const long now = NowMs();
            if (deadline < 0) deadline = now + wait;
            timeout = static_cast<int>(deadline > now ? deadline - now : 0);
        } else {
            deadline = -1;
        }
        pollfd in = {fd_, POLLIN, 0};
        const int n = readable_ ? 1 : poll(&in, 1, timeout);
        if (readable_) in.revents = POLLIN;
        readable_ = false;
        if (n > 0 && (in.revents & POLLIN)) {
            const ssize_t got = read(fd_, bytes_ + end_, sizeof bytes_ - end_);
            if (got > 0) {
                end_ += static_cast<size_t>(got);
                drainedNow = end_ < sizeof bytes_;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            return KeyEvent::None;  // the terminal went away: the wait for input tells
        }
        if (n > 0) return KeyEvent::None;  // a hangup, for the wait to tell
        if (n < 0 && errno == EINTR && wait > 0) continue;
        if (wait == 0 || n < 0) return KeyEvent::None;
        if (NowMs() >= deadline) {
            decoder_.Expire(ready_);
            deadline = -1;
        }
    }
}

bool KeyReader::Drained() const { return drained_ && ready_.empty() && start_ == end_ && decoder_.WaitMs() == 0; }

void KeyReader::Woke(bool readable) {
    readable_ = readable;
    drained_ = false;
}

}  // namespace term
