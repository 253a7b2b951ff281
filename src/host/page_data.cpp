// Packing bytes for a web page: zlib at its best compression, base64 with
// strict decoding.
#include "host/page_data.h"

#include <zlib.h>

namespace pagedata {
namespace {

// Pack compresses and then encodes; Unpack goes the same way back, decoding first and inflating
// after, and succeeds only when the zlib stream ends exactly where the decoded bytes do. Nothing
// is kept between calls. A character's index in this table is its 6-bit value, which Value must
// give back.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' gives -1 like every other foreign character, so Decode refuses padding anywhere but at the
// end.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string Encode(const uint8_t* bytes, size_t count) {
    std::string out;
    // Four characters for each group of three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        const uint32_t group = static_cast<uint32_t>(bytes[i]) << 16 |
                               (i + 1 < count ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < count ? bytes[i + 2] : 0);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += i + 1 < count ? kAlphabet[group >> 6 & 63] : '=';
        out += i + 2 < count ? kAlphabet[group & 63] : '=';
    }
    return out;
}

bool Decode(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // A '=' in third place counts only with another after it: "QQ==" gives 2 and "QUI=" 1, but
        // "QQ=A" gives 0 and then fails in Value.
        const size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padded places shift in as zeros, so the group is 24 bits wide whatever the padding.
            const int v = k >= 4 - padding ? 0 : Value(text[i + k]);
            if (v < 0) return false;
            group = group << 6 | static_cast<uint32_t>(v);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8 & 0xFF));
        if (padding < 1) bytes.push_back(static_cast<uint8_t>(group & 0xFF));
    }
    return true;
}

}  // namespace

std::string Pack(const uint8_t* bytes, size_t count) {
    // size goes in as the room for the worst case and comes back as the length really used.
    uLongf size = compressBound(count);
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes, count, Z_BEST_COMPRESSION) != Z_OK) return std::string();
    return Encode(packed.data(), size);
}

bool Unpack(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
    std::vector<uint8_t> packed;
    if (!Decode(text, packed)) {
        error = "not base64";
        return false;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "no memory to unpack";
        return false;
    }
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    bytes.clear();
    int status = Z_OK;
    // Input that stops early ends the loop too: inflate then reports Z_BUF_ERROR, not Z_OK.
    while (status == Z_OK) {
        uint8_t chunk[16384];
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.insert(bytes.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Bytes left over after the stream's end are refused as well; bytes may already hold output by
    // then.
    if (status != Z_STREAM_END || stream.avail_in != 0) {
        error = "not a whole zlib stream";
        return false;
    }
    return true;
}

}  // namespace pagedata
