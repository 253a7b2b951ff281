// The PC keyboard table gives the codes the reader's key loop reads, and its
// letter scan codes are the keyboard's rows in order.
#include <string>

#include <gtest/gtest.h>

#include "common/keys.h"
#include "platform/hosted/keyboard.h"

namespace {

using hosted::CodesOf;
using hosted::Key;

TEST(Keyboard, CodesAreTheOnesTheReaderReads) {
    const struct {
        Key key;
        hosted::Modifier modifier;
        uint8_t code;  // the character of a plain key, else the scan code
    } cases[] = {
        {Key::Esc, hosted::kAlone, kEscKey},          {Key::Enter, hosted::kAlone, kEnterKey},
        {Key::Backspace, hosted::kAlone, kBackspaceKey}, {Key::Space, hosted::kAlone, kSpaceKey},
        {Key::F1, hosted::kAlone, kScanF1},           {Key::Home, hosted::kAlone, kScanHome},
        {Key::Up, hosted::kAlone, kScanUp},           {Key::PgUp, hosted::kAlone, kScanPgUp},
        {Key::Left, hosted::kAlone, kScanLeft},       {Key::Right, hosted::kAlone, kScanRight},
        {Key::End, hosted::kAlone, kScanEnd},         {Key::Down, hosted::kAlone, kScanDown},
        {Key::PgDn, hosted::kAlone, kScanPgDn},       {Key::Ins, hosted::kAlone, kScanIns},
        {Key::Del, hosted::kAlone, kScanDel},         {Key::PgDn, hosted::kCtrl, kScanCtrlPgDn},
        {Key::PgUp, hosted::kCtrl, kScanCtrlPgUp},
    };
    for (const auto& c : cases) {
        const hosted::KeyCodes& codes = CodesOf(c.key);
        const uint8_t code = c.modifier == hosted::kAlone && codes.character ? codes.character : codes.scan[c.modifier];
        EXPECT_EQ(code, c.code) << codes.name << " with modifier " << int(c.modifier);
    }
    EXPECT_EQ(hosted::kAltDigitScan[1], kScanAlt1);
    EXPECT_EQ(hosted::kAltDigitScan[9], kScanAlt1 + 8);
    EXPECT_EQ(hosted::kAltDigitScan[0], kScanAlt0);
}

TEST(Keyboard, TheTableIsInKeyOrder) {
    EXPECT_EQ(std::string(CodesOf(Key::Esc).name), "Esc");
    EXPECT_EQ(std::string(CodesOf(Key::Centre).name), "Centre");
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(CodesOf(hosted::FunctionKey(n)).name, "F" + std::to_string(n));
        EXPECT_EQ(CodesOf(hosted::FunctionKey(n)).character, 0) << n;
    }
    // Shift, Ctrl and Alt with F1..F10 come in runs of ten.
    for (int m = hosted::kShift; m <= hosted::kAlt; ++m)
        EXPECT_EQ(CodesOf(Key::F10).scan[m], CodesOf(Key::F1).scan[m] + 9) << m;
}

// The scan codes run along the keyboard's rows: Q..P from 16, A..L from 30, Z..M from 44.
TEST(Keyboard, LetterScanCodesFollowTheRows) {
    const struct {
        const char* row;
        int first;
    } rows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
    for (const auto& r : rows)
        for (int i = 0; r.row[i]; ++i) EXPECT_EQ(hosted::kLetterScan[r.row[i] - 'A'], r.first + i) << r.row[i];
}

}  // namespace
