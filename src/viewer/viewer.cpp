// The viewer: program start, the key loop with its key tables, row 25's
// furniture (status line, position indicator, messages) and the exit.
#include "viewer/viewer.h"

#include "common/console.h"
#include "common/number.h"
#include "navigation/links.h"
#include "navigation/search.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "printing/print_job.h"
#include "screen/cursor.h"
#include "screen/display.h"
#include "screen/video.h"
#include "viewer/colours.h"
#include "viewer/document.h"
#include "viewer/help.h"
#include "viewer/renderer.h"

namespace {

// The one record of the running viewer: static, since the DOS stack is small.
ViewerState theViewer;

constexpr uint8_t kDefaultPageLength = 66;
constexpr uint8_t kMessageAttr = 0xF0;  // black on bright white
constexpr uint16_t kMessageMs = 2000;
constexpr uint8_t kSpaceKey = 32;
constexpr uint8_t kIndicatorColumn = 76;
constexpr uint8_t kIndicatorWidth = 4;
constexpr uint8_t kPrintHintColumn = 9;
constexpr uint8_t kDownArrowGlyph = 25;
constexpr uint8_t kUpArrowGlyph = 24;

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

void PageDown(ViewerState& s, uint8_t) {
    if (s.BottomLine >= s.LastLine) return;
    if (s.BottomLine + 22 <= s.LastLine) {
        s.DrawPos = s.LineTable[s.BottomLine];
        --s.BottomLine;
    } else {
        s.BottomLine = static_cast<uint16_t>(s.LastLine - kTextRows);
        s.DrawPos = s.LineTable[s.LastLine - 22];
    }
    RedrawPage(s);
}

void PageUp(ViewerState& s, uint8_t) {
    if (s.BottomLine > 45) {
        s.BottomLine = static_cast<uint16_t>(s.BottomLine - 45);
        s.DrawPos = s.LineTable[s.BottomLine + 1];
        RedrawPage(s);
    } else {
        ShowPageFrom(s, 1);
    }
}

void GoHome(ViewerState& s, uint8_t) { ShowPageFrom(s, 1); }

void GoEnd(ViewerState& s, uint8_t) {
    if (s.LastLine <= kTextRows) return;
    ShowPageFrom(s, static_cast<uint16_t>(s.LastLine - 22));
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

// Extended keys, and Space.
const KeyBinding kNavigationTable[] = {
    {kSpaceKey, MoveDown, 0}, {80, MoveDown, 0},   {72, MoveUp, 0},      {81, PageDown, 0},
    {73, PageUp, 0},          {71, GoHome, 0},     {132, GoHome, 0},     {79, GoEnd, 0},
    {86, GoEnd, 0},           {59, Help, 0},       {88, MenuPick, 1},    {89, MenuPick, 2},
    {90, MenuPick, 3},        {123, MenuPick, 4},  {124, MenuPick, 5},   {125, MenuPick, 6},
    {126, MenuPick, 7},       {127, MenuPick, 8},  {128, MenuPick, 9},   {129, MenuPick, 0},
};

// Plain keys other than Space.
const KeyBinding kCommandTable[] = {
    {27, Quit, 0},      {'1', DigitLink, 0}, {'2', DigitLink, 0}, {'3', DigitLink, 0},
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
    PString title;
    Clear(title);
    for (uint16_t p = 2; p + 2 <= s.BodyStart; ++p) {
        const uint8_t c = TextAt(s, p);
        if (c == kTab) {
            for (uint8_t i = 0; i < 8; ++i) Append(title, ' ');
        } else {
            Append(title, c);
        }
        if (title.Length >= kScreenColumns) break;
    }
    CutTo(title, kScreenColumns);
    s.DrawColumn = static_cast<uint16_t>(title.Length + 1);
    WriteAt(1, kTitleRow, attr, title);
    if (s.DrawColumn <= kScreenColumns) {
        WriteAt(static_cast<uint8_t>(s.DrawColumn), kTitleRow, attr,
                RepeatChar(' ', static_cast<uint8_t>(kScreenColumns + 1 - s.DrawColumn)));
    }
    WriteAt(kScreenColumns, kTitleRow, attr, Text(" "));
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
    BuildLineIndex(s);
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

uint8_t GetKey() {
    const uint8_t code = ReadKey();
    Program.ExtendedKey = code == 0;
    return Program.ExtendedKey ? ReadKey() : code;
}

void DrawStatusLine() {
    const uint8_t attr = Program.StatusAttr;
    PString line = RepeatChar(' ', 17);
    Append(line, "<F>ind, <R>epeat, F1: Help, ");
    Append(line, kUpArrowGlyph);
    Append(line, '/');
    Append(line, kDownArrowGlyph);
    Append(line, ',');
    Append(line, "PgUp/Dn,Hm/End, Esc: quit L:  ");
    WriteAt(1, kStatusRow, attr, line);
    if (Program.PrintAllowed || Program.FileAllowed) WriteAt(kPrintHintColumn, kStatusRow, attr, Text("<P>rint, "));
}

void ShowPosition(const ViewerState& s) {
    const uint8_t saved = TextAttribute();
    SetTextAttribute(Program.StatusAttr);
    WriteAt(1, kStatusRow, Program.StatusAttr, Text(s.BottomLine < s.LastLine ? " More.." : " End   "));
    SetCursorPos(kIndicatorColumn, kStatusRow);
    WriteConsoleText(NumberToText(s.BottomLine, kIndicatorWidth));
    WriteAt(kScreenColumns, kStatusRow, Program.StatusAttr, Text(" "));
    SetTextAttribute(saved);
}

void ShowMessage(const PString& text) {
    PString shown = text;
    Append(shown, ' ');
    CutTo(shown, kScreenColumns);  // row 25 is the page's last row: nothing may run past it
    WriteAt(1, kStatusRow, kMessageAttr, shown);
    Delay(kMessageMs);
    DrawStatusLine();
}

[[noreturn]] void ExitReader(ViewerState& s) {
    BlinkOn(Program.DisplayClass);
    SetTextAttribute(s.SavedAttr);
    for (uint8_t row = 1; row <= kScreenRows; ++row) WriteAt(1, row, s.SavedAttr, RepeatChar(' ', kScreenColumns));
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
    const BlockProblem problem = CheckDocumentBlock(DocumentBlockBytes());
    if (problem != BlockProblem::None) {
        WriteConsoleText(DescribeBlockProblem(problem));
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
