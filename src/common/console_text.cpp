// Standard output helpers over the platform's console character output.
#include "common/console_text.h"

#include "common/number.h"
#include "runtime/runtime.h"

namespace {
// Writes counted characters, literals and right-aligned numbers to the console; the literal and
// number forms work out a length and pass on to the counted form, which calls WriteConsoleChar for
// each character.
constexpr uint8_t kBell = 7;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
}  // namespace

void WriteConsoleText(const uint8_t* chars, uint8_t length) {
    for (uint8_t i = 0; i < length; ++i) WriteConsoleChar(chars[i]);
}

void WriteConsoleText(const char* literal) {
    WriteConsoleText(reinterpret_cast<const uint8_t*>(literal), LiteralLength(literal));
}

void WriteConsoleNumber(int32_t value, uint8_t width) {
    uint8_t digits[kNumberDigitsSize];
    const uint8_t length = NumberDigits(value, digits);
    // For -42 in width 6 the length is 3, so three blanks come first; a number as long as width or
    // longer gets none.
    for (uint8_t pad = length; pad < width; ++pad) WriteConsoleChar(' ');
    WriteConsoleText(digits, length);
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
