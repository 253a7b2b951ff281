// Length-prefixed string helpers.
#include "common/pstring.h"

// Builds, extends and shortens counted strings; the appending functions all end in the
// single-character Append, whose length check drops whatever comes after character 255.
PString Text(const char* literal) {
    PString s;
    s.Length = 0;
    Append(s, literal);
    return s;
}

uint8_t LiteralLength(const char* literal) {
    // The length is tested first, so a longer literal is never read past its 255th character.
    uint8_t length = 0;
    while (length < kMaxStringLength && literal[length] != '\0') ++length;
    return length;
}

void Append(PString& s, uint8_t c) {
    if (s.Length < kMaxStringLength) s.Chars[s.Length++] = c;
}

void Append(PString& s, const PString& tail) {
    for (uint8_t i = 0; i < tail.Length; ++i) Append(s, tail.Chars[i]);
}

void Append(PString& s, const char* literal) {
    for (; *literal != '\0' && s.Length < kMaxStringLength; ++literal) {
        Append(s, static_cast<uint8_t>(*literal));
    }
}

void CutTo(PString& s, uint8_t maxLength) {
    if (s.Length > maxLength) s.Length = maxLength;
}
