// The key tables: xterm-style sequences with their PC scan codes, curses'
// own key codes, and the Alt keys.
#include "platform/term/keys.h"

#include <string>

#include "platform/host/cp437.h"

namespace term {
namespace {

// Codes handed to define_key: one above curses' own, plus the scan code.
constexpr int kOwnKeyBase = 0x1000;

constexpr uint8_t kCtrlC = 3;
constexpr uint8_t kEsc = 27;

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

void Bind(const std::string& sequence, uint8_t scan) {
    define_key(sequence.c_str(), kOwnKeyBase + scan);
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

// Alt with a character: letters and digits, then the punctuation keys of the
// enhanced keyboard.
uint8_t AltOfCharacter(wint_t c) {
    static const char kQwerty[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (c >= 'a' && c <= 'z') {
        for (int i = 0; i < static_cast<int>(sizeof kQwerty); ++i)
            if (kQwerty[i] == static_cast<char>(c)) return static_cast<uint8_t>(16 + i);
    }
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
    static const struct { wint_t c; uint8_t scan; } kOthers[] = {
        {'0', 129}, {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40},
        {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52}, {'/', 53}, {8, 14},   {127, 14},
        {9, 165},   {13, 28},
    };
    for (const auto& other : kOthers)
        if (other.c == c) return other.scan;
    return 0;
}

// A typed character as the byte the PC would give; false when code page 437
// has no such character.
bool PlainFromCharacter(wint_t c, PcKey& key) {
    int byte = c < 128 ? static_cast<int>(c) : cp437::FromCodePoint(static_cast<char32_t>(c));
    if (byte < 0 || byte > 255) return false;
    if (byte == 127) byte = 8;  // Backspace
    key.code = static_cast<uint8_t>(byte);
    key.extended = false;
    return true;
}

bool Extended(uint8_t scan, PcKey& key) {
    key.code = scan;
    key.extended = true;
    return true;
}

// Curses' own codes for keys the terminal database describes.
bool FromCursesCode(int code, PcKey& key) {
    if (code >= kOwnKeyBase && code < kOwnKeyBase + 256) return Extended(static_cast<uint8_t>(code - kOwnKeyBase), key);
    if (code >= KEY_F(1) && code <= KEY_F(60)) {
        // terminfo's convention: F13-F24 shifted, F25-F36 with Ctrl, F49-F60 with Alt.
        int n = code - KEY_F(1);
        static const int kModifierOf[5] = {1, 2, 5, 6, 3};
        return Extended(WithModifier(kF[n % 12], kModifierOf[n / 12]), key);
    }
    static const struct { int code; uint8_t scan; } kCodes[] = {
        {KEY_UP, 72},     {KEY_DOWN, 80},  {KEY_LEFT, 75},      {KEY_RIGHT, 77},  {KEY_HOME, 71},
        {KEY_END, 79},    {KEY_PPAGE, 73}, {KEY_NPAGE, 81},     {KEY_IC, 82},     {KEY_DC, 83},
        {KEY_FIND, 71},   {KEY_SELECT, 79}, {KEY_A1, 71},       {KEY_A3, 73},     {KEY_B2, 76},
        {KEY_C1, 79},     {KEY_C3, 81},    {KEY_SR, 72},        {KEY_SF, 80},     {KEY_SLEFT, 75},
        {KEY_SRIGHT, 77}, {KEY_SHOME, 71}, {KEY_SEND, 79},      {KEY_SPREVIOUS, 73}, {KEY_SNEXT, 81},
        {KEY_SIC, 82},    {KEY_SDC, 83},   {KEY_BTAB, 15},
    };
    for (const auto& entry : kCodes)
        if (entry.code == code) return Extended(entry.scan, key);
    if (code == KEY_BACKSPACE) return PlainFromCharacter(8, key);
    if (code == KEY_ENTER) return PlainFromCharacter(13, key);
    return false;
}

}  // namespace

void SetUpKeyInput() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelay);
    DefineKeySequences();
}

void DefineKeySequences() {
    const std::string csi = "\033[";
    for (const TildeKey& k : kTildeKeys) {
        std::string number = std::to_string(k.number);
        Bind(csi + number + "~", k.codes->plain);
        for (int m = 2; m <= 8; ++m) Bind(csi + number + ";" + std::to_string(m) + "~", WithModifier(*k.codes, m));
    }
    for (const LetterKey& k : kLetterKeys) {
        Bind(csi + k.letter, k.codes->plain);
        Bind(std::string("\033O") + k.letter, k.codes->plain);
        for (int m = 2; m <= 8; ++m) {
            Bind(csi + "1;" + std::to_string(m) + k.letter, WithModifier(*k.codes, m));
            Bind(std::string("\033O") + std::to_string(m) + k.letter, WithModifier(*k.codes, m));
        }
    }
    // The Linux console's F1-F5.
    for (int i = 0; i < 5; ++i) Bind(csi + "[" + static_cast<char>('A' + i), kF[i].plain);
    Bind(csi + "Z", 15);  // Shift-Tab
}

uint8_t AltScanCode(wint_t character) { return AltOfCharacter(character); }

bool PcKeyFromCurses(int status, wint_t value, PcKey& key) {
    if (status == KEY_CODE_YES) return FromCursesCode(static_cast<int>(value), key);
    if (status == OK) return PlainFromCharacter(value, key);
    return false;
}

KeyEvent TakeKey(WINDOW* window, PcKey& key) {
    nodelay(window, TRUE);
    for (;;) {
        wint_t value = 0;
        int status = wget_wch(window, &value);
        if (status == ERR) return KeyEvent::None;
        if (status == KEY_CODE_YES && value == KEY_RESIZE) return KeyEvent::Resize;
        if (status == OK && value == kCtrlC) return KeyEvent::Break;
        if (status == OK && value == kEsc) {
            // curses has already waited the escape delay for a sequence; what
            // came with the Esc is an Alt key.
            wint_t next = 0;
            int nextStatus = wget_wch(window, &next);
            if (nextStatus == OK && next != kEsc) {
                if (uint8_t scan = AltOfCharacter(next)) return Extended(scan, key) ? KeyEvent::Key : KeyEvent::None;
            }
            if (nextStatus != ERR) {
                if (nextStatus == OK) unget_wch(static_cast<wchar_t>(next));
                else ungetch(static_cast<int>(next));
            }
            key = PcKey{kEsc, false};
            return KeyEvent::Key;
        }
        if (PcKeyFromCurses(status, value, key)) return KeyEvent::Key;
    }
}

}  // namespace term
