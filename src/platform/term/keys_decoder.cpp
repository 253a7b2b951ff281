// The input decoder: characters to PC keys by the shapes of ECMA-48 control
// sequences and strings, with the known sequences looked up whole.
#include "platform/term/keys_decoder.h"

#include "host/cp437.h"
#include "platform/hosted/keyboard.h"

namespace term {
namespace {

constexpr wint_t kBel = 7, kCtrlC = 3, kCan = 24, kSub = 26, kEsc = 27, kDel = 127;
constexpr wint_t kStringTerminator = 0x9C;  // ST as one character

// Sequences longer than this are no key; only their shape is followed.
constexpr size_t kKeptSequence = 32;

// A mouse report's CSI M is followed by three raw bytes: button, column,
// row, each 32 more than its value.
constexpr int kMouseReportBytes = 3;
constexpr wint_t kMouseByteOffset = 32;

bool IsParameter(wint_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(wint_t c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(wint_t c) { return c >= 0x40 && c <= 0x7E; }
bool IsStringIntroducer(wint_t c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

void Emit(std::deque<DecodedKey>& out, KeyEvent event, PcKey key = {}) { out.push_back({event, key, {}}); }

void EmitMouse(std::deque<DecodedKey>& out, const MouseReport& mouse) {
    out.push_back({KeyEvent::Pointer, PcKey{}, mouse});
}

// CSI < button ; column ; row, then M (pressed) or m (let go): the SGR form.
bool SgrMouseReport(const std::string& sequence, MouseReport& mouse) {
    if (sequence.size() < 9 || sequence.compare(0, 3, "\033[<") != 0) return false;
    const char final = sequence.back();
    if (final != 'M' && final != 'm') return false;
    int values[3] = {0, 0, 0};
    int field = 0;
    bool digits = false;
    for (size_t i = 3; i + 1 < sequence.size(); ++i) {
        const char c = sequence[i];
        if (c >= '0' && c <= '9' && values[field] < 10000) {
            values[field] = values[field] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && digits && field < 2) {
            ++field;
            digits = false;
        } else {
            return false;
        }
    }
    if (field != 2 || !digits) return false;
    mouse = MouseReport{values[0], final == 'm', values[1], values[2]};
    return true;
}
void EmitKey(std::deque<DecodedKey>& out, uint8_t code, bool extended) {
    Emit(out, KeyEvent::Key, PcKey{code, extended});
}

}  // namespace

// Alt with a character: letters and digits, then the punctuation keys of the
// enhanced keyboard.
uint8_t AltScanCode(wint_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return hosted::kLetterScan[c - 'A'];
    if (c >= '0' && c <= '9') return hosted::kAltDigitScan[c - '0'];
    static const struct { wint_t c; hosted::Key key; } kControls[] = {
        {8, hosted::Key::Backspace}, {127, hosted::Key::Backspace}, {9, hosted::Key::Tab}, {13, hosted::Key::Enter}};
    for (const auto& control : kControls)
        if (control.c == c) return hosted::CodesOf(control.key).scan[hosted::kAlt];
    static const struct { wint_t c; uint8_t scan; } kPunctuation[] = {
        {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40},
        {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52}, {'/', 53},
    };
    for (const auto& other : kPunctuation)
        if (other.c == c) return other.scan;
    return 0;
}

bool PlainFromCharacter(wint_t c, PcKey& key) {
    if (c == kDel) c = 8;  // Backspace; a pasted glyph of byte 127 stays that byte
    const int byte = c < 128 ? static_cast<int>(c) : cp437::FromCodePoint(static_cast<char32_t>(c));
    // The glyph of a control code (☺ is 1, ♪ 13) types no control.
    if (byte < 0 || byte > 255 || (c >= 128 && byte < 32)) return false;
    key.code = static_cast<uint8_t>(byte);
    key.extended = false;
    return true;
}

void KeyDecoder::Reset() {
    state_ = State::Ground;
    sequence_.clear();
    length_ = 0;
    intermediates_ = malformed_ = afterString_ = pastFinal_ = eightBit_ = false;
    mouseBytes_ = 0;
}

void KeyDecoder::StartEscape(bool afterString) {
    Reset();
    state_ = State::Escape;
    sequence_ = "\033";
    length_ = 1;
    afterString_ = afterString;
}

int KeyDecoder::WaitMs() const {
    switch (state_) {
    case State::Ground: return 0;
    case State::Escape: return afterString_ ? kSequenceDelay : kEscapeDelay;  // ST's backslash due
    case State::Control:
    case State::String: return length_ == 2 ? kEscapeDelay : kSequenceDelay;
    case State::MouseBytes: return kSequenceDelay;
    }
    return 0;
}

void KeyDecoder::Feed(wint_t c, std::deque<DecodedKey>& out) {
    switch (state_) {
    case State::Ground: return FeedGround(c, out);
    case State::Escape: return FeedEscape(c, out);
    case State::Control: return FeedControl(c, out);
    case State::String:
        if (c == kEsc) return StartEscape(true);  // the string ends; a backslash after it is ST
        if (c == kBel || c == kStringTerminator || c == kCan || c == kSub) return Reset();
        if (c == kCtrlC) return Emit(out, KeyEvent::Break);
        ++length_;
        return;
    case State::MouseBytes:
        if (c < 0x20) {  // no report byte is a control: the report was cut off
            Reset();
            return FeedGround(c, out);
        }
        mouseValues_[kMouseReportBytes - mouseBytes_] = static_cast<int>(c - kMouseByteOffset);
        if (--mouseBytes_ == 0) {
            // Button 3 is a release of whichever was down.
            const int button = mouseValues_[0];
            const MouseReport mouse{button, (button & 3) == 3, mouseValues_[1], mouseValues_[2]};
            Reset();
            EmitMouse(out, mouse);
        }
        return;
    }
}

void KeyDecoder::FeedGround(wint_t c, std::deque<DecodedKey>& out) {
    if (c == kEsc) return StartEscape(false);
    if (c >= 0x80 && c <= 0x9F) {  // a C1 control: Esc and its letter in one character
        const wint_t letter = c - 0x40;
        if (letter != '[' && letter != 'O' && !IsStringIntroducer(letter)) return;  // no key starts so
        StartEscape(false);
        FeedEscape(letter, out);
        eightBit_ = true;
        return;
    }
    if (c == kCtrlC) return Emit(out, KeyEvent::Break);
    if (c == kSub) return Emit(out, KeyEvent::Suspend);  // Ctrl-Z
    PcKey key;
    if (PlainFromCharacter(c, key)) Emit(out, KeyEvent::Key, key);
    else if (c >= 128) Emit(out, KeyEvent::Unknown);
}

void KeyDecoder::FeedEscape(wint_t c, std::deque<DecodedKey>& out) {
    if (afterString_ && c == '\\') return Reset();  // ST: the string's end
    bool loneEsc = !afterString_;
    if (c == kEsc) {
        if (loneEsc) EmitKey(out, kEsc, false);
        return StartEscape(false);
    }
    if (c < 128) {
        sequence_ += static_cast<char>(c);
        ++length_;
        bool prefix = false;
        if (MatchKnown(out, prefix)) return;
        if (c == '[' || c == 'O') {
            state_ = State::Control;
            return;
        }
        if (IsStringIntroducer(c)) {
            state_ = State::String;
            return;
        }
    }
    // Esc typed with another key: Alt. An Alt key the PC does not have is
    // dropped whole, never taken for Esc; the breaking keys still act. After
    // a string's end the key is typed.
    Reset();
    if (!loneEsc) return FeedGround(c, out);
    if (c >= 0x80 && c <= 0x9F) {  // a C1 control starts anew, as Esc would: this Esc was the key
        EmitKey(out, kEsc, false);
        return FeedGround(c, out);
    }
    if (uint8_t scan = AltScanCode(c)) return EmitKey(out, scan, true);
    if (c == kCtrlC) return Emit(out, KeyEvent::Break);
    if (c == kSub) return Emit(out, KeyEvent::Suspend);
}

void KeyDecoder::FeedControl(wint_t c, std::deque<DecodedKey>& out) {
    if (c == kEsc) return StartEscape(false);  // a new sequence cuts this one off
    if (c == kCan || c == kSub) return Reset();
    if (c == kCtrlC) return Emit(out, KeyEvent::Break);
    if (c < 0x20 || c == kDel) return;  // controls inside a sequence do not end it
    ++length_;
    if (c >= 128 || sequence_.size() >= kKeptSequence) {
        malformed_ = true;
    } else {
        sequence_ += static_cast<char>(c);
    }
    bool prefix = false;
    if (!malformed_ && MatchKnown(out, prefix)) return;
    if (pastFinal_) {
        if (!prefix) Reset();
        return;
    }
    if (IsParameter(c)) {
        if (intermediates_) malformed_ = true;
    } else if (IsIntermediate(c)) {
        intermediates_ = true;
    } else if (IsFinal(c)) {
        if (prefix) {  // a known key goes on past the final byte (the Linux console's F1-F5)
            pastFinal_ = true;
        } else if (!malformed_ && sequence_ == "\033[M") {
            state_ = State::MouseBytes;
            mouseBytes_ = kMouseReportBytes;
        } else if (MouseReport mouse; !malformed_ && SgrMouseReport(sequence_, mouse)) {
            Reset();
            EmitMouse(out, mouse);
        } else {
            Reset();  // complete, and no key: dropped
        }
    } else {
        malformed_ = true;
    }
}

// The sequence so far is a known key (emitted, and the decoder is back at
// rest) or the start of one (prefix).
bool KeyDecoder::MatchKnown(std::deque<DecodedKey>& out, bool& prefix) {
    prefix = false;
    if (!known_.empty()) {
        auto it = known_.lower_bound(sequence_);
        if (it != known_.end() && it->first == sequence_) {
            PcKey key = it->second;
            Reset();
            Emit(out, KeyEvent::Key, key);
            return true;
        }
        prefix = it != known_.end() && it->first.compare(0, sequence_.size(), sequence_) == 0;
    }
    PcKey key;
    const Match match = rule_ ? rule_(sequence_, key) : Match::None;
    if (match == Match::Key) {
        Reset();
        Emit(out, KeyEvent::Key, key);
        return true;
    }
    prefix = prefix || match == Match::Prefix;
    return false;
}

void KeyDecoder::Expire(std::deque<DecodedKey>& out) {
    bool loneEsc = state_ == State::Escape && !afterString_;
    bool introducerOnly = (state_ == State::Control || state_ == State::String) && length_ == 2 && !eightBit_;
    wint_t introducer = sequence_.size() > 1 ? static_cast<unsigned char>(sequence_[1]) : 0;
    Reset();
    if (loneEsc) return EmitKey(out, kEsc, false);
    if (!introducerOnly) return;  // an unfinished sequence: dropped
    if (uint8_t scan = AltScanCode(introducer)) EmitKey(out, scan, true);
}

}  // namespace term
