// The key tables: xterm-style sequences and the terminal database's key
// capabilities with their PC keys, and the key reader over curses.
#include "platform/term/keys.h"

#include <time.h>

#include <string>

namespace term {
namespace {

// Scan codes with no modifier, Shift, Ctrl and Alt held.
struct ScanCodes {
    uint8_t plain, shift, ctrl, alt;
};

constexpr ScanCodes kF[12] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};
constexpr ScanCodes kUp = {72, 72, 141, 152}, kDown = {80, 80, 145, 160};
constexpr ScanCodes kLeft = {75, 75, 115, 155}, kRight = {77, 77, 116, 157};
constexpr ScanCodes kHome = {71, 71, 119, 151}, kEnd = {79, 79, 117, 159};
constexpr ScanCodes kPgUp = {73, 73, 132, 153}, kPgDn = {81, 81, 118, 161};
constexpr ScanCodes kIns = {82, 82, 146, 162}, kDel = {83, 83, 147, 163};
constexpr ScanCodes kCentre = {76, 76, 143, 76};  // keypad 5

// xterm's modifier parameter m: m - 1 holds Shift (1), Alt (2) and Ctrl (4).
uint8_t WithModifier(const ScanCodes& codes, int m) {
    int bits = m - 1;
    if (bits & 2) return codes.alt;
    if (bits & 4) return codes.ctrl;
    if (bits & 1) return codes.shift;
    return codes.plain;
}

// Keys sent as CSI number ~ (and CSI number ; m ~ with modifiers).
struct TildeKey {
    int number;
    const ScanCodes* codes;
};
constexpr TildeKey kTildeKeys[] = {
    {1, &kHome},  {2, &kIns},   {3, &kDel},   {4, &kEnd},   {5, &kPgUp},  {6, &kPgDn},
    {7, &kHome},  {8, &kEnd},   {11, &kF[0]}, {12, &kF[1]}, {13, &kF[2]}, {14, &kF[3]},
    {15, &kF[4]}, {17, &kF[5]}, {18, &kF[6]}, {19, &kF[7]}, {20, &kF[8]}, {21, &kF[9]},
    {23, &kF[10]}, {24, &kF[11]},
};

// Keys sent as CSI letter / SS3 letter (and CSI 1 ; m letter with modifiers).
struct LetterKey {
    char letter;
    const ScanCodes* codes;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', &kUp},  {'B', &kDown}, {'C', &kRight}, {'D', &kLeft}, {'H', &kHome}, {'F', &kEnd},
    {'E', &kCentre}, {'P', &kF[0]}, {'Q', &kF[1]}, {'R', &kF[2]}, {'S', &kF[3]},
};

PcKey Extended(uint8_t scan) { return PcKey{scan, true}; }

long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The terminal database's key capabilities (terminfo names) with their keys.
struct CapabilityKey {
    const char* name;
    PcKey key;
};
const CapabilityKey kCapabilityKeys[] = {
    {"kcuu1", Extended(72)}, {"kcud1", Extended(80)}, {"kcub1", Extended(75)}, {"kcuf1", Extended(77)},
    {"khome", Extended(71)}, {"kend", Extended(79)},  {"kpp", Extended(73)},   {"knp", Extended(81)},
    {"kich1", Extended(82)}, {"kdch1", Extended(83)}, {"kcbt", Extended(15)},  {"kfnd", Extended(71)},
    {"kslt", Extended(79)},  {"ka1", Extended(71)},   {"ka3", Extended(73)},   {"kb2", Extended(76)},
    {"kc1", Extended(79)},   {"kc3", Extended(81)},   {"kri", Extended(72)},   {"kind", Extended(80)},
    {"kLFT", Extended(75)},  {"kRIT", Extended(77)},  {"kHOM", Extended(71)},  {"kEND", Extended(79)},
    {"kPRV", Extended(73)},  {"kNXT", Extended(81)},  {"kIC", Extended(82)},   {"kDC", Extended(83)},
    {"kent", PcKey{13, false}},
};

void DefineIfSequence(KeyDecoder& decoder, const char* text, PcKey key) {
    if (text && text != reinterpret_cast<const char*>(-1) && text[0] == '\033' && text[1]) decoder.Define(text, key);
}

// What the terminal database says the current terminal sends; it wins over
// the built-in forms where both name the same sequence.
void DefineTerminalKeys(KeyDecoder& decoder) {
    for (const CapabilityKey& k : kCapabilityKeys) DefineIfSequence(decoder, tigetstr(const_cast<char*>(k.name)), k.key);
    // terminfo's convention: F13-F24 shifted, F25-F36 with Ctrl, F49-F60 with Alt.
    static const int kModifierOf[5] = {1, 2, 5, 6, 3};
    for (int n = 0; n < 60; ++n) {
        std::string name = "kf" + std::to_string(n + 1);
        DefineIfSequence(decoder, tigetstr(const_cast<char*>(name.c_str())),
                         Extended(WithModifier(kF[n % 12], kModifierOf[n / 12])));
    }
}

}  // namespace

void DefineBuiltInKeys(KeyDecoder& decoder) {
    const std::string csi = "\033[", ss3 = "\033O";
    auto bind = [&decoder](const std::string& sequence, uint8_t scan) { decoder.Define(sequence, Extended(scan)); };
    for (const TildeKey& k : kTildeKeys) {
        std::string number = std::to_string(k.number);
        bind(csi + number + "~", k.codes->plain);
        for (int m = 2; m <= 8; ++m) bind(csi + number + ";" + std::to_string(m) + "~", WithModifier(*k.codes, m));
    }
    for (const LetterKey& k : kLetterKeys) {
        bind(csi + k.letter, k.codes->plain);
        bind(ss3 + k.letter, k.codes->plain);
        for (int m = 2; m <= 8; ++m) {
            bind(csi + "1;" + std::to_string(m) + k.letter, WithModifier(*k.codes, m));
            bind(ss3 + std::to_string(m) + k.letter, WithModifier(*k.codes, m));
        }
    }
    // The Linux console's F1-F5.
    for (int i = 0; i < 5; ++i) bind(csi + "[" + static_cast<char>('A' + i), kF[i].plain);
    bind(csi + "Z", 15);  // Shift-Tab
    // The keypad in its application mode gives the characters on its keys.
    for (char digit = '0'; digit <= '9'; ++digit)
        decoder.Define(ss3 + static_cast<char>('p' + (digit - '0')), PcKey{static_cast<uint8_t>(digit), false});
    static const struct { char final; char typed; } kKeypad[] = {
        {'M', 13}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'}, {'X', '='},
    };
    for (const auto& k : kKeypad) decoder.Define(ss3 + k.final, PcKey{static_cast<uint8_t>(k.typed), false});
}

void KeyReader::Start() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    decoder_ = KeyDecoder();
    ready_.clear();
    DefineBuiltInKeys(decoder_);
    DefineTerminalKeys(decoder_);
}

KeyEvent KeyReader::Take(WINDOW* window, PcKey& key) {
    long deadline = -1;  // when what is pending expires; a signal may end a wait early
    for (;;) {
        if (!ready_.empty()) {
            DecodedKey next = ready_.front();
            ready_.pop_front();
            key = next.key;
            return next.event;
        }
        const int wait = decoder_.WaitMs();
        if (wait > 0) {
            const long now = NowMs();
            if (deadline < 0) deadline = now + wait;
            wtimeout(window, static_cast<int>(deadline > now ? deadline - now : 0));
        } else {
            deadline = -1;
            nodelay(window, TRUE);
        }
        wint_t value = 0;
        const int status = wget_wch(window, &value);
        if (status == ERR) {
            if (wait == 0) return KeyEvent::None;
            if (NowMs() >= deadline) {
                decoder_.Expire(ready_);
                deadline = -1;
            }
        } else if (status == KEY_CODE_YES) {
            if (value == KEY_RESIZE) return KeyEvent::Resize;  // no other codes: curses decodes no keys
        } else {
            decoder_.Feed(value, ready_);
            deadline = -1;  // each character gives the rest its own wait
        }
    }
}

}  // namespace term
