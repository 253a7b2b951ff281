// The stand-in reader behind StartReader and HandleBreak in the simulator's tests.
#include "standin.h"

#include "document/block.h"
#include "platform/platform.h"
#include "runtime/runtime.h"

namespace standin {
namespace {

Program gProgram = nullptr;

// Column and row count from 1, so column 1 of row 25 is offset 3840. The text isn't cut at column
// 80: a longer one would run on into the next row.
void WriteText(unsigned short segment, int column, int row, const char* text, uint8_t attr) {
    uint16_t offset = static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2);
    for (; *text; ++text, offset += 2)
        StoreCell(segment, offset, static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(*text)));
}

void ShowDocument(unsigned short segment) {
    const uint8_t* block = DocumentBlockBytes();
    int textEnd = ReadTextEnd(block);
    int row = 2, column = 1;
    // Positions count from 1 and textEnd is the first one past the text. Rows 2 to 24 are used,
    // which leaves row 1 to the title and row 25 to the key display.
    for (int pos = 1; pos < textEnd && pos <= kTextAreaSize && row <= 24; ++pos) {
        uint8_t c = block[kTextAreaOffset - 1 + pos];
        if (c == kLineEnd) {
            ++row;
            column = 1;
            continue;
        }
        // The column goes on counting past 80, so the rest of a long line is dropped until its
        // line end.
        if (column <= 80)
            StoreCell(segment, static_cast<uint16_t>(((row - 1) * 80 + column - 1) * 2),
                      static_cast<uint16_t>(0x1F00 | c));
        ++column;
    }
}

void SetShape(uint8_t start, uint8_t end) {
    BiosRegisters regs{0x0100, 0, static_cast<uint16_t>(start << 8 | end), 0};
    CallVideoBios(regs);
}

}  // namespace

void SetProgram(Program program) { gProgram = program; }

unsigned short TextSegment() {
    BiosRegisters regs{0x0F00, 0, 0, 0};
    CallVideoBios(regs);
    return LowByte(regs.ax) == 7 ? 0xB000 : 0xB800;
}

void DefaultProgram() {
    unsigned short segment = TextSegment();
    SetTextMode80x25();
    WriteText(segment, 1, 1, "STAND-IN READER", 0x70);
    ShowDocument(segment);
    SetShape(14, 0);
    for (;;) {
        uint8_t key = ReadKey();
        if (key == 27) {
            SetShape(6, 7);
            EndProgram(0);
        }
        if (key == 'q') EndProgram(ParamCount());
        if (key == 'b') WriteConsoleChar(7);
        if (key == 'd') Delay(2000);
        // This is the first offset past the page, so the store makes the simulator report a fault.
        if (key == 'x') StoreCell(segment, 4000, 0x0741);
        // A zero would end the string at once and show nothing, so an extended key is shown as
        // '0'. Its second code is then read and dropped, so it can't be taken for a command.
        char shown[2] = {static_cast<char>(key ? key : '0'), 0};
        if (key == 0) key = ReadKey();
        WriteText(segment, 1, 25, shown, 0x70);
    }
}

}  // namespace standin

void StartReader() {
    StartRunTime();
    if (standin::gProgram) standin::gProgram();
    else standin::DefaultProgram();
    // Reached only if the chosen program returns; the run still ends properly, with exit code 0.
    EndProgram(0);
}

void HandleBreak() { EndProgram(9); }
