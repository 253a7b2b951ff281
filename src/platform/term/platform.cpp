// The platform interface on the terminal: the page and adapter, the console
// run time, the command line and the text files, over one Terminal record.
#include <time.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/term/terminal.h"

using term::TheTerminal;

namespace {

// A key test repeated this often with nothing else done in between is a wait
// loop; from then on each test waits briefly for input instead of spinning.
constexpr unsigned kSpinningKeyTests = 1000;
constexpr int kSpinWaitMs = 10;

constexpr uint8_t kStartupAttribute = 0x07;

void NoteActivity() { TheTerminal().idleKeyTests = 0; }

void SleepMs(unsigned ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

// ---- Video memory and hardware -------------------------------------------

void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
    term::Terminal& t = TheTerminal();
    NoteActivity();
    if (segment == term::VideoSegment(t.video)) t.page.StoreCell(offset, cell);
}

uint8_t ReadPort(uint16_t port) { return term::ReadVideoPort(TheTerminal().video, port); }

void WritePort(uint16_t port, uint8_t value) {
    NoteActivity();
    term::WriteVideoPort(TheTerminal().video, port, value);
}

void DisableInterrupts() {}
void EnableInterrupts() {}

void CallVideoBios(BiosRegisters& regs) {
    NoteActivity();
    term::AnswerVideoBios(TheTerminal().video, regs);
}

void CallPrinterBios(BiosRegisters& regs) {
    NoteActivity();
    uint8_t function = HighByte(regs.ax);
    if ((function != 0x01 && function != 0x02) || regs.dx != 0) return;
    uint8_t status = term::PrinterStatus(TheTerminal().files->Printer());
    regs.ax = static_cast<uint16_t>(status << 8 | LowByte(regs.ax));
}

// ---- Console run time ------------------------------------------------------

void SetTextMode80x25() {
    term::Terminal& t = TheTerminal();
    NoteActivity();
    t.page.attribute = kStartupAttribute;
    t.page.Clear(kStartupAttribute);
}

void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    NoteActivity();
    TheTerminal().page.SetWindow(left, top, right, bottom);
}

void InsertLine() {
    NoteActivity();
    TheTerminal().page.InsertLine();
}

void DeleteLine() {
    NoteActivity();
    TheTerminal().page.DeleteLine();
}

void GotoXY(uint8_t column, uint8_t row) {
    NoteActivity();
    TheTerminal().page.GotoXY(column, row);
}

uint8_t WhereX() { return TheTerminal().page.WhereX(); }
uint8_t WhereY() { return TheTerminal().page.WhereY(); }
uint8_t TextAttribute() { return TheTerminal().page.attribute; }
void SetTextAttribute(uint8_t attribute) { TheTerminal().page.attribute = attribute; }

void WriteConsoleChar(uint8_t c) {
    term::Terminal& t = TheTerminal();
    NoteActivity();
    if (t.page.WriteChar(c)) t.presenter.RingBell();
}

bool KeyPressed() {
    term::Terminal& t = TheTerminal();
    if (t.keys.empty()) term::GatherKeys(t);
    if (!t.keys.empty()) return true;
    if (++t.idleKeyTests >= kSpinningKeyTests) {
        term::WaitForInput(t, kSpinWaitMs);
        term::GatherKeys(t);
    } else {
        term::Present(t);
    }
    return !t.keys.empty();
}

uint8_t ReadKey() {
    term::Terminal& t = TheTerminal();
    NoteActivity();
    for (;;) {
        if (t.keys.empty()) term::GatherKeys(t);
        if (!t.keys.empty()) break;
        term::WaitForInput(t, -1);
    }
    uint8_t code = t.keys.front();
    t.keys.pop_front();
    return code;
}

// Keys typed meanwhile stay in the terminal's input for the next read.
void Delay(uint16_t milliseconds) {
    term::Terminal& t = TheTerminal();
    NoteActivity();
    term::Present(t);
    SleepMs(milliseconds);
}

uint8_t StartupAttribute() { return kStartupAttribute; }

// ---- Command line ----------------------------------------------------------

uint8_t ParamCount() {
    int count = TheTerminal().argc - 1;
    return static_cast<uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
}

uint8_t ParamText(uint8_t index, uint8_t* out) {
    term::Terminal& t = TheTerminal();
    if (index < 1 || index >= t.argc) return 0;
    size_t length = std::strlen(t.argv[index]);
    if (length > 255) length = 255;
    std::memcpy(out, t.argv[index], length);
    return static_cast<uint8_t>(length);
}

// ---- Text-file run time ----------------------------------------------------

void AssignFile(uint8_t slot, const uint8_t* name, uint8_t length) {
    NoteActivity();
    TheTerminal().files->Assign(slot, name, length);
}

void ResetFile(uint8_t slot) {
    NoteActivity();
    TheTerminal().files->Reset(slot);
}

void RewriteFile(uint8_t slot) {
    NoteActivity();
    TheTerminal().files->Rewrite(slot);
}

void CloseFile(uint8_t slot) {
    NoteActivity();
    TheTerminal().files->Close(slot);
}

void WriteFileChar(uint8_t slot, uint8_t c) {
    NoteActivity();
    TheTerminal().files->Write(slot, &c, 1);
}

void WriteFileString(uint8_t slot, const uint8_t* text, uint8_t length) {
    NoteActivity();
    TheTerminal().files->Write(slot, text, length);
}

void WriteFileLineEnd(uint8_t slot) {
    static const uint8_t kCrLf[2] = {13, 10};
    NoteActivity();
    TheTerminal().files->Write(slot, kCrLf, 2);
}

uint16_t IoResult() { return TheTerminal().files->TakeResult(); }
