// The four PC display adapters as the hosted platforms play them: their names,
// start-up state, where their text page lies, and which of the INT 10h display
// requests each one's BIOS answers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace pc {

enum class Adapter { Mda, Cga, Ega, Vga };

// "mda", "cga", "ega" or "vga", in any case.
bool ParseAdapter(const std::string& name, Adapter& adapter);
const char* AdapterName(Adapter adapter);  // "MDA" ...

bool IsMonochrome(Adapter adapter);
uint8_t StartMode(Adapter adapter);        // 7 on the MDA, 3 on the others
uint16_t TextSegment(Adapter adapter);     // B000h on the MDA, B800h on the others
uint8_t NormalCursorStart(Adapter adapter);
uint8_t NormalCursorEnd(Adapter adapter);
bool HasEgaVgaBios(Adapter adapter);

enum class RequestAnswer {
    Answered,    // the registers hold the BIOS's answer
    Unanswered,  // a request of another adapter: the registers stay as they were
    Unknown,     // no adapter's BIOS of those played knows it
};

// The display probes (AX=1C00h CX=0007h, AX=1200h BL=32h, AH=12h BL=10h) and
// the blink switch (AX=1003h) as the adapter answers them. The mode and cursor
// requests change platform state and stay with the platform.
RequestAnswer AnswerDisplayRequest(Adapter adapter, BiosRegisters& regs);

}  // namespace pc
