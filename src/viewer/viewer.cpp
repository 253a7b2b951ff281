// The viewer: program start, the key loop with its key tables, and the exit.
#include "viewer/viewer.h"

#include "common/console_text.h"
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
#include "text/index.h"
#include "viewer/colours.h"

namespace {

// The document's index and the one record of the running viewer: static,
// since the DOS stack is small. The actions, reached through a table, name
// theIndex themselves, so every call below them passes that one record and
// the 16-bit build reads it at fixed addresses.
DocumentIndex theIndex;
ViewerState theViewer;

constexpr uint8_t kTitleTabWidth = 8;

// ---- Movements ---------------------------------------------------------------
// B = BottomLine, L = LastLine; at a limit a key does nothing.

void MoveDown(ViewerState& s, uint8_t) {
    if (s.BottomLine >= theIndex.LastLine) return;
    s.DrawPos = theIndex.LineTable[s.BottomLine + 1];
    ScrollRows(ScrollDirection::ContentsUp);
    DrawRow(theIndex, s, kLastTextRow, DrawStep::LineDown);
}

void MoveUp(ViewerState& s, uint8_t) {
    if (s.BottomLine <= kTextRows) return;
    s.DrawPos = theIndex.LineTable[s.BottomLine - kTextRows];
    s.BottomLine = static_cast<uint16_t>(s.BottomLine - 2);
    ScrollRows(ScrollDirection::ContentsDown);
    DrawRow(theIndex, s, kFirstTextRow, DrawStep::LineUp);
}

// The old bottom line becomes the top line, or the last page is shown.
void PageDown(ViewerState& s, uint8_t) {
    if (s.BottomLine >= theIndex.LastLine) return;
    ShowPageFrom(theIndex, s, s.BottomLine + kPageStep <= theIndex.LastLine ? s.BottomLine : LastPageTop(theIndex));
}

// The old top line becomes the bottom line, or the first page is shown.
void PageUp(ViewerState& s, uint8_t) {
    const bool roomAbove = s.BottomLine > kLinesAboveBottom + kPageStep + 1;
    ShowPageFrom(theIndex, s, roomAbove ? static_cast<uint16_t>(TopLine(s) - kPageStep) : 1);
}

void GoHome(ViewerState& s, uint8_t) { ShowPageFrom(theIndex, s, 1); }

void GoEnd(ViewerState& s, uint8_t) {
    if (theIndex.LastLine <= kTextRows) return;
    ShowPageFrom(theIndex, s, LastPageTop(theIndex));
}

// ---- Commands ------------------------------------------------------------------

void Help(ViewerState& s, uint8_t) { ShowHelp(theIndex, s); }
void MenuPick(ViewerState& s, uint8_t n) { GoToMenuPick(theIndex, s, n); }
void DigitLink(ViewerState& s, uint8_t) { FollowDigitLink(theIndex, s, s.CurrentKey); }
void Search(ViewerState& s, uint8_t kind) { RunSearch(theIndex, s, static_cast<SearchKind>(kind)); }
void Quit(ViewerState& s, uint8_t) { ExitReader(s); }

void Print(ViewerState& s, uint8_t) {
    if (!theIndex.PrintAllowed && !theIndex.FileAllowed) return;
    PrintDocument(theIndex, s);
    DrawStatusLine(theIndex);
}

void Point(ViewerState& s, uint8_t) { HandleClick(theIndex, s); }

// ---- Key tables ------------------------------------------------------------------
// Looked up by the upper-cased code: other PC keys whose codes upper-case to
// one of these (Alt-D, Alt-F9, Shift-F5, ...) act the same on purpose.

// What a key runs: an index into kActions; an entry of the tables is 2 bytes.
enum Action : uint8_t { kMoveDown, kMoveUp, kPageDown, kPageUp, kGoHome, kGoEnd, kHelp, kMenuPick,
                        kDigitLink, kSearch, kQuit, kPrint, kPoint };

void (*const kActions[])(ViewerState&, uint8_t) = {MoveDown, MoveUp,   PageDown,  PageUp, GoHome, GoEnd, Help,
                                                   MenuPick, DigitLink, Search,   Quit,   Print,  Point};

struct KeyBinding {
    uint8_t code;
    uint8_t action;  // Action << 4 | argument (0 .. 9)
};

constexpr KeyBinding Bind(uint8_t code, Action action, uint8_t argument = 0) {
    return {code, static_cast<uint8_t>(action << 4 | argument)};
}

constexpr uint8_t kFind = static_cast<uint8_t>(SearchKind::Find);
constexpr uint8_t kRepeat = static_cast<uint8_t>(SearchKind::Repeat);

constexpr uint8_t Alt(uint8_t digit) { return UpperCase(static_cast<uint8_t>(kScanAlt1 + digit - 1)); }

// Extended keys, and Space.
const KeyBinding kNavigationTable[] = {
    Bind(kSpaceKey, kMoveDown),
    Bind(kScanDown, kMoveDown),
    Bind(kScanUp, kMoveUp),
    Bind(kScanPgDn, kPageDown),
    Bind(kScanPgUp, kPageUp),
    Bind(kScanHome, kGoHome),
    Bind(kScanCtrlPgUp, kGoHome),
    Bind(kScanEnd, kGoEnd),
    Bind(UpperCase(kScanCtrlPgDn), kGoEnd),
    Bind(kScanF1, kHelp),
    Bind(Alt(1), kMenuPick, 1), Bind(Alt(2), kMenuPick, 2), Bind(Alt(3), kMenuPick, 3),  // upper-cased from 120 .. 122
    Bind(Alt(4), kMenuPick, 4), Bind(Alt(5), kMenuPick, 5), Bind(Alt(6), kMenuPick, 6),
    Bind(Alt(7), kMenuPick, 7), Bind(Alt(8), kMenuPick, 8), Bind(Alt(9), kMenuPick, 9),
    Bind(kScanAlt0, kMenuPick, 0),
    Bind(kPointerScanCode, kPoint),  // last: the keys above are found without passing it
};

// Plain keys other than Space; the second group are the keys terminal users
// try first, bound to the same actions.
const KeyBinding kCommandTable[] = {
    Bind(kEscKey, kQuit),     Bind('1', kDigitLink), Bind('2', kDigitLink), Bind('3', kDigitLink),
    Bind('4', kDigitLink),    Bind('5', kDigitLink), Bind('6', kDigitLink), Bind('7', kDigitLink),
    Bind('8', kDigitLink),    Bind('9', kDigitLink), Bind('F', kSearch, kFind), Bind('R', kSearch, kRepeat),
    Bind('P', kPrint),
    Bind('Q', kQuit),         Bind('/', kSearch, kFind), Bind('N', kSearch, kRepeat), Bind('J', kMoveDown),
    Bind('K', kMoveUp),       Bind('B', kPageUp),        Bind('<', kGoHome),         Bind('>', kGoEnd),
};

const KeyBinding* FindBinding(const KeyBinding* table, uint8_t count, uint8_t code) {
    for (uint8_t i = 0; i < count; ++i) {
        if (table[i].code == code) return &table[i];
    }
    return nullptr;
}

template <size_t N>
constexpr uint8_t CountOf(const KeyBinding (&)[N]) {
    return static_cast<uint8_t>(N);
}

// Inline in the key loop; HandleKey is the same for a click's word.
[[gnu::always_inline]] inline void RunKey(ViewerState& s) {
    const bool navigation = Program.ExtendedKey || s.CurrentKey == kSpaceKey;
    const KeyBinding* binding = navigation ? FindBinding(kNavigationTable, CountOf(kNavigationTable), s.CurrentKey)
                                           : FindBinding(kCommandTable, CountOf(kCommandTable), s.CurrentKey);
    if (binding != nullptr) kActions[binding->action >> 4](s, static_cast<uint8_t>(binding->action & 0x0F));
}

// ---- Start-up --------------------------------------------------------------------

// Row 1: the header's bytes after its first, tabs as 8 blanks, cut at column 80.
void DrawTitleRow(const DocumentIndex& index) {
    const uint8_t attr = Program.StatusAttr;
    uint8_t column = 1;
    for (uint16_t p = 2; p + 2 <= index.BodyStart && column <= kScreenColumns; ++p) {
        uint8_t c = TextAt(index, p);
        if (c == kTab) {
            const uint8_t room = static_cast<uint8_t>(kScreenColumns + 1 - column);
            const uint8_t blanks = room < kTitleTabWidth ? room : kTitleTabWidth;
            FillAt(CellAt(column, kTitleRow), CellValue(attr, ' '), blanks);
            column = static_cast<uint8_t>(column + blanks);
        } else {
            WriteAt(CellAt(column, kTitleRow), attr, &c, 1);
            ++column;
        }
    }
    if (column <= kScreenColumns) {
        FillAt(CellAt(column, kTitleRow), CellValue(attr, ' '), static_cast<uint8_t>(kScreenColumns + 1 - column));
    }
    WriteAt(CellAt(kScreenColumns, kTitleRow), attr, " ");
}

}  // namespace

[[noreturn]] void RunViewer(const DocumentIndex& index, ViewerState& s) {
    Clear(Program.SearchText);
    s.SavedAttr = CurrentAttr();
    SetTextMode80x25();
    Program.DisplayClass = !IsColourDisplay() ? kDisplayMono : IsEgaVga() ? kDisplayEgaVga : kDisplayColour;
    BlinkOff(Program.DisplayClass);
    Program.ViewerRunning = true;
    SetUpColours(s);
    HideCursor();
    s.PageLength = kDefaultPageLength;
    Program.InsertMode = true;
    s.DrawPos = index.BodyStart;
    // Before any match, Repeat searches like Find.
    s.LastMatchPos = static_cast<uint16_t>(index.BodyStart - 1);
    if (index.BodyStart > 1) DrawTitleRow(index);
    DrawStatusLine(index);
    s.BottomLine = 0;
    RedrawPage(index, s);
    for (;;) {
        ShowPosition(index, s);
        s.CurrentKey = UpperCase(GetKey());
        RunKey(s);
    }
}

void HandleKey(ViewerState& s) { RunKey(s); }

[[noreturn]] void ExitReader(ViewerState& s) {
    BlinkOn(Program.DisplayClass);
    SetCurrentAttr(s.SavedAttr);
    const uint16_t blank = CellValue(s.SavedAttr, ' ');
    for (uint8_t row = 1; row <= kScreenRows; ++row) FillAt(CellAt(1, row), blank, kScreenColumns);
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
    const BlockBytes block = DocumentBlock();
    const BlockProblem problem = CheckAndIndexBlock(theIndex, block);
    if (problem != BlockProblem::None) {
        PString description;
        DescribeBlockProblem(problem, LayoutOfBlock(block), description);
        WriteConsoleText(description);
        WriteConsoleLineEnd();
        EndProgram(1);
    }
    InitVideo();
    InitCursor();
    RunViewer(theIndex, theViewer);
}

[[noreturn]] void HandleBreak() {
    if (Program.ViewerRunning) ExitReader(theViewer);
    EndProgram(0);
}
