// Following links: digit labels on the screen, menu picks, the main menu.
#include "navigation/links.h"

#include "common/console_text.h"
#include "common/number.h"
#include "page/renderer.h"
#include "status/status.h"
#include "text/index.h"

namespace {

constexpr uint8_t kScannedLineEnds = 23;  // the screen's lines and the one below
constexpr uint16_t kMainMenuRowsAbove = 8;

}  // namespace

void JumpToLine(const DocumentIndex& index, ViewerState& state, uint16_t linkPos) {
    // SearchText keeps the first 28 digits; the number is read at its full
    // value from the significant digits (a cut text can only be too large).
    Clear(Program.SearchText);
    PString significant;
    Clear(significant);
    bool anyDigit = false;
    for (uint16_t q = static_cast<uint16_t>(linkPos + 1); IsDigit(TextAt(index, q)); ++q) {
        const uint8_t c = TextAt(index, q);
        anyDigit = true;
        if (Program.SearchText.Length < kSearchTextSize) Append(Program.SearchText, c);
        if (significant.Length > 0 || c != '0') Append(significant, c);
    }
    int32_t line = 0;
    const bool valid = anyDigit && (significant.Length == 0 || TextToNumber(significant, line)) && line >= 1 &&
                       line <= static_cast<int32_t>(index.LastLine);
    if (!valid) {
        SoundBell();
        ShowMessage(index, "Invalid line number");
        return;
    }
    ShowPageFrom(index, state, static_cast<uint16_t>(line));
}

void FollowDigitLink(const DocumentIndex& index, ViewerState& state, uint8_t key) {
    uint16_t p = index.LineTable[TopLine(state)];
    uint8_t lineEnds = 0;
    for (; p <= index.EndPos; ++p) {
        // The byte at p is examined here: counted as a line end, or tried as a label.
        for (;;) {
            const uint8_t c = TextAt(index, p);
            if (c == kLineEnd) ++lineEnds;
            if (c != key) {
                if (lineEnds > kScannedLineEnds) return;
                break;
            }
            ++p;
            while (p <= index.EndPos && IsAttributeCode(TextAt(index, p))) ++p;
            if (p > index.EndPos) return;
            if (TextAt(index, p) == kLinkCode) {
                JumpToLine(index, state, p);
                return;
            }
        }
    }
}

void FollowLinkAt(const DocumentIndex& index, ViewerState& state, uint8_t column, uint8_t row) {
    const uint16_t line = static_cast<uint16_t>(TopLine(state) + row - kFirstTextRow);
    if (line > index.LastLine) return;
    const DrawnCell cell = CellOfColumn(index, index.LineTable[line], column);
    uint16_t link = cell.link;
    const uint8_t c = TextAt(index, cell.pos);
    if (c >= '1' && c <= '9') {
        uint16_t p = static_cast<uint16_t>(cell.pos + 1);
        while (IsAttributeCode(TextAt(index, p))) ++p;
        if (TextAt(index, p) == kLinkCode) link = p;
    }
    if (link != 0) JumpToLine(index, state, link);
}

void GoToMenuPick(const DocumentIndex& index, ViewerState& state, uint8_t n) {
    const uint8_t count = index.MenuPickCount;
    if (count == 0) return;
    if (n >= 1) {
        if (n <= count) JumpToLine(index, state, index.MenuPickTable[n]);
        return;
    }
    // The main menu: the first line that starts at or after the first pick.
    uint16_t i = 1;
    while (i <= index.LastLine && index.LineTable[i] < index.MenuPickTable[1]) ++i;
    if (i >= index.LastLine) return;
    const uint16_t top = i > kMainMenuRowsAbove ? static_cast<uint16_t>(i - kMainMenuRowsAbove) : 1;
    ShowPageFrom(index, state, top);
}
