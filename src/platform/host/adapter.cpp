// The adapter table shared by the simulated PC and the terminal.
#include "platform/host/adapter.h"

#include <strings.h>

namespace pc {
namespace {

// Maps adapter names to enum values and answers display questions from such a value, keeping no
// state between calls. AnswerDisplayRequest picks a case by AH, and each case checks the
// subfunction before the adapter, so a request outside the list is Unknown whichever adapter is
// asked. Registers are written only on the way to Answered.
constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

void SetAl(BiosRegisters& regs, uint8_t al) { regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00) | al); }

RequestAnswer AnswerAlternateSelect(Adapter adapter, BiosRegisters& regs) {
    switch (LowByte(regs.bx)) {
    case 0x10:  // configuration: colour, 256 KB, switch settings 9
        if (!HasEgaVgaBios(adapter)) return RequestAnswer::Unanswered;
        // Both registers are replaced whole, so the 10h the caller put in BL is gone; a caller
        // that still finds it there got no answer.
        regs.bx = 0x0003;
        regs.cx = 0x0009;
        return RequestAnswer::Answered;
    case 0x32:  // video addressing
        if (adapter != Adapter::Vga) return RequestAnswer::Unanswered;
        // AH survives, so AX=1200h comes back as 1212h: AL repeating the function number marks the
        // call as supported.
        SetAl(regs, 0x12);
        return RequestAnswer::Answered;
    default: return RequestAnswer::Unknown;
    }
}

RequestAnswer AnswerStateBufferSize(Adapter adapter, BiosRegisters& regs) {
    if (LowByte(regs.ax) != 0x00 || regs.cx != 0x0007) return RequestAnswer::Unknown;
    if (adapter != Adapter::Vga) return RequestAnswer::Unanswered;
    SetAl(regs, 0x1C);
    // 20h blocks make 32 * 64 = 2048 bytes.
    regs.bx = 0x0020;  // in 64-byte blocks
    return RequestAnswer::Answered;
}

}  // namespace

bool ParseAdapter(const std::string& name, Adapter& adapter) {
    static const struct { const char* name; Adapter adapter; } kNames[] = {
        {"mda", Adapter::Mda}, {"cga", Adapter::Cga}, {"ega", Adapter::Ega}, {"vga", Adapter::Vga}};
    for (const auto& entry : kNames) {
        if (strcasecmp(name.c_str(), entry.name) != 0) continue;
        adapter = entry.adapter;
        return true;
    }
    // adapter is untouched here, so a value the caller set beforehand survives an unmatched name.
    return false;
}

const char* AdapterName(Adapter adapter) {
    switch (adapter) {
    case Adapter::Mda: return "MDA";
    case Adapter::Cga: return "CGA";
    case Adapter::Ega: return "EGA";
    case Adapter::Vga: return "VGA";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}

bool IsMonochrome(Adapter adapter) { return adapter == Adapter::Mda; }
uint8_t StartMode(Adapter adapter) { return IsMonochrome(adapter) ? 7 : 3; }
uint16_t TextSegment(Adapter adapter) { return IsMonochrome(adapter) ? kMonoSegment : kColourSegment; }
uint8_t NormalCursorStart(Adapter adapter) { return IsMonochrome(adapter) ? 12 : 6; }
uint8_t NormalCursorEnd(Adapter adapter) { return IsMonochrome(adapter) ? 13 : 7; }
bool HasEgaVgaBios(Adapter adapter) { return adapter == Adapter::Ega || adapter == Adapter::Vga; }

RequestAnswer AnswerDisplayRequest(Adapter adapter, BiosRegisters& regs) {
    switch (HighByte(regs.ax)) {
    case 0x10:
        if (LowByte(regs.ax) != 0x03) return RequestAnswer::Unknown;
        return HasEgaVgaBios(adapter) ? RequestAnswer::Answered : RequestAnswer::Unanswered;
    case 0x12: return AnswerAlternateSelect(adapter, regs);
    case 0x1C: return AnswerStateBufferSize(adapter, regs);
    default: return RequestAnswer::Unknown;
    }
}

}  // namespace pc
