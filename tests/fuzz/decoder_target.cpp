// Fuzz target: any bytes as what a terminal sends the key decoder, in pieces
// and with pauses. The input is read as a run of tokens: keys a terminal
// sends (a table written from xterm's forms and the PC's scan codes),
// sequences and strings no key maps to (with mouse reports among them, which
// give the report), keys cut off by a pause, Esc and
// Alt, typed characters, and raw characters of any kind. After every token
// but a raw one the decoder has given exactly that token's keys and is at
// rest; a raw token is followed by a pause longer than any wait, after which
// the decoder is at rest and the next token decodes as if nothing had come
// before. The time between characters is played as the key reader plays it:
// a pause as long as WaitMs() expires what is pending.
#include <deque>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/cp437.h"
#include "platform/term/keys.h"

namespace {

using term::DecodedKey;
using term::KeyEvent;
using term::kEscapeDelay;
using term::kSequenceDelay;

constexpr wint_t kEsc = 27;

struct KnownKey {
    const char* sequence;  // 7-bit form; its 8-bit form starts with CSI or SS3 instead of Esc [ or Esc O
    uint8_t code;
    bool extended;
};

// What xterm, the Linux console and the keypad in application mode send for
// keys the PC has, with the PC's codes for them.
const KnownKey kKnownKeys[] = {
    {"\033[A", 72, true},      {"\033[B", 80, true},      {"\033[C", 77, true},      {"\033[D", 75, true},
    {"\033[H", 71, true},      {"\033[F", 79, true},      {"\033[E", 76, true},      {"\033OA", 72, true},
    {"\033OB", 80, true},      {"\033OC", 77, true},      {"\033OD", 75, true},      {"\033OH", 71, true},
    {"\033OF", 79, true},      {"\033OP", 59, true},      {"\033OQ", 60, true},      {"\033OR", 61, true},
    {"\033OS", 62, true},      {"\033[1~", 71, true},     {"\033[2~", 82, true},     {"\033[3~", 83, true},
    {"\033[4~", 79, true},     {"\033[5~", 73, true},     {"\033[6~", 81, true},     {"\033[7~", 71, true},
    {"\033[8~", 79, true},     {"\033[11~", 59, true},    {"\033[12~", 60, true},    {"\033[13~", 61, true},
    {"\033[14~", 62, true},    {"\033[15~", 63, true},    {"\033[17~", 64, true},    {"\033[18~", 65, true},
    {"\033[19~", 66, true},    {"\033[20~", 67, true},    {"\033[21~", 68, true},    {"\033[23~", 133, true},
    {"\033[24~", 134, true},   {"\033[[A", 59, true},     {"\033[[B", 60, true},     {"\033[[C", 61, true},
    {"\033[[D", 62, true},     {"\033[[E", 63, true},     {"\033[1;5A", 141, true},  {"\033[1;5B", 145, true},
    {"\033[1;5C", 116, true},  {"\033[1;5D", 115, true},  {"\033[1;5H", 119, true},  {"\033[1;5F", 117, true},
    {"\033[1;3A", 152, true},  {"\033[1;3B", 160, true},  {"\033[1;3C", 157, true},  {"\033[1;3D", 155, true},
    {"\033[1;3H", 151, true},  {"\033[1;3F", 159, true},  {"\033[1;2A", 72, true},   {"\033[5;5~", 132, true},
    {"\033[6;5~", 118, true},  {"\033[2;5~", 146, true},  {"\033[3;5~", 147, true},  {"\033[5;3~", 153, true},
    {"\033[6;3~", 161, true},  {"\033[2;3~", 162, true},  {"\033[3;3~", 163, true},  {"\033[1;2P", 84, true},
    {"\033[1;5P", 94, true},   {"\033[1;3P", 104, true},  {"\033[1;2S", 87, true},   {"\033[15;2~", 88, true},
    {"\033[24;2~", 136, true}, {"\033[21;5~", 103, true}, {"\033[24;5~", 138, true}, {"\033[23;3~", 139, true},
    {"\033[17;3~", 109, true}, {"\033O5D", 115, true},    {"\033O2P", 84, true},     {"\033[Z", 15, true},
    {"\033OM", 13, false},     {"\033Op", '0', false},    {"\033Oy", '9', false},    {"\033Ok", '+', false},
    {"\033Oj", '*', false},    {"\033Om", '-', false},
};
constexpr size_t kKnownKeyCount = sizeof kKnownKeys / sizeof kKnownKeys[0];

// The PC's Alt scan code of a character typed with Alt; 0 where it has none.
uint8_t AltCode(wint_t c) {
    static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t kRowStart[] = {16, 30, 44};
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; kRows[row][i]; ++i) {
            if (static_cast<wint_t>(kRows[row][i]) == c) return static_cast<uint8_t>(kRowStart[row] + i);
        }
    }
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(120 + (c - '1'));
    static const struct {
        wint_t c;
        uint8_t code;
    } kOthers[] = {{'0', 129}, {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39},  {'\'', 40}, {'`', 41},
                   {'\\', 43}, {',', 51},  {'.', 52},  {'/', 53}, {8, 14},   {127, 14}, {9, 165},   {13, 28}};
    for (const auto& o : kOthers) {
        if (o.c == c) return o.code;
    }
    return 0;
}

// After Esc these begin a control sequence or a string, so Esc and one of
// them is an Alt key only once the pause after it says so.
bool IsIntroducer(wint_t c) {
    return c == '[' || c == 'O' || c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

DecodedKey Key(uint8_t code, bool extended) { return {KeyEvent::Key, {code, extended}, {}}; }
DecodedKey Mouse(int button, bool release, int column, int row) {
    return {KeyEvent::Pointer, {}, {button, release, column, row}};
}
DecodedKey Plain(wint_t c) { return Key(static_cast<uint8_t>(c == 127 ? 8 : c), false); }

std::string Describe(const std::deque<DecodedKey>& keys, size_t from) {
    std::string text;
    for (size_t i = from; i < keys.size(); ++i) {
        const DecodedKey& d = keys[i];
        if (!text.empty()) text += ' ';
        if (d.event == KeyEvent::Break) text += "break";
        else if (d.event == KeyEvent::Suspend) text += "suspend";
        else if (d.event == KeyEvent::Pointer)
            text += (d.mouse.release ? "release " : "press ") + std::to_string(d.mouse.button) + "@" +
                    std::to_string(d.mouse.column) + "," + std::to_string(d.mouse.row);
        else if (d.event != KeyEvent::Key) text += "event" + std::to_string(static_cast<int>(d.event));
        else text += (d.key.extended ? "0:" : "") + std::to_string(d.key.code);
    }
    return text.empty() ? "nothing" : text;
}

std::string Shown(const std::vector<wint_t>& typed) {
    std::string text;
    for (wint_t c : typed) {
        if (c >= 0x20 && c < 0x7F && c != '\\') text += static_cast<char>(c);
        else text += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return text;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class Terminal {
public:
    Terminal(Input& in, term::KeyDecoder& decoder) : in_(in), decoder_(decoder) {}

    void Run() {
        while (!in_.Done()) {
            const uint8_t op = in_.Next();
            switch (op % 8) {
            case 0: case 1: KnownKeyToken(op / 8); break;
            case 2: CutKeyToken(); break;
            case 3: UnknownToken(op / 8); break;
            case 4: EscapeToken(op / 8); break;
            case 5: TypedToken(op / 8); break;
            default: RawToken(); break;
            }
        }
        Quiet(kSequenceDelay);
        FUZZ_CHECK(decoder_.WaitMs() == 0, "still waiting %d ms at the end of the input", decoder_.WaitMs());
    }

private:
    // A pause: what is pending expires once the quiet has lasted WaitMs().
    void Quiet(int ms) {
        quiet_ += ms;
        const int wait = decoder_.WaitMs();
        if (wait > 0 && quiet_ >= wait) {
            const size_t before = out_.size();
            decoder_.Expire(out_);
            FUZZ_CHECK(out_.size() - before <= 2, "one expiry gave %s", Describe(out_, before).c_str());
            FUZZ_CHECK(decoder_.WaitMs() == 0, "still waiting %d ms after an expiry", decoder_.WaitMs());
        }
    }

    void Type(wint_t c) {
        const size_t before = out_.size();
        decoder_.Feed(c, out_);
        quiet_ = 0;
        typed_.push_back(c);
        FUZZ_CHECK(out_.size() - before <= 2, "one character gave %s", Describe(out_, before).c_str());
    }

    // A pause inside a token that the terminal's rules allow: short after an
    // Esc or an introducer (sent counts the characters in their 7-bit form),
    // longer once a sequence is under way.
    int AllowedGap(size_t sent) {
        const uint8_t b = in_.Next();
        if (b < 128) return 0;
        return (b & 127) % (sent <= 2 ? kEscapeDelay : kSequenceDelay);
    }

    // Sends the characters, split anywhere by pauses the rules allow.
    void Send(const std::vector<wint_t>& chars, bool eightBit) {
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i > 0) Quiet(AllowedGap(i + (eightBit ? 1 : 0)));
            Type(chars[i]);
        }
    }

    void Begin() {
        mark_ = out_.size();
        typed_.clear();
        FUZZ_CHECK(decoder_.WaitMs() == 0, "a token starts while the decoder waits %d ms", decoder_.WaitMs());
    }

    void Expect(const std::vector<DecodedKey>& expected, const char* token) {
        bool same = out_.size() - mark_ == expected.size();
        for (size_t i = 0; same && i < expected.size(); ++i) {
            const DecodedKey& got = out_[mark_ + i];
            const DecodedKey& want = expected[i];
            same = got.event == want.event && (got.event != KeyEvent::Key || got.key == want.key) &&
                   (got.event != KeyEvent::Pointer ||
                    (got.mouse.button == want.mouse.button && got.mouse.release == want.mouse.release &&
                     got.mouse.column == want.mouse.column && got.mouse.row == want.mouse.row));
        }
        const std::deque<DecodedKey> want(expected.begin(), expected.end());
        FUZZ_CHECK(same, "%s \"%s\" gave %s, not %s", token, Shown(typed_).c_str(), Describe(out_, mark_).c_str(),
                   Describe(want, 0).c_str());
        FUZZ_CHECK(decoder_.WaitMs() == 0, "%s \"%s\" left the decoder waiting %d ms", token, Shown(typed_).c_str(),
                   decoder_.WaitMs());
        out_.clear();
    }

    static std::vector<wint_t> Chars(const char* s) {
        std::vector<wint_t> chars;
        for (; *s; ++s) chars.push_back(static_cast<unsigned char>(*s));
        return chars;
    }

    // Esc [ and Esc O as the one character CSI or SS3.
    static std::vector<wint_t> EightBit(const std::vector<wint_t>& chars) {
        std::vector<wint_t> eightBit{chars[1] + 0x40};
        eightBit.insert(eightBit.end(), chars.begin() + 2, chars.end());
        return eightBit;
    }

    // A known key, in either form, perhaps after an Esc of its own.
    void KnownKeyToken(uint8_t variant) {
        const KnownKey& k = kKnownKeys[in_.Next() % kKnownKeyCount];
        Begin();
        std::vector<DecodedKey> expected;
        if (variant & 1) {  // Esc, then the key: how some terminals send Alt with it
            Type(kEsc);
            Quiet(AllowedGap(1));
            expected.push_back(Key(27, false));
        }
        const bool eightBit = variant & 2;
        Send(eightBit ? EightBit(Chars(k.sequence)) : Chars(k.sequence), eightBit);
        expected.push_back(Key(k.code, k.extended));
        Expect(expected, "a known key");
    }

    // A known key with a pause inside it. A pause too long for where it
    // falls cuts the key off: what came before it is Esc, an Alt key or
    // nothing, and what comes after it is typed.
    void CutKeyToken() {
        const KnownKey& k = kKnownKeys[in_.Next() % kKnownKeyCount];
        const std::vector<wint_t> chars = Chars(k.sequence);
        const size_t at = 1 + in_.Next() % (chars.size() - 1);
        static const int kPauses[] = {kEscapeDelay - 1, kEscapeDelay, 100, kSequenceDelay - 1, kSequenceDelay, 5000};
        const int pause = kPauses[in_.Next() % 6];
        Begin();
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i == at) Quiet(pause);
            else if (i > 0) Quiet(AllowedGap(i));
            Type(chars[i]);
        }
        std::vector<DecodedKey> expected;
        if (pause < (at <= 2 ? kEscapeDelay : kSequenceDelay)) {
            expected.push_back(Key(k.code, k.extended));
        } else {
            if (at == 1) expected.push_back(Key(27, false));
            if (at == 2) expected.push_back(Key(AltCode(chars[1]), true));
            for (size_t i = at; i < chars.size(); ++i) expected.push_back(Plain(chars[i]));
        }
        Expect(expected, "a key with a pause inside");
    }

    wint_t Printable() { return 0x20 + in_.Next() % 0x5F; }
    wint_t Digit() { return '0' + in_.Next() % 10; }

    // Characters a string may hold: text, and controls other than those that
    // end or interrupt it (BEL, CAN, SUB, Esc) or break (Ctrl-C).
    wint_t StringChar() {
        const uint8_t b = in_.Next();
        if (b < 0x20) return b == 3 || b == 7 || b == 24 || b == 26 || b == 27 ? 'z' : b;
        if (b < 0x80) return b == 0x7F ? 0xE9 : b;
        return 0xA0 + (b - 0x80) * 37;
    }

    // A sequence or string that no key maps to: all of it is dropped; a
    // mouse report among them gives its button, cell and whether it was let go.
    void UnknownToken(uint8_t variant) {
        std::vector<wint_t> chars = Chars("\033[");
        std::vector<DecodedKey> expected;
        const size_t length = in_.Next() % 12;
        switch (variant % 6) {
        case 0: {  // a report or mode with a private marker, as "CSI ? 1 ; 2 c"; "CSI < 0 ; 9 ; 5 M" the mouse's
            const wint_t marker = "?<=>"[in_.Next() % 4];
            chars.push_back(marker);
            int values[3] = {0, 0, 0};
            for (size_t i = 0; i < length; ++i) {
                chars.push_back(i % 3 == 2 ? ';' : Digit());
                if (i % 3 != 2 && i < 8) values[i / 3] = values[i / 3] * 10 + static_cast<int>(chars.back() - '0');
            }
            const bool intermediate = in_.Next() & 1;
            if (intermediate) chars.push_back(0x20 + in_.Next() % 0x10);
            chars.push_back(0x40 + in_.Next() % 0x3F);
            // Three fields of digits, and M or m: the SGR form (the last field
            // one digit or two: lengths 7 and 8).
            if (marker == '<' && !intermediate && (length == 7 || length == 8) &&
                (chars.back() == 'M' || chars.back() == 'm'))
                expected.push_back(Mouse(values[0], chars.back() == 'm', values[1], values[2]));
            break;
        }
        case 1:  // CSI number ~ for a number no key sends, as bracketed paste's 200 and 201
            for (wint_t c : std::to_string(25 + in_.Next() % 75 + (in_.Next() & 1) * 175)) chars.push_back(c);
            if (in_.Next() & 1) chars.insert(chars.end(), {';', static_cast<wint_t>('2' + in_.Next() % 7)});
            chars.push_back('~');
            break;
        case 2:  // intermediates before the final byte, as "CSI 2 SP q"; or a CSI-u key
            for (size_t i = 0; i < length; ++i) chars.push_back(i % 3 == 2 ? ';' : Digit());
            chars.push_back(in_.Next() & 1 ? 'u' : 0x20 + in_.Next() % 0x10);
            if (chars.back() != 'u') chars.push_back(0x40 + in_.Next() % 0x3F);
            break;
        case 3: {  // a string, up to BEL or ST
            chars.pop_back();
            chars.push_back("]PX^_"[in_.Next() % 5]);
            const size_t body = in_.Next() % 64;
            for (size_t i = 0; i < body; ++i) chars.push_back(StringChar());
            switch (in_.Next() % 3) {
            case 0: chars.push_back(7); break;
            case 1: chars.insert(chars.end(), {kEsc, '\\'}); break;
            default: chars.push_back(0x9C); break;
            }
            break;
        }
        case 4: {  // an X10 mouse report: CSI M and three raw bytes, each 32 past its value
            chars.push_back('M');
            int values[3];
            for (int i = 0; i < 3; ++i) {
                chars.push_back(0x20 + in_.Next() % 0xE0);
                values[i] = static_cast<int>(chars.back()) - 0x20;
            }
            expected.push_back(Mouse(values[0], (values[0] & 3) == 3, values[1], values[2]));
            break;
        }
        default:  // focus in or out
            chars.push_back(in_.Next() & 1 ? 'I' : 'O');
            break;
        }
        Begin();
        const bool eightBit = variant & 8;
        Send(eightBit ? EightBit(chars) : chars, eightBit);
        Expect(expected, "a sequence no key maps to");
    }

    // Esc alone, twice, or with a character: the pause after it or the
    // character with it decides; Alt with a character the PC has no Alt key
    // for is nothing.
    void EscapeToken(uint8_t variant) {
        Begin();
        std::vector<DecodedKey> expected;
        Type(kEsc);
        if (variant & 1) {
            Quiet(kEscapeDelay + in_.Next());
            expected.push_back(Key(27, false));
        } else if (variant & 2) {
            Quiet(AllowedGap(1));
            Type(kEsc);
            Quiet(kEscapeDelay + in_.Next());
            expected.insert(expected.end(), {Key(27, false), Key(27, false)});
        } else {
            static const wint_t kControls[] = {8, 9, 13, 127};
            const uint8_t b = in_.Next();
            const wint_t c = b < 0xF0 ? 0x20 + b % 0x5F : kControls[b % 4];
            Quiet(AllowedGap(1));
            Type(c);
            if (IsIntroducer(c)) Quiet(kEscapeDelay + in_.Next());
            // An Alt key the PC does not have is dropped whole.
            if (const uint8_t alt = AltCode(c)) expected.push_back(Key(alt, true));
        }
        Expect(expected, "Esc");
    }

    // A character typed: text, a control, or one from beyond ASCII (the
    // code page 437 byte of its glyph, or nothing when there is none).
    void TypedToken(uint8_t variant) {
        const uint8_t b = in_.Next();
        Begin();
        std::vector<DecodedKey> expected;
        wint_t c = 0;
        switch (variant % 3) {
        case 0: c = b < 0x80 ? 0x20 + b % 0x60 : 1 + b % 31; break;  // 0x7F is DEL, Backspace
        case 1: c = 0xA0 + (static_cast<unsigned>(b) << 8 | in_.Next()) % (0x2600 - 0xA0); break;
        default: c = 0xA0 + b; break;
        }
        if (c == kEsc) c = 'e';
        Type(c);
        if (c == 3) {
            expected.push_back({KeyEvent::Break, {}, {}});
        } else if (c == 26) {
            expected.push_back({KeyEvent::Suspend, {}, {}});
        } else if (c < 0x80) {
            expected.push_back(Plain(c));
        } else if (const int byte = cp437::FromCodePoint(static_cast<char32_t>(c)); byte >= 32) {
            expected.push_back(Key(static_cast<uint8_t>(byte), false));
        } else {
            expected.push_back({KeyEvent::Unknown, {}, {}});  // none, or a control code's glyph: the bell
        }
        Expect(expected, "a typed character");
    }

    // Characters of any kind at any pace. Nothing is expected of them but a
    // bounded answer; the long pause after them brings the decoder to rest.
    void RawToken() {
        typed_.clear();
        const size_t count = 1 + in_.Next() % 24;
        static const int kGaps[] = {0, 0, 0, 10, kEscapeDelay - 1, kEscapeDelay, 100, kSequenceDelay};
        for (size_t i = 0; i < count && !in_.Done(); ++i) {
            const uint8_t b = in_.Next();
            wint_t c = b;
            if (b >= 0xC0) c = 0x100 + (static_cast<unsigned>(b & 0x3F) << 8 | in_.Next());
            Quiet(kGaps[in_.Next() % 8]);
            Type(c);
        }
        Quiet(kSequenceDelay);
        for (const DecodedKey& d : out_) {
            FUZZ_CHECK(d.event == KeyEvent::Key || d.event == KeyEvent::Break || d.event == KeyEvent::Suspend ||
                           d.event == KeyEvent::Unknown || d.event == KeyEvent::Pointer,
                       "raw characters \"%s\" gave event %d", Shown(typed_).c_str(), static_cast<int>(d.event));
        }
        FUZZ_CHECK(decoder_.WaitMs() == 0, "still waiting after a pause of %d ms", kSequenceDelay);
        out_.clear();
        typed_.clear();
    }

    Input& in_;
    term::KeyDecoder& decoder_;
    std::deque<DecodedKey> out_;
    std::vector<wint_t> typed_;  // the token's characters, for messages
    size_t mark_ = 0;
    int quiet_ = 0;  // ms since the last character
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One decoder for every input, as one reader's for all it reads: each
    // input leaves it at rest, so the next one finds it as new.
    static term::KeyDecoder decoder = [] {
        term::KeyDecoder d;
        term::DefineBuiltInKeys(d);
        return d;
    }();
    Input in(data, size);
    Terminal(in, decoder).Run();
    return 0;
}
