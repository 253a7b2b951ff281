// Text to number and number to text, by the one rule the whole program shares.
#include "common/number.h"

namespace {

constexpr uint32_t kMostPositive = 0x7FFFFFFFu;
constexpr uint32_t kMostNegative = 0x80000000u;  // magnitude of the smallest value

// The value of c as a digit of base (10 or 16), or -1.
int DigitValue(uint8_t c, uint8_t base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16) {
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

bool TextToNumber(const PString& text, int32_t& value) {
    uint8_t i = 0;
    while (i < text.Length && text.Chars[i] == ' ') ++i;
    bool negative = false;
    if (i < text.Length && (text.Chars[i] == '+' || text.Chars[i] == '-')) {
        negative = text.Chars[i] == '-';
        ++i;
    }
    uint8_t base = 10;
    if (i < text.Length && text.Chars[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.Length) return false;  // no digits at all

    const uint32_t limit = negative ? kMostNegative : kMostPositive;
    uint32_t magnitude = 0;
    for (; i < text.Length; ++i) {
        const int digit = DigitValue(text.Chars[i], base);
        if (digit < 0) return false;
        // magnitude * base + digit must stay within limit; no 64-bit arithmetic.
        if (magnitude > (limit - static_cast<uint32_t>(digit)) / base) return false;
        magnitude = magnitude * base + static_cast<uint32_t>(digit);
    }
    value = negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

uint8_t NumberDigits(int32_t value, uint8_t* digits) {
    uint8_t reversed[kNumberDigitsSize];
    uint8_t count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        reversed[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    uint8_t length = 0;
    if (value < 0) digits[length++] = '-';
    while (count > 0) digits[length++] = reversed[--count];
    return length;
}

void AppendNumber(PString& s, int32_t value, uint8_t width) {
    uint8_t digits[kNumberDigitsSize];
    const uint8_t length = NumberDigits(value, digits);
    for (uint8_t pad = length; pad < width; ++pad) Append(s, ' ');
    for (uint8_t i = 0; i < length; ++i) Append(s, digits[i]);
}

PString NumberToText(int32_t value, uint8_t width) {
    PString s;
    s.Length = 0;
    AppendNumber(s, value, width);
    return s;
}
