// Standard output helpers over the platform's console character output.
#include "common/console.h"

#include "runtime/runtime.h"

namespace {
// Sends strings, line ends and the bell one character at a time through WriteConsoleChar, and
// clears raw memory for callers.
constexpr uint8_t kBell = 7;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
}  // namespace

void WriteConsoleText(const PString& text) {
    // Length is at most 255, so the 8-bit index reaches it without wrapping.
    for (uint8_t i = 0; i < text.Length; ++i) WriteConsoleChar(text.Chars[i]);
}

void WriteConsoleLineEnd() {
    WriteConsoleChar(kCarriageReturn);
    WriteConsoleChar(kLineFeed);
}

void SoundBell() { WriteConsoleChar(kBell); }

void ZeroBytes(void* p, unsigned n) {
    uint8_t* bytes = static_cast<uint8_t*>(p);
    for (unsigned i = 0; i < n; ++i) bytes[i] = 0;
}
