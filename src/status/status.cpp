// Row 25: the key read, the status line, the position indicator, messages and
// the dialogs' prompt text.
#include "status/status.h"

#include "common/console_text.h"
#include "common/keys.h"
#include "common/number.h"
#include "common/program.h"
#include "runtime/runtime.h"
#include "screen/cursor.h"
#include "screen/video.h"

namespace {

constexpr uint8_t kMessageAttr = 0xF0;  // black on bright white
constexpr uint8_t kPromptAttr = 0x1E;   // yellow on blue
constexpr uint16_t kMessageMs = 2000;
constexpr uint8_t kIndicatorColumn = 76;
constexpr uint8_t kIndicatorWidth = 4;
// A large block's lines, and the blank rows past its end, reach five digits;
// a classic block's never do.
constexpr uint16_t kFiveDigits = 10000;
constexpr bool kFiveDigitLines = kMostLineEnds + kStatusRow >= kFiveDigits;
constexpr uint8_t kPrintHintColumn = 9;
constexpr uint8_t kStatusIndent = 17;

// The words of the status line that a click stands for as keys: their first
// and last columns in the line DrawStatusLine writes. "<P>rint" is there only
// when printing is offered, and P does nothing otherwise.
struct StatusWord {
    uint8_t first;
    uint8_t last;
    uint8_t code;
    bool extended;
};
const StatusWord kStatusWords[] = {
    {9, 15, 'P', false},         // <P>rint
    {18, 23, 'F', false},        // <F>ind
    {26, 33, 'R', false},        // <R>epeat
    {36, 43, kScanF1, true},     // F1: Help
    {46, 46, kScanUp, true},     // the up arrow
    {48, 48, kScanDown, true},   // the down arrow
    {50, 53, kScanPgUp, true},   // PgUp
    {55, 56, kScanPgDn, true},   // Dn
    {58, 59, kScanHome, true},   // Hm
    {61, 63, kScanEnd, true},    // End
    {66, 74, kEscKey, false},    // Esc: quit
};

}  // namespace

uint8_t StatusKeyAt(uint8_t column, bool& extended) {
    for (const StatusWord& word : kStatusWords) {
        if (column >= word.first && column <= word.last) {
            extended = word.extended;
            return word.code;
        }
    }
    return 0;
}

uint8_t GetKey() {
    const uint8_t code = ReadKey();
    Program.ExtendedKey = code == 0;
    return Program.ExtendedKey ? ReadKey() : code;
}

void DrawStatusLine(const DocumentIndex& index) {
    const uint8_t attr = Program.StatusAttr;
    FillAt(CellAt(1, kStatusRow), CellValue(attr, ' '), kStatusIndent);
    // \x18 and \x19: the up and down arrow glyphs.
    WriteAt(CellAt(kStatusIndent + 1, kStatusRow), attr, "<F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit L:  ");
    if (index.PrintAllowed || index.FileAllowed) WriteAt(CellAt(kPrintHintColumn, kStatusRow), attr, "<P>rint, ");
}

void ShowPosition(const DocumentIndex& index, const ViewerState& state) {
    const uint8_t saved = CurrentAttr();
    SetCurrentAttr(Program.StatusAttr);
    WriteAt(CellAt(1, kStatusRow), Program.StatusAttr, state.BottomLine < index.LastLine ? " More.." : " End   ");
    if (kFiveDigitLines && state.BottomLine >= kFiveDigits) {
        // Five digits take column 80 too, written in place: console output
        // there would scroll the screen.
        uint8_t digits[kNumberDigitsSize];
        WriteAt(CellAt(kIndicatorColumn, kStatusRow), Program.StatusAttr, digits,
                NumberDigits(state.BottomLine, digits));
    } else {
        SetCursorPos(kIndicatorColumn, kStatusRow);
        WriteConsoleNumber(state.BottomLine, kIndicatorWidth);
        WriteAt(CellAt(kScreenColumns, kStatusRow), Program.StatusAttr, " ");
    }
    SetCurrentAttr(saved);
}

void ShowMessage(const DocumentIndex& index, const char* text) {
    // Row 25 is the page's last row: nothing may run past it.
    const uint8_t length = LiteralLength(text);
    const uint8_t shown = length < kScreenColumns ? length : kScreenColumns;
    WriteAt(CellAt(1, kStatusRow), kMessageAttr, reinterpret_cast<const uint8_t*>(text), shown);
    if (shown < kScreenColumns) WriteAt(CellAt(static_cast<uint8_t>(shown + 1), kStatusRow), kMessageAttr, " ");
    Delay(kMessageMs);
    DrawStatusLine(index);
}

uint8_t WritePrompt(uint8_t column, const char* text) {
    WriteAt(CellAt(column, kStatusRow), kPromptAttr, text);
    return static_cast<uint8_t>(column + LiteralLength(text));
}
