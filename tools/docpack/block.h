// The DocumentBlock as docpack sees it: layout, building a block from text
// and colours, finding the block in a built reader, and the reader's index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace docpack {

constexpr size_t kBlockSize = 10011;
constexpr size_t kMarkerOffset = 2;     // length byte 5, then "ZZZZZ"
constexpr size_t kTextAreaOffset = 8;
constexpr size_t kTextAreaSize = 10000;
constexpr size_t kMaxBodyLineEnds = 6998;  // the reader's line table holds LastLine + 2
constexpr size_t kMaxHeaderBytes = 255;
constexpr int kMaxMenuPicks = 9;
constexpr int kMenuPickLines = 99;      // picks come from body lines 1-99
constexpr int kScreenColumns = 80;
constexpr size_t kMaxLinkDigits = 28;   // the reader keeps no more of a link's digits

enum : uint8_t {
    kTab = 9, kCr = 13, kLinkCode = 15,
    kUnderlineOn = 3, kUnderlineOff = 4, kBoldOff = 5, kBoldOn = 6,
    kItalicOn = 16, kItalicOff = 17,
};

struct Colours {
    uint8_t status = 0x90;
    uint8_t normal = 0x1F;
    uint8_t highlight = 0x1B;
    bool operator==(const Colours& o) const {
        return status == o.status && normal == o.normal && highlight == o.highlight;
    }
};

bool IsAttributeCode(uint8_t byte);
bool IsDigit(uint8_t byte);
bool IsHeaderByte(uint8_t byte);  // '#', 'f' or 'p' in Text[1]

// A block of kBlockSize bytes holding text (at most kTextAreaSize bytes).
std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours);

// The text and colours of a block; false with a reason when TextEnd is out of range.
bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error);

// Offsets of every marker (length byte 5 and "ZZZZZ") in a file.
std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data);

// The one block of a file: the file itself when it is a block, else the
// block of a built reader. False with a reason when there is none or more than one.
bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, std::string& error);

// The reader's view of a text: header, body lines, menu picks, links.
struct LinkRef {
    size_t position;   // 0-based index of the link code in the text
    bool valid;        // digits follow, at most kMaxLinkDigits, naming 1..LastLine
    uint32_t target;   // the line number read (saturated), 0 without digits
    size_t digits;     // how many digits follow the link code
};

struct TextIndex {
    bool hasHeader = false;
    size_t bodyStart = 0;              // 0-based index of the first body byte
    size_t headerEnd = 0;              // index of the header's CR (hasHeader only)
    bool headerTerminated = true;      // a header line ends with CR
    size_t lastLine = 0;               // body lines, an unterminated last one counted
    size_t bodyLineEnds = 0;
    std::vector<size_t> lineStarts;    // 0-based start of body line k at [k - 1]
    std::vector<LinkRef> links;        // every link code of the body, in order
    std::vector<size_t> menuPicks;     // indexes into links
};

TextIndex IndexText(const std::vector<uint8_t>& text);

// The body line (1-based) holding text index i; 0 for the header.
size_t LineOf(const TextIndex& index, size_t i);

}  // namespace docpack
