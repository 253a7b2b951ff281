// Byte sequences as terminals send them become the PC keys the reader's
// tables expect, under the terminal types the reader meets most.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/term/keys.h"
#include "platform/term/terminfo.h"

namespace {

// The key reader on the slave side of a pseudo terminal whose master side the
// test types into, with the terminal database's description of type.
class TypedScreen {
public:
    // Opens the pseudo terminal, makes its slave side raw and starts the reader there. When
    // openpty fails or the type has no description, ready_ stays false and the reader is not
    // started, so a test must check Ready before it types.
    explicit TypedScreen(const char* type) {
        std::setlocale(LC_ALL, "C.UTF-8");
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        termios modes;
        tcgetattr(slave_, &modes);
        // Without raw mode the line discipline would act on the bytes first: \003 would be taken
        // as the interrupt character, and \r would arrive as \n, 10 instead of the 13 expected for
        // Enter.
        cfmakeraw(&modes);
        tcsetattr(slave_, TCSANOW, &modes);
        terminfo::Capabilities capabilities;
        ready_ = terminfo::Describe(slave_, capabilities, type);
        if (ready_) reader_.Start(slave_);
    }
    ~TypedScreen() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Ready() const { return ready_; }

    // Types the bytes and returns the keys read, e.g. "0:72 27 break".
    std::string Keys(const std::string& bytes) {
        // A short write comes back as text that equals no expected key list, so the comparison
        // fails and shows why.
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "write failed";
        return Read();
    }

    // Types the pieces with a pause after each, as a slow link delivers them.
    std::string KeysInPieces(const std::vector<std::string>& pieces, int pauseMs) {
        // The pieces are typed from a second thread because Read, on this one, must be polling
        // while the pauses run. The lambda holds references to the arguments, so the thread is
        // joined before the return.
        std::thread typist([&] {
            for (const std::string& piece : pieces) {
                if (write(master_, piece.data(), piece.size()) < 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
        });
        std::string keys = Read();
        typist.join();
        return keys;
    }

private:
    // Collects keys until the slave side falls silent: poll waits for bytes, then Take is called
    // until it returns None, since one read can hold several keys.
    std::string Read() {
        std::string keys;
        pollfd wait = {slave_, POLLIN, 0};
        // Up to 10 seconds for the first key, but only 30 ms of silence after it. A sequence
        // dropped whole adds nothing to keys, so the long wait still holds while a later piece is
        // on its way.
        while (poll(&wait, 1, keys.empty() ? 10000 : 30) > 0) {
            term::PcKey key;
            term::MouseReport mouse;
            for (;;) {
                term::KeyEvent event = reader_.Take(key, mouse);
                if (event == term::KeyEvent::None) break;
                if (!keys.empty()) keys += ' ';
                if (event == term::KeyEvent::Break) keys += "break";
                else if (event == term::KeyEvent::Resize) keys += "resize";
                else if (event == term::KeyEvent::Unknown) keys += "bell";
                else if (event == term::KeyEvent::Pointer) keys += "mouse";
                else keys += (key.extended ? "0:" : "") + std::to_string(key.code);
            }
        }
        return keys;
    }

    // Both stay at -1 when openpty fails, which tells the destructor to close nothing.
    int master_ = -1, slave_ = -1;
    bool ready_ = false;
    term::KeyReader reader_;
};

// One typed string and the keys it must yield, in the form Keys returns: codes parted by blanks,
// with 0: before an extended one, so 0:72 is Up and a bare 72 is H.
struct KeyCase {
    const char* name;
    const char* bytes;
    const char* keys;
};

// Every key of the key loop, the help box and the field editor, in the
// forms xterm and tmux send them (cursor keys in both the normal and the
// application form).
const KeyCase kCases[] = {
    {"Space", " ", "32"},
    {"Down", "\033[B", "0:80"},
    {"Down, application mode", "\033OB", "0:80"},
    {"Up", "\033[A", "0:72"},
    {"Up, application mode", "\033OA", "0:72"},
    {"Left", "\033OD", "0:75"},
    {"Right", "\033[C", "0:77"},
    {"PgDn", "\033[6~", "0:81"},
    {"PgUp", "\033[5~", "0:73"},
    {"Home, xterm", "\033OH", "0:71"},
    {"Home, CSI H", "\033[H", "0:71"},
    {"Home, tmux", "\033[1~", "0:71"},
    {"End, xterm", "\033OF", "0:79"},
    {"End, tmux", "\033[4~", "0:79"},
    {"Ins", "\033[2~", "0:82"},
    {"Del", "\033[3~", "0:83"},
    {"Ctrl-PgUp", "\033[5;5~", "0:132"},
    {"Ctrl-PgDn", "\033[6;5~", "0:118"},
    {"F1", "\033OP", "0:59"},
    {"F1, VT220 form", "\033[11~", "0:59"},
    {"F2 F3 F4", "\033OQ\033OR\033OS", "0:60 0:61 0:62"},
    {"F5 to F10", "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~", "0:63 0:64 0:65 0:66 0:67 0:68"},
    {"Shift-F1", "\033[1;2P", "0:84"},
    {"Shift-F3", "\033[1;2R", "0:86"},
    {"Shift-F5 F6 F7", "\033[15;2~\033[17;2~\033[18;2~", "0:88 0:89 0:90"},
    {"Shift-F10", "\033[21;2~", "0:93"},
    {"Ctrl-F1", "\033[1;5P", "0:94"},
    {"Ctrl-F10", "\033[21;5~", "0:103"},
    {"Alt-F1", "\033[1;3P", "0:104"},
    {"Alt-F2", "\033[1;3Q", "0:105"},
    {"Alt-F8", "\033[19;3~", "0:111"},
    {"Alt-F9", "\033[20;3~", "0:112"},
    {"Alt-F10", "\033[21;3~", "0:113"},
    {"Alt-1 to Alt-9", "\0331\0332\0333\0334\0335\0336\0337\0338\0339",
     "0:120 0:121 0:122 0:123 0:124 0:125 0:126 0:127 0:128"},
    {"Alt-0", "\0330", "0:129"},
    {"Alt-D", "\033d", "0:32"},
    {"Alt-Q, Alt-M", "\033q\033M", "0:16 0:50"},
    {"Alt-]", "\033]", "0:27"},
    {"Esc alone", "\033", "27"},
    {"Esc twice", "\033\033", "27 27"},
    {"Esc then Up", "\033\033[A", "27 0:72"},
    {"letters and digits", "fFrRpP19", "102 70 114 82 112 80 49 57"},
    {"Enter", "\r", "13"},
    {"Backspace", "\177", "8"},
    {"Ctrl-H", "\010", "8"},
    {"Tab", "\t", "9"},
    {"Shift-Tab", "\033[Z", "0:15"},
    {"Ctrl-C breaks", "\003", "break"},
    {"keys no key maps to, between two that are", "\033[A\033[29~\033[5P\033[97;5u\033]11;?\007\033[B", "0:72 0:80"},
    {"a click's two mouse reports", "\033[<0;10;5M\033[<0;10;5m", "mouse mouse"},
    {"a code page 437 letter", "\xc3\xa9", "130"},
    {"a character code page 437 lacks", "\xe2\x82\xac" "a", "bell 97"},
    {"Alt with characters beyond ASCII", "\033\xc3\xa9" "a" "\033\xe2\x82\xac" "b", "97 98"},
};

class KeysUnder : public ::testing::TestWithParam<const char*> {};

// One screen serves the whole table, so the cases share the reader's state: a case that left a
// sequence half read would spoil the one after it.
TEST_P(KeysUnder, EveryReaderKeyArrivesWithItsPcCode) {
    TypedScreen screen(GetParam());
    ASSERT_TRUE(screen.Ready()) << "no terminal description for " << GetParam();
    for (const KeyCase& c : kCases) EXPECT_EQ(screen.Keys(c.bytes), c.keys) << c.name << " under " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysUnder, ::testing::Values("xterm-256color", "tmux-256color", "screen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // xterm-256color becomes xterm_256color.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A sequence split by a pause shorter than the decoder's wait is still one
// key, or still dropped whole.
TEST(KeysUnderXterm, SequencesSplitAcrossReads) {
    TypedScreen screen("xterm-256color");
    ASSERT_TRUE(screen.Ready());
    // The first sequence, 29~, maps to no key and vanishes; the second, 6;5~, is Ctrl-PgDn. A
    // decoder that gave up at the pause would type 9 and ~ as 57 and 126.
    EXPECT_EQ(screen.KeysInPieces({"\033[2", "9~", "\033[6;", "5~"}, 30), "0:118");
    // The last cut falls between the Esc and the backslash that together end the string, so
    // neither may come out as a key; only the x does.
    EXPECT_EQ(screen.KeysInPieces({"\033]11;rgb:", "0/0/0\033", "\\x"}, 30), "120");
}

// Letter case makes no difference (m here and M in the key table both give 50), digits run from
// 120 for 1 to 129 for 0, and a result of 0 means that the PC has no such Alt key.
TEST(AltScanCode, LettersDigitsAndPunctuation) {
    const struct { wint_t c; uint8_t scan; } cases[] = {
        {'q', 16}, {'P', 25}, {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50},
        {'1', 120}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'!', 0}, {'~', 0},
    };
    for (const auto& c : cases) EXPECT_EQ(term::AltScanCode(c.c), c.scan) << "Alt-" << static_cast<char>(c.c);
}

}  // namespace
