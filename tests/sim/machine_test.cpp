// The simulated PC's hardware, BIOS, console and keyboard, driven by small
// stand-in programs.
#include <gtest/gtest.h>

#include "harness.h"
#include "platform/platform.h"
#include "runtime/runtime.h"

namespace {

using sim::Adapter;

// ---- BIOS ----------------------------------------------------------------

BiosRegisters gProbe[4];

void ProbeProgram() {
    gProbe[0] = {0x0F00, 0x1234, 0, 0};
    gProbe[1] = {0x1C00, 0, 0x0007, 0};
    gProbe[2] = {0x1200, 0x0032, 0, 0};
    gProbe[3] = {0x1200, 0x0010, 0xFFFF, 0};
    for (BiosRegisters& regs : gProbe) CallVideoBios(regs);
    EndProgram(0);
}

// In modeAx the high byte is the column count, 0x50 = 80, and the low byte the mode, 7 for
// monochrome and 3 for colour. A supported VGA request echoes its function number in AL, giving
// 0x1C1C and 0x1212. An adapter that doesn't know the EGA request leaves CX at the 0xFFFF it was
// given.
TEST(Bios, EachAdapterAnswersItsRequests) {
    const struct {
        Adapter adapter;
        uint16_t modeAx, vgaAx, addressAx, egaCx;
    } cases[] = {
        {Adapter::Mda, 0x5007, 0x1C00, 0x1200, 0xFFFF},
        {Adapter::Cga, 0x5003, 0x1C00, 0x1200, 0xFFFF},
        {Adapter::Ega, 0x5003, 0x1C00, 0x1200, 0x0009},
        {Adapter::Vga, 0x5003, 0x1C1C, 0x1212, 0x0009},
    };
    for (const auto& c : cases) {
        sim::SimResult result = harness::RunProgram(ProbeProgram, harness::Config(c.adapter));
        int kind = static_cast<int>(c.adapter);
        // Stop here if the run failed, as gProbe could still hold the answers of the adapter
        // before.
        ASSERT_TRUE(result.ended) << kind << " " << result.fault;
        EXPECT_EQ(gProbe[0].ax, c.modeAx) << kind;
        // BX went in as 0x1234: the page number replaces the high byte and the low byte is left
        // alone.
        EXPECT_EQ(gProbe[0].bx, 0x0034) << kind;  // page 0
        EXPECT_EQ(gProbe[1].ax, c.vgaAx) << kind;
        EXPECT_EQ(gProbe[2].ax, c.addressAx) << kind;
        EXPECT_EQ(gProbe[3].cx, c.egaCx) << kind;
    }
}

// Each call leaves one line in the log, in call order, so the order here must match the expected
// list in the test below.
void LoggedRequestsProgram() {
    BiosRegisters blink{0x1003, 0x0001, 0, 0};
    CallVideoBios(blink);
    // CX holds the cursor's first line in the high byte and its last in the low byte. 0x0E00 means
    // from 14 to 0, and a start below the end hides the cursor.
    BiosRegisters shape{0x0100, 0, 0x0E00, 0};
    CallVideoBios(shape);
    WritePort(0x3D8, 0x29);
    WriteConsoleChar(7);
    Delay(2000);
    EndProgram(4);
}

TEST(Bios, RequestsAndPortWritesAreLogged) {
    for (Adapter adapter : {Adapter::Mda, Adapter::Cga, Adapter::Ega, Adapter::Vga}) {
        sim::SimConfig config = harness::Config(adapter);
        config.log = true;
        sim::SimResult result = harness::RunProgram(LoggedRequestsProgram, config);
        std::vector<std::string> expected = {"int10 1003 bl=01", "cursor 14 0", "out 3D8 29", "bell", "delay 2000"};
        EXPECT_EQ(result.events, expected);
        // Found at position 0, the log lines must open the output, ahead of the end screen.
        EXPECT_EQ(result.output.find("int10 1003 bl=01\ncursor 14 0\nout 3D8 29\nbell\ndelay 2000\n--- end\n"), 0u);
        EXPECT_EQ(result.cursorStart, 14);
        EXPECT_FALSE(result.cursorVisible);
        EXPECT_EQ(result.exitCode, 4);
        // The delay moves the simulated clock by its full 2000 ms.
        EXPECT_EQ(result.clockMs, 2000u);
    }
}

// AX, BX, CX and DX of the one request to make; the first element also carries AX back to the
// test.
uint16_t gRequest[4];

void OneRequestProgram() {
    BiosRegisters regs{gRequest[0], gRequest[1], gRequest[2], gRequest[3]};
    // The value 0x0200 is routed to the printer, so video function 2 can't be sent through this
    // program.
    if (gRequest[0] == 0x0200) CallPrinterBios(regs);
    else CallVideoBios(regs);
    gRequest[0] = regs.ax;
    EndProgram(0);
}

// A fault stops the run without a normal end, and its text is both returned in the result and
// printed.
TEST(Bios, UnknownRequestsFault) {
    const uint16_t requests[][4] = {
        {0x0003, 0, 0, 0}, {0x0600, 0, 0, 0}, {0x1000, 0, 0, 0}, {0x1200, 0x0020, 0, 0}, {0x1C01, 0, 7, 0},
        {0x0200, 0, 0, 1},  // a second printer
    };
    for (const auto& request : requests) {
        std::copy(request, request + 4, gRequest);
        sim::SimResult result = harness::RunProgram(OneRequestProgram, harness::Config(Adapter::Vga));
        EXPECT_FALSE(result.ended) << std::hex << request[0];
        EXPECT_NE(result.fault.find("does not know"), std::string::npos) << result.fault;
        // Taking everything from the last "fault:" on also proves that nothing is printed after
        // it.
        EXPECT_EQ(result.output.substr(result.output.rfind("fault:")), "fault: " + result.fault + "\n");
    }
}

TEST(Bios, PrinterStatusIsTheConfiguredByte) {
    using sim::PrinterStatus;
    for (PrinterStatus status : {PrinterStatus::Ready, PrinterStatus::Busy, PrinterStatus::Offline,
                                 PrinterStatus::PaperOut, PrinterStatus::Error}) {
        // Both have to be set on every pass: the run before left its answer in the first element,
        // and an earlier test may have left a second printer's number in the last.
        gRequest[0] = 0x0200;
        gRequest[3] = 0;
        sim::SimConfig config = harness::Config();
        config.printer = status;
        harness::RunProgram(OneRequestProgram, config);
        // The status comes back in AH with AL zero, hence the shift by 8.
        EXPECT_EQ(gRequest[0], static_cast<uint16_t>(status) << 8);
    }
}

// ---- Text page ---------------------------------------------------------------

uint16_t gSegment, gOffset;

// The low byte of the cell is the character, 0x41 or 'A', and the high byte its attribute, 0x1F.
void StoreProgram() {
    StoreCell(gSegment, gOffset, 0x1F41);
    EndProgram(0);
}

// A page is 80 * 25 cells of 2 bytes, 4000 bytes in all, so the last cell starts at 3998. Offset 3
// falls between two cells. Offset 3999 is odd too but is reported as outside, so the range comes
// before the alignment.
TEST(TextPage, StoresOnlyWhereTheAdapterHasMemory) {
    const struct {
        Adapter adapter;
        uint16_t segment, offset;
        const char* fault;  // nullptr: the store lands
    } cases[] = {
        {Adapter::Vga, 0xB800, 0, nullptr},          {Adapter::Vga, 0xB800, 3998, nullptr},
        {Adapter::Cga, 0xB800, 3998, nullptr},       {Adapter::Mda, 0xB000, 3998, nullptr},
        {Adapter::Vga, 0xB800, 4000, "outside"},     {Adapter::Ega, 0xB800, 0xFFFE, "outside"},
        {Adapter::Vga, 0xB000, 0, "has no memory"},  {Adapter::Mda, 0xB800, 0, "has no memory"},
        {Adapter::Vga, 0xB800, 3, "between"},        {Adapter::Vga, 0xB800, 3999, "outside"},
    };
    for (const auto& c : cases) {
        gSegment = c.segment;
        gOffset = c.offset;
        sim::SimResult result = harness::RunProgram(StoreProgram, harness::Config(c.adapter));
        if (!c.fault) {
            EXPECT_TRUE(result.ended) << std::hex << c.segment << ":" << c.offset << " " << result.fault;
            // The character lies first in memory and the attribute after it.
            EXPECT_EQ(result.page[c.offset], 0x41);
            EXPECT_EQ(result.page[c.offset + 1], 0x1F);
        } else {
            EXPECT_NE(result.fault.find(c.fault), std::string::npos) << std::hex << c.offset << " " << result.fault;
            EXPECT_EQ(result.output.find("--- end\n"), 0u);  // the screen is still shown
        }
    }
}

// ---- CGA retrace -----------------------------------------------------------

int gCells;

// The retrace wait of a careful writer: wait out a retrace under way, then
// store at the start of the next one (or at once in vertical retrace).
void SyncedWriterProgram() {
    for (int i = 0; i < gCells; ++i) {
        // With interrupts on, one could come between seeing the retrace begin and storing, and the
        // store would land too late.
        DisableInterrupts();
        uint8_t status;
        // Bit 0 says a retrace is on and bit 3 that it is the vertical one. The loop goes on only
        // during a horizontal retrace already under way, whose remaining time is unknown.
        do status = ReadPort(0x3DA);
        while (!(status & 8) && (status & 1));
        // Outside vertical retrace, bit 0 was just seen clear, so the next time it reads set is
        // the very start of a retrace.
        if (!(status & 8))
            while (!(ReadPort(0x3DA) & 1)) {}
        // The remainder keeps the offset on the page: with 2500 cells, i = 2499 stores at 499 * 2
        // = 998.
        StoreCell(0xB800, static_cast<uint16_t>(i % 2000 * 2), 0x0741);
        EnableInterrupts();
    }
    EndProgram(0);
}

void CarelessWriterProgram() {
    for (int i = 0; i < gCells; ++i) {
        if (i % 2) ReadPort(0x3DA);  // a read, but with interrupts on and no edge
        // There is no wrap here, so gCells must not exceed 2000 or the store leaves the page.
        StoreCell(0xB800, static_cast<uint16_t>(i * 2), 0x0741);
    }
    EndProgram(0);
}

// One byte for each read; the reads must be enough to pass through all the phases the test looks
// for.
uint8_t gStatus[64];

void StatusReaderProgram() {
    for (uint8_t& status : gStatus) status = ReadPort(0x3DA);
    EndProgram(0);
}

TEST(CgaRetrace, StatusBitsToggleAsTheyAreRead) {
    harness::RunProgram(StatusReaderProgram, harness::Config(Adapter::Cga));
    int clear = 0, horizontal = 0, vertical = 0;
    for (uint8_t status : gStatus) {
        if (!(status & 1)) ++clear;
        // The mask 9 takes bits 0 and 3 together, and the value 1 means a retrace that is not the
        // vertical one.
        if ((status & 9) == 1) ++horizontal;
        if (status & 8) ++vertical;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(horizontal, 0);
    EXPECT_GT(vertical, 0);
}

TEST(CgaRetrace, CountsStoresMadeWithoutTheWait) {
    // More cells than the page holds, so the writer also wraps round to the top.
    gCells = 2500;
    sim::SimResult synced = harness::RunProgram(SyncedWriterProgram, harness::Config(Adapter::Cga));
    ASSERT_TRUE(synced.ended) << synced.fault;
    EXPECT_EQ(synced.unsyncedStores, 0);

    gCells = 10;
    // All ten stores count, including the five that follow a status read: reading the port isn't
    // enough without catching the edge.
    EXPECT_EQ(harness::RunProgram(CarelessWriterProgram, harness::Config(Adapter::Cga)).unsyncedStores, 10);
    // Only the CGA snows; the others take any store.
    EXPECT_EQ(harness::RunProgram(CarelessWriterProgram, harness::Config(Adapter::Vga)).unsyncedStores, 0);
}

// The status port at 3DA belongs to the colour adapters, so the first read on a monochrome machine
// faults and names the port.
TEST(CgaRetrace, TheMonochromeAdapterHasNoColourStatusPort) {
    sim::SimResult result = harness::RunProgram(StatusReaderProgram, harness::Config(Adapter::Mda));
    EXPECT_NE(result.fault.find("port 3DA"), std::string::npos) << result.fault;
}

// ---- Console -----------------------------------------------------------------

void TextModeProgram() {
    SetCurrentAttr(0x1F);
    // Output is relative to the window, so the x lands at screen column 10, row 5, the cell the
    // test later expects to be blank.
    SetWindow(10, 5, 20, 8);
    WriteConsoleChar('x');
    SetTextMode80x25();
    // The position has to be read before the next character is written, since writing moves the
    // cursor. The program judges the three values itself and shows k or e, which the test reads
    // from the screen.
    uint8_t where[3] = {WhereX(), WhereY(), CurrentAttr()};
    WriteConsoleChar(where[0] == 1 && where[1] == 1 && where[2] == 7 ? 'k' : 'e');
    EndProgram(0);
}

TEST(Console, TextModeClearsAndResets) {
    for (Adapter adapter : {Adapter::Mda, Adapter::Cga, Adapter::Vga}) {
        sim::SimResult result = harness::RunProgram(TextModeProgram, harness::Config(adapter));
        EXPECT_EQ(result.CharAt(1, 1), 'k');
        EXPECT_EQ(result.CharAt(10, 5), ' ');
        EXPECT_EQ(result.AttrAt(10, 5), 0x07);
        // The mode set depends on the adapter: 7 on the monochrome one, 3 on the others.
        EXPECT_EQ(result.videoMode, adapter == Adapter::Mda ? 7 : 3);
    }
}

// The first row of bytes tests the wrap at column 80 and the second the scroll at row 25. Byte 7
// rings the bell and takes up no cell.
void OutputProgram() {
    SetCurrentAttr(0x1E);
    GotoXY(79, 1);
    const uint8_t first[] = {'a', 'b', 'c', 7};  // b lands in column 80, c wraps to row 2
    for (uint8_t c : first) WriteConsoleChar(c);
    GotoXY(5, 25);
    const uint8_t second[] = {'y', 13, 'z', 10};  // CR, then LF at the bottom scrolls
    for (uint8_t c : second) WriteConsoleChar(c);
    EndProgram(0);
}

TEST(Console, TextOutputWrapsAndScrolls) {
    sim::SimResult result = harness::RunProgram(OutputProgram, harness::Config());
    // Everything moved up a row with the final line feed.
    EXPECT_EQ(result.RowText(1).substr(0, 1), "c");
    EXPECT_EQ(result.AttrAt(1, 1), 0x1E);
    // The carriage return went back to column 1 without erasing, so z stands there and y stays in
    // column 5. The scroll then moved both from row 25 to 24.
    EXPECT_EQ(result.RowText(24).substr(0, 5), "z   y");
    EXPECT_EQ(result.RowText(25), std::string(80, ' '));
    // The row that scrolls in is filled with the current attribute, not with the default 7.
    EXPECT_EQ(result.AttrAt(1, 25), 0x1E);
    // A line feed keeps the column: z left the cursor in column 2 and it is still there.
    EXPECT_EQ(result.cursorColumn, 2);
    EXPECT_EQ(result.cursorRow, 25);
    EXPECT_EQ(result.events, std::vector<std::string>{"bell"});
}

void ConsoleTextProgram() {
    for (char c : std::string("no snow\r\n")) WriteConsoleChar(static_cast<uint8_t>(c));
    EndProgram(0);
}

// The run time's console stores its cells as carefully as the screen library.
TEST(Console, TextOnTheCgaWaitsForTheRetrace) {
    sim::SimResult result = harness::RunProgram(ConsoleTextProgram, harness::Config(Adapter::Cga));
    EXPECT_EQ(result.RowText(1).substr(0, 7), "no snow");
    EXPECT_EQ(result.unsyncedStores, 0);
}

// Marks the first cell of each row with its own letter, A to Y, so a moved row can be recognised.
// A row takes 80 * 2 = 160 bytes, which puts row 25 at offset 3840.
void FillRows() {
    for (int row = 1; row <= 25; ++row)
        StoreCell(0xB800, static_cast<uint16_t>((row - 1) * 160), static_cast<uint16_t>(0x0700 | ('A' + row - 1)));
}

// Chooses between InsertLine and DeleteLine; set it before each run of WindowProgram.
bool gInsert;

void WindowProgram() {
    FillRows();
    SetCurrentAttr(0x1F);
    SetWindow(1, 2, 80, 24);
    GotoXY(1, 3);  // screen row 4
    // Taken before the window is changed again, which moves the cursor. It reaches the test as the
    // exit code: 3, because rows count from the window's top.
    uint8_t row = WhereY();
    if (gInsert) InsertLine();
    else DeleteLine();
    SetWindow(1, 1, 80, 25);
    EndProgram(row);
}

TEST(Console, InsertAndDeleteLineStayInTheWindow) {
    gInsert = false;
    sim::SimResult deleted = harness::RunProgram(WindowProgram, harness::Config());
    EXPECT_EQ(deleted.exitCode, 3);
    std::string firstColumn;
    for (int row = 1; row <= 25; ++row) firstColumn += static_cast<char>(deleted.CharAt(1, row));
    // Row 4, the D, is gone. E to X moved up one row, the window's last row 24 became blank, and Y
    // in row 25 lies below the window and stayed.
    EXPECT_EQ(firstColumn, "ABCEFGHIJKLMNOPQRSTUVWX Y");
    EXPECT_EQ(deleted.AttrAt(1, 24), 0x1F);

    gInsert = true;
    sim::SimResult inserted = harness::RunProgram(WindowProgram, harness::Config());
    firstColumn.clear();
    for (int row = 1; row <= 25; ++row) firstColumn += static_cast<char>(inserted.CharAt(1, row));
    // The blank row enters at row 4 and pushes D to W down. X falls off the window's bottom, while
    // Y stays put.
    EXPECT_EQ(firstColumn, "ABC DEFGHIJKLMNOPQRSTUVWY");
    EXPECT_EQ(inserted.AttrAt(1, 4), 0x1F);
}

void CommandLineProgram() {
    uint8_t text[255];
    uint8_t length = ParamText(2, text);
    // Packs three results into one exit code: tens for the parameter count, units for the length
    // of the second parameter, and 50 more if the startup attribute isn't 7.
    EndProgram(static_cast<uint8_t>(ParamCount() * 10 + length + (StartupAttribute() == 7 ? 0 : 50)));
}

TEST(Console, CommandLineIsPassedAsGiven) {
    sim::SimConfig config = harness::Config();
    config.params = {"x", "  7", "-z"};
    // Three parameters give 30, and "  7" adds 3 because its leading blanks are kept. Without any,
    // the count and the length of the absent second parameter are both 0.
    EXPECT_EQ(harness::RunProgram(CommandLineProgram, config).exitCode, 33);
    config.params = {};
    EXPECT_EQ(harness::RunProgram(CommandLineProgram, config).exitCode, 0);
}

// ---- Keyboard ------------------------------------------------------------------

std::string gSeen;

void Note(char c) { gSeen += c; }

// Reads keys until the script runs out, noting each code.
void ReaderProgram() {
    // The loop has no exit of its own: the run ends inside ReadKey once the script has no more
    // keys.
    for (;;) Note(static_cast<char>(ReadKey()));
}

// A key test amid other work, then a polling wait, then a read.
void PollerProgram() {
    // For the keys "a b" the first round notes n, p and a, the second n, p and b. The third notes
    // n and then stops in the polling wait, which gives "npanpbn".
    for (;;) {
        Note(KeyPressed() ? 'Y' : 'n');
        // Any other call between two key tests breaks the row, so the test after it counts as a
        // first one again.
        WhereX();
        if (KeyPressed()) {
            // Reached when a key was typed ahead: it is there at the first test, noted as Y, and
            // is read without a wait.
            Note(static_cast<char>(ReadKey()));
            continue;
        }
        Note(KeyPressed() ? 'p' : '?');  // the second test in a row types the key
        Note(static_cast<char>(ReadKey()));
    }
}

// An extended key takes two reads, a zero and then its code, so Up gives \0 and H, which is 72.
// That expected text is built with its length, because a plain C string would end at the first
// zero.
TEST(Keyboard, KeysArriveAtIdleMoments) {
    const struct {
        standin::Program program;
        const char* keys;
        std::string seen;
    } cases[] = {
        {ReaderProgram, "a b", "ab"},
        {ReaderProgram, "Up ext:27", std::string("\0H\0\x1b", 4)},
        {PollerProgram, "a b", "npanpbn"},
        {PollerProgram, "a +b c", "npaYbnpcn"},
        {PollerProgram, "+a", "Yan"},
        {ReaderProgram, "", ""},
    };
    for (const auto& c : cases) {
        gSeen.clear();
        sim::SimConfig config = harness::Config(Adapter::Vga, c.keys);
        config.every = true;
        sim::SimResult result = harness::RunProgram(c.program, config);
        EXPECT_EQ(gSeen, c.seen) << c.keys;
        EXPECT_TRUE(result.waiting) << c.keys << " " << result.fault;
        EXPECT_EQ(result.output.substr(result.output.size() - 8), "waiting\n");
    }
}

TEST(Keyboard, EveryIdleMomentShowsAScreen) {
    gSeen.clear();
    sim::SimConfig config = harness::Config(Adapter::Vga, "a +b c");
    config.every = true;
    sim::SimResult result = harness::RunProgram(PollerProgram, config);
    size_t screens = 0;
    for (size_t at = result.output.find("--- key\n"); at != std::string::npos;
         at = result.output.find("--- key\n", at + 1))
        ++screens;
    // The b was typed ahead, so the program never stood idle for it and no screen is shown.
    EXPECT_EQ(screens, 3u);  // a, c, and the wait for a key that never came
}

// The two tests in a row make the idle moment at which a plain Ctrl-Break is typed. Exit code 1
// would mean that the break never reached its handler.
void BreakProgram() {
    Note(static_cast<char>(ReadKey()));
    KeyPressed();
    KeyPressed();
    EndProgram(1);
}

TEST(Keyboard, CtrlBreakCallsTheBreakHandler) {
    for (const char* keys : {"a Ctrl-Break", "a +Ctrl-Break"}) {
        gSeen.clear();
        sim::SimResult result = harness::RunProgram(BreakProgram, harness::Config(Adapter::Vga, keys));
        EXPECT_EQ(gSeen, "a") << keys;
        EXPECT_EQ(result.exitCode, 9) << keys;  // the stand-in's break handler
    }
}

// Stores for ever without asking for a key, so only the limit on operations can end it.
void RunawayProgram() {
    for (;;) StoreCell(0xB800, 0, 0x0720);
}

// Tests in a row count as waiting, so with an empty script this ends as a wait and not as a fault,
// under the same limit.
void PatientPollerProgram() {
    for (;;) KeyPressed();
}

TEST(Keyboard, AProgramThatNeverWaitsIsStopped) {
    sim::SimConfig config = harness::Config();
    config.opLimit = 10000;
    sim::SimResult result = harness::RunProgram(RunawayProgram, config);
    EXPECT_NE(result.fault.find("without waiting"), std::string::npos) << result.fault;
    // A polling wait is a wait.
    EXPECT_TRUE(harness::RunProgram(PatientPollerProgram, config).waiting);
}

// ---- Output text -------------------------------------------------------------------

void ScreensProgram() {
    StoreCell(0xB800, 0, 0x1A18);  // an up arrow in 1Ah
    StoreCell(0xB800, 2, 0x0000);  // byte 0 shows as a blank
    WritePort(0x3D8, 0x09);
    Delay(5);
    // No key is scripted, so the run ends here, waiting, and the end screen follows.
    ReadKey();
}

TEST(Output, ScreensLogAndAttributesInOrder) {
    sim::SimConfig config = harness::Config();
    config.every = config.log = config.attrs = true;
    sim::SimResult result = harness::RunProgram(ScreensProgram, config);
    std::vector<std::string> lines;
    for (size_t at = 0; at < result.output.size();) {
        size_t end = result.output.find('\n', at);
        // The split relies on the output ending with a line feed, as every line is cut at the one
        // that closes it.
        lines.push_back(result.output.substr(at, end - at));
        at = end + 1;
    }
    // Two log lines, three screens of 51 lines and the closing word make 156. Each screen is a
    // heading, 25 rows of text and 25 rows of attributes, so the headings stand at 2, 53 and 104.
    ASSERT_EQ(lines.size(), 2 + 3 * 51 + 1u);
    EXPECT_EQ(lines[0], "out 3D8 09");
    EXPECT_EQ(lines[1], "delay 5");
    EXPECT_EQ(lines[2], "--- delay 5");
    EXPECT_EQ(lines[53], "--- key");
    EXPECT_EQ(lines[104], "--- end");
    EXPECT_EQ(lines[105], "\u2191" + std::string(79, ' '));
    EXPECT_EQ(lines[130].substr(0, 9), "1A 00 07 ");
    EXPECT_EQ(lines[130].size(), 80 * 3 - 1u);
    EXPECT_EQ(lines.back(), "waiting");
}

TEST(Output, WithoutEveryOnlyTheEndScreen) {
    sim::SimResult result = harness::RunProgram(ScreensProgram, harness::Config());
    EXPECT_EQ(result.output.find("--- end\n"), 0u);
    EXPECT_EQ(result.output.find("---", 1), std::string::npos);
    // One heading, 25 rows of text and the closing "waiting" make 27 lines; the log and the
    // attributes are off by default.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 27);
}

}  // namespace
