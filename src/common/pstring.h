// Length-prefixed strings of at most 255 characters, the only text type of the core.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr uint8_t kMaxStringLength = 255;

// Storing more than a string holds cuts the text; nothing ever overflows.
struct PString {
    uint8_t Length;
    uint8_t Chars[kMaxStringLength];  // Chars[0] is the first character
};

// A string made from a NUL-terminated literal, cut at 255 characters.
PString Text(const char* literal);
// The characters of a literal that a string would keep (at most 255).
uint8_t LiteralLength(const char* literal);

// Appends one character; dropped when the string already holds 255.
void Append(PString& s, uint8_t c);
void Append(PString& s, const PString& tail);
void Append(PString& s, const char* literal);

// Keeps at most maxLength characters: the store into a shorter variable.
void CutTo(PString& s, uint8_t maxLength);

inline void Clear(PString& s) { s.Length = 0; }

// Upper-cases a..z only, whatever the code stands for.
constexpr uint8_t UpperCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }
