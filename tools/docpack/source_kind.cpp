// Telling text in other encodings, programs and binary data from UTF-8 by
// their first bytes.
#include "source_kind.h"

#include <algorithm>
#include <cstdint>

#include "text_utils.h"

namespace docpack {

namespace {

uint8_t At(const std::string& data, size_t i) { return i < data.size() ? static_cast<uint8_t>(data[i]) : 0xFF; }

bool StartsWith(const std::string& data, const char* bytes, size_t length) {
    return data.size() >= length && data.compare(0, length, bytes, length) == 0;
}

// Without a byte-order mark, UTF-16 shows as NULs in every other byte and
// UTF-32 as three NULs in every four: the half (or the three quarters) of
// the characters of Latin text, and never the other half.
const char* ZeroPattern(const std::string& data) {
    const size_t n = std::min(data.size(), kBinaryProbeBytes) & ~static_cast<size_t>(3);
    if (n < 4) return nullptr;
    size_t zero[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i) zero[i % 4] += data[i] == 0 ? 1 : 0;
    const size_t units = n / 4;
    const auto most = [&](size_t count) { return count * 4 >= units * 3; };
    const auto none = [&](size_t count) { return count * 8 <= units; };
    if (most(zero[1]) && most(zero[2]) && most(zero[3]) && none(zero[0])) return "UTF-32 text (little-endian)";
    if (most(zero[0]) && most(zero[1]) && most(zero[2]) && none(zero[3])) return "UTF-32 text (big-endian)";
    if (most(zero[1]) && most(zero[3]) && none(zero[0]) && none(zero[2])) return "UTF-16 text (little-endian)";
    if (most(zero[0]) && most(zero[2]) && none(zero[1]) && none(zero[3])) return "UTF-16 text (big-endian)";
    return nullptr;
}

// An MZ header holds 16-bit fields, so NULs, where text has none; a Windows
// program's header names the PE header after it.
std::string ProgramKind(const std::string& data) {
    if (StartsWith(data, "\x7F" "ELF", 4)) return "a Linux program (ELF)";
    if (!StartsWith(data, "MZ", 2) || data.size() < 64 || data.find('\0') >= 64) return "";
    const size_t pe = At(data, 60) | At(data, 61) << 8 | At(data, 62) << 16 | static_cast<size_t>(At(data, 63)) << 24;
    if (pe + 4 <= data.size() && data.compare(pe, 4, "PE\0\0", 4) == 0) return "a Windows program (PE)";
    return "a DOS program (MZ)";
}

}  // namespace

std::string NoTextKind(const std::string& data) {
    if (StartsWith(data, "\xFF\xFE\0\0", 4)) return "UTF-32 text (little-endian, with a byte-order mark)";
    if (StartsWith(data, "\0\0\xFE\xFF", 4)) return "UTF-32 text (big-endian, with a byte-order mark)";
    if (StartsWith(data, "\xFF\xFE", 2)) return "UTF-16 text (little-endian, with a byte-order mark)";
    if (StartsWith(data, "\xFE\xFF", 2)) return "UTF-16 text (big-endian, with a byte-order mark)";
    const std::string program = ProgramKind(data);
    if (!program.empty()) return program;
    if (const char* wide = ZeroPattern(data)) return wide;
    const size_t nul = data.find('\0');
    if (nul < kBinaryProbeBytes) return "binary data (a NUL byte at offset " + WithThousands(nul) + ")";
    return "";
}

}  // namespace docpack
