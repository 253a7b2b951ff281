// The bytes a web page carries as text: zlib-compressed, then base64
// (RFC 4648, padded), as the page's script unpacks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pagedata {

std::string Pack(const uint8_t* bytes, size_t count);

// False with a reason for text that is not base64 of a whole zlib stream.
bool Unpack(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace pagedata
