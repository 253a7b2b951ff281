// The input decoder against sequences of every shape: what a key maps to
// arrives as that key, what none maps to is dropped whole, whether it comes
// in one read or in pieces, and a pause decides only where the terminal's
// rules leave it open (a lone Esc, Esc with an introducer).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/term/keys.h"

namespace {

// A pause longer than the decoder waits: the input stops there.
const char32_t* const kPause = nullptr;

struct DecodeCase {
    const char* name;
    std::vector<const char32_t*> reads;
    const char* keys;
};

const DecodeCase kCases[] = {
    // Keys the reader knows, whole and in pieces.
    {"Up", {U"\033[A"}, "0:72"},
    {"Up, application mode", {U"\033OA"}, "0:72"},
    {"Ctrl-PgDn in three reads", {U"\033", U"[6;", U"5~"}, "0:118"},
    {"the Linux console's F1 past its final byte", {U"\033[[", U"A"}, "0:59"},
    {"keypad digits and Enter in application mode", {U"\033Op\033Oy\033OM"}, "48 57 13"},
    // Control sequences no key maps to: dropped with all their bytes.
    {"CSI 29 ~ types no digits", {U"\033[29~x"}, "120"},
    {"CSI 5 P opens nothing", {U"\033[5Px"}, "120"},
    {"a CSI-u key", {U"ab\033[97;5uc"}, "97 98 99"},
    // Mouse reports: the button, the cell, pressed or let go.
    {"an SGR click, split", {U"\033[<0;1", U"0;5M\033[<0;10;5m", U"x"}, "press 0@10,5 release 0@10,5 120"},
    {"SGR wheel, right button, Ctrl-click", {U"\033[<65;3;4M\033[<2;80;25M\033[<16;1;1M"},
     "press 65@3,4 press 2@80,25 press 16@1,1"},
    {"SGR reports that are none", {U"\033[<0;10Mx\033[<0;1;2;3Mx\033[<;1;2Mx\033[<0;1;2Xx"}, "120 120 120 120"},
    {"an X10 report's raw bytes, then its release", {U"\033[M !\u00e0x\033[M#!!"}, "press 0@1,192 120 release 3@1,1"},
    {"focus in and out", {U"\033[I\033[O"}, ""},
    {"bracketed paste marks the text only", {U"\033[200~hi\033[201~"}, "104 105"},
    {"intermediates: a mode report", {U"\033[?1;2$yx"}, "120"},
    {"SS3 with no key", {U"\033Ozx"}, "120"},
    {"a parameter after an intermediate", {U"\033[1 2qx"}, "120"},
    {"a character beyond ASCII inside", {U"\033[1\u00e9qx"}, "120"},
    {"a sequence too long to be a key", {U"\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16~x"}, "120"},
    {"the Linux prefix with another letter", {U"\033[[Zx"}, "120"},
    // Controls inside a sequence: Ctrl-C still breaks, CAN ends it, Esc starts anew.
    {"Ctrl-C inside", {U"\033[2\0039~x"}, "break 120"},
    {"CAN cancels", {U"\033[2\030x"}, "120"},
    {"SUB cancels, it is no Ctrl-Z there", {U"\033[2\032x"}, "120"},
    {"a carriage return inside neither ends it nor types", {U"\033[1\r;5Px"}, "0:94 120"},
    {"Esc cuts a sequence off", {U"\033[2\033[A"}, "0:72"},
    // C1 controls: the one-character forms of the introducers.
    {"8-bit CSI", {U"\u009b29~x"}, "120"},
    {"8-bit SS3 key", {U"\u008fA"}, "0:72"},
    {"8-bit OSC up to 8-bit ST", {U"\u009d0;t\u009cx"}, "120"},
    {"8-bit CSI alone, and another C1 control", {U"\u009b", kPause, U"\u0085x"}, "120"},
    // Strings: up to BEL or ST, the ST's Esc no Esc key.
    {"OSC up to BEL", {U"\033]11;rgb:0000/0000/0000\007x"}, "120"},
    {"OSC up to ST, split", {U"\033]0;ti", U"tle\033", U"\\x"}, "120"},
    {"DCS", {U"\033P1$r0m\033\\x"}, "120"},
    {"SOS, PM and APC", {U"\033Xa\033\\\033^b\033\\\033_c\033\\x"}, "120"},
    {"an OSC cut off by a key", {U"\033]abc\033[A"}, "0:72"},
    {"ST's backslash late", {U"\033]0;t\033", kPause, U"x"}, "120"},
    // Esc and Alt: told apart by the pause after them.
    {"Esc alone", {U"\033"}, "27"},
    {"Esc twice", {U"\033\033"}, "27 27"},
    {"Esc then Up", {U"\033\033[A"}, "27 0:72"},
    {"Alt-D", {U"\033d"}, "0:32"},
    {"Alt with a key the PC has no Alt key for: dropped whole", {U"\033!x\033 y"}, "120 121"},
    {"Alt with characters beyond ASCII: dropped whole", {U"\033\u00e9x\033\u00fcy\033\u20acz"}, "120 121 122"},
    {"Alt with Ctrl-C or Ctrl-Z", {U"\033\003\033\032"}, "break suspend"},
    {"Esc, then an 8-bit CSI key", {U"\033\u009bA"}, "27 0:72"},
    {"Alt-[ and Alt-]", {U"\033[", kPause, U"\033]"}, "0:26 0:27"},
    {"Alt-O and Alt-P", {U"\033O", kPause, U"\033P"}, "0:24 0:25"},
    {"Alt-_ and Alt-^: no such keys", {U"\033_", kPause, U"\033^", kPause, U"x"}, "120"},
    // A sequence cut off by a pause is dropped; what comes next is typed.
    {"cut off mid-way", {U"\033[2", kPause, U"x"}, "120"},
    {"a string never ended", {U"\033]0;t", kPause, U"x"}, "120"},
    {"a mouse report cut short", {U"\033[M !", kPause, U"x"}, "120"},
    // Plain keys.
    {"Ctrl-C and Ctrl-Z", {U"\003\032"}, "break suspend"},
    {"Backspace as DEL", {U"\177"}, "8"},
    {"code page 437 letters and signs", {U"\u00e9\u00fc\u00f1\u00a3\u00bd\u2500\u00a0"}, "130 129 164 156 171 196 255"},
    {"the glyph of byte 127 pasted is that byte, not Backspace", {U"\u2302"}, "127"},
    {"a character code page 437 lacks: the bell", {U"\u20aca"}, "bell 97"},
    {"glyphs of control codes are no keys", {U"\u263a\u266ax"}, "bell bell 120"},
};

std::string Describe(std::deque<term::DecodedKey>& decoded) {
    std::string keys;
    for (const term::DecodedKey& d : decoded) {
        if (!keys.empty()) keys += ' ';
        if (d.event == term::KeyEvent::Break) keys += "break";
        else if (d.event == term::KeyEvent::Suspend) keys += "suspend";
        else if (d.event == term::KeyEvent::Unknown) keys += "bell";
        else if (d.event == term::KeyEvent::Pointer)
            keys += (d.mouse.release ? "release " : "press ") + std::to_string(d.mouse.button) + "@" +
                    std::to_string(d.mouse.column) + "," + std::to_string(d.mouse.row);
        else keys += (d.key.extended ? "0:" : "") + std::to_string(d.key.code);
    }
    decoded.clear();
    return keys;
}

TEST(KeyDecoder, SequencesOfEveryShape) {
    for (const DecodeCase& c : kCases) {
        term::KeyDecoder decoder;
        term::DefineBuiltInKeys(decoder);
        std::deque<term::DecodedKey> out;
        for (const char32_t* read : c.reads) {
            if (read == kPause) {
                decoder.Expire(out);
                continue;
            }
            for (const char32_t* p = read; *p; ++p) decoder.Feed(static_cast<wint_t>(*p), out);
        }
        decoder.Expire(out);  // the input ends
        EXPECT_EQ(Describe(out), c.keys) << c.name;
        EXPECT_EQ(decoder.WaitMs(), 0) << c.name << ": still waiting after the input ended";
    }
}

// A lone Esc and an introducer wait briefly; a sequence under way longer.
TEST(KeyDecoder, WaitsLongerInsideASequence) {
    const struct {
        const char32_t* typed;
        int wait;
    } cases[] = {
        {U"x", 0},
        {U"\033", term::kEscapeDelay},
        {U"\033[", term::kEscapeDelay},
        {U"\033]", term::kEscapeDelay},
        {U"\033[2", term::kSequenceDelay},
        {U"\033]0;", term::kSequenceDelay},
        {U"\033]0;t\033", term::kSequenceDelay},
        {U"\033[M", term::kSequenceDelay},
    };
    for (const auto& c : cases) {
        term::KeyDecoder decoder;
        term::DefineBuiltInKeys(decoder);
        std::deque<term::DecodedKey> out;
        for (const char32_t* p = c.typed; *p; ++p) decoder.Feed(static_cast<wint_t>(*p), out);
        EXPECT_EQ(decoder.WaitMs(), c.wait) << std::u32string(c.typed).size() << " characters";
    }
}

}  // namespace
