// The viewer: program start, the key loop with its key tables, and the exit.
#include "viewer/viewer.h"

#include "common/console.h"
#include "common/keys.h"
#include "navigation/links.h"
#include "navigation/search.h"
#include "page/help.h"
#include "page/renderer.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "printing/print_job.h"
#include "screen/cursor.h"
#include "screen/display.h"
#include "screen/video.h"
#include "status/status.h"
#include "text/document.h"
#include "viewer/colours.h"

namespace {

// The one record of the running viewer: static, since the DOS stack is small.
ViewerState theViewer;

constexpr uint8_t kDefaultPageLength = 66;
constexpr uint8_t kTitleTabWidth = 8;

// ---- Movements ---------------------------------------------------------------
// B = BottomLine, L = LastLine; at a limit a key does nothing.

void MoveDown(ViewerState& s, uint8_t) {
    if (s.BottomLine >= s.LastLine) return;
    s.DrawPos = s.LineTable[s.BottomLine + 1];
    ScrollRows(ScrollDirection::ContentsUp);
    DrawRow(s, kLastTextRow);
}

void MoveUp(ViewerState& s, uint8_t) {
    if (s.BottomLine <= kTextRows) return;
    s.DrawPos = s.LineTable[s.BottomLine - kTextRows];
    s.BottomLine = static_cast<uint16_t>(s.BottomLine - 2);
    ScrollRows(ScrollDirection::ContentsDown);
    DrawRow(s, kFirstTextRow);
}

// The old bottom line becomes the top line, or the last page is shown.
void PageDown(ViewerState& s, uint8_t) {
    if (s.BottomLine >= s.LastLine) return;
    ShowPageFrom(s, s.BottomLine + kPageStep <= s.LastLine ? s.BottomLine : LastPageTop(s));
}

// The old top line becomes the bottom line, or the first page is shown.
void PageUp(ViewerState& s, uint8_t) {
    const bool roomAbove = s.BottomLine > kLinesAboveBottom + kPageStep + 1;
    ShowPageFrom(s, roomAbove ? static_cast<uint16_t>(TopLine(s) - kPageStep) : 1);
}

void GoHome(ViewerState& s, uint8_t) { ShowPageFrom(s, 1); }

void GoEnd(ViewerState& s, uint8_t) {
    if (s.LastLine <= kTextRows) return;
    ShowPageFrom(s, LastPageTop(s));
}

// ---- Commands ------------------------------------------------------------------

void Help(ViewerState& s, uint8_t) { ShowHelp(s); }
void MenuPick(ViewerState& s, uint8_t n) { GoToMenuPick(s, n); }
void DigitLink(ViewerState& s, uint8_t) { FollowDigitLink(s, s.CurrentKey); }
void Search(ViewerState& s, uint8_t kind) { RunSearch(s, static_cast<SearchKind>(kind)); }
void Quit(ViewerState& s, uint8_t) { ExitReader(s); }

void Print(ViewerState& s, uint8_t) {
    if (!Program.PrintAllowed && !Program.FileAllowed) return;
    PrintDocument(s);
    DrawStatusLine();
}

// ---- Key tables ------------------------------------------------------------------
// Looked up by the upper-cased code: other PC keys whose codes upper-case to
// one of these (Alt-D, Alt-F9, Shift-F5, ...) act the same on purpose.

struct KeyBinding {
    uint8_t code;
    void (*run)(ViewerState&, uint8_t);
    uint8_t argument;
};

constexpr uint8_t kFind = static_cast<uint8_t>(SearchKind::Find);
constexpr uint8_t kRepeat = static_cast<uint8_t>(SearchKind::Repeat);

constexpr uint8_t Alt(uint8_t digit) { return UpperCase(static_cast<uint8_t>(kScanAlt1 + digit - 1)); }

// Extended keys, and Space.
const KeyBinding kNavigationTable[] = {
    {kSpaceKey, MoveDown, 0},
    {kScanDown, MoveDown, 0},
    {kScanUp, MoveUp, 0},
    {kScanPgDn, PageDown, 0},
    {kScanPgUp, PageUp, 0},
    {kScanHome, GoHome, 0},
    {kScanCtrlPgUp, GoHome, 0},
    {kScanEnd, GoEnd, 0},
    {UpperCase(kScanCtrlPgDn), GoEnd, 0},
    {kScanF1, Help, 0},
    {Alt(1), MenuPick, 1}, {Alt(2), MenuPick, 2}, {Alt(3), MenuPick, 3},  // upper-cased from 120 .. 122
    {Alt(4), MenuPick, 4}, {Alt(5), MenuPick, 5}, {Alt(6), MenuPick, 6},
    {Alt(7), MenuPick, 7}, {Alt(8), MenuPick, 8}, {Alt(9), MenuPick, 9},
    {kScanAlt0, MenuPick, 0},
};

// Plain keys other than Space.
const KeyBinding kCommandTable[] = {
    {kEscKey, Quit, 0},  {'1', DigitLink, 0}, {'2', DigitLink, 0}, {'3', DigitLink, 0},
    {'4', DigitLink, 0}, {'5', DigitLink, 0}, {'6', DigitLink, 0}, {'7', DigitLink, 0},
    {'8', DigitLink, 0}, {'9', DigitLink, 0}, {'F', Search, kFind}, {'R', Search, kRepeat},
    {'P', Print, 0},
};

template <size_t N>
const KeyBinding* FindBinding(const KeyBinding (&table)[N], uint8_t code) {
    for (size_t i = 0; i < N; ++i) {
        if (table[i].code == code) return &table[i];
    }
    return nullptr;
}

void HandleKey(ViewerState& s) {
    const bool navigation = Program.ExtendedKey || s.CurrentKey == kSpaceKey;
    const KeyBinding* binding =
        navigation ? FindBinding(kNavigationTable, s.CurrentKey) : FindBinding(kCommandTable, s.CurrentKey);
    if (binding != nullptr) binding->run(s, binding->argument);
}

// ---- Start-up --------------------------------------------------------------------

// Row 1: the header's bytes after its first, tabs as 8 blanks, cut at column 80.
void DrawTitleRow(ViewerState& s) {
    const uint8_t attr = Program.StatusAttr;
    uint8_t column = 1;
    for (uint16_t p = 2; p + 2 <= s.BodyStart && column <= kScreenColumns; ++p) {
        uint8_t c = TextAt(s, p);
        if (c == kTab) {
            const uint8_t room = static_cast<uint8_t>(kScreenColumns + 1 - column);
            const uint8_t blanks = room < kTitleTabWidth ? room : kTitleTabWidth;
            FillAt(column, kTitleRow, attr, ' ', blanks);
            column = static_cast<uint8_t>(column + blanks);
        } else {
            WriteAt(column, kTitleRow, attr, &c, 1);
            ++column;
        }
    }
    s.DrawColumn = column;
    if (column <= kScreenColumns) {
        FillAt(column, kTitleRow, attr, ' ', static_cast<uint8_t>(kScreenColumns + 1 - column));
    }
    WriteAt(kScreenColumns, kTitleRow, attr, " ");
}

}  // namespace

[[noreturn]] void RunViewer(ViewerState& s) {
    Clear(Program.SearchText);
    s.SavedAttr = TextAttribute();
    SetTextMode80x25();
    Program.DisplayClass = !IsColourDisplay() ? kDisplayMono : IsEgaVga() ? kDisplayEgaVga : kDisplayColour;
    BlinkOff(Program.DisplayClass);
    Program.ViewerRunning = true;
    SetUpColours(s);
    HideCursor();
    s.PageLength = kDefaultPageLength;
    Program.InsertMode = true;
    s.DrawPos = s.BodyStart;
    // Before any match, Repeat searches like Find.
    s.LastMatchPos = static_cast<uint16_t>(s.BodyStart - 1);
    if (s.BodyStart > 1) DrawTitleRow(s);
    DrawStatusLine();
    s.BottomLine = 0;
    RedrawPage(s);
    for (;;) {
        ShowPosition(s);
        s.CurrentKey = UpperCase(GetKey());
        HandleKey(s);
    }
}

[[noreturn]] void ExitReader(ViewerState& s) {
    BlinkOn(Program.DisplayClass);
    SetTextAttribute(s.SavedAttr);
    for (uint8_t row = 1; row <= kScreenRows; ++row) FillAt(1, row, s.SavedAttr, ' ', kScreenColumns);
    SetCursorPos(1, 1);
    NormalCursor();
    EndProgram(0);
}

// ---- Entry points called by the platform -------------------------------------------

[[noreturn]] void StartReader() {
    // The simulator runs the program many times in one process: every run
    // starts from the program-start values.
    StartRunTime();
    Program = ProgramWide{};
    ZeroBytes(&theViewer, sizeof theViewer);

    // A block the index cannot hold is refused before the screen is touched.
    const BlockProblem problem = CheckAndIndexBlock(theViewer, DocumentBlockBytes());
    if (problem != BlockProblem::None) {
        PString description;
        DescribeBlockProblem(problem, description);
        WriteConsoleText(description);
        WriteConsoleLineEnd();
        EndProgram(1);
    }
    InitVideo();
    InitCursor();
    RunViewer(theViewer);
}

[[noreturn]] void HandleBreak() {
    if (Program.ViewerRunning) ExitReader(theViewer);
    EndProgram(0);
}
