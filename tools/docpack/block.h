// The DocumentBlock as docpack sees it: building a block from text and
// colours, finding the block in a built reader, and the reader's index of a
// text of any length (for the checks, also over the reader's limits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/program.h"
#include "document/block.h"
#include "text/document.h"

namespace docpack {

// The layout, codes and limits are the reader's own (document/block.h).
using ::kBlockSize;
using ::kMarkerOffset;
using ::kTextAreaOffset;
using ::kTextAreaSize;
using ::kTab;
using ::kLinkCode;
using ::kUnderlineOn;
using ::kUnderlineOff;
using ::kBoldOff;
using ::kBoldOn;
using ::kItalicOn;
using ::kItalicOff;
using ::IsAttributeCode;
using ::IsDigit;
using ::IsHeaderByte;
constexpr uint8_t kCr = kLineEnd;
constexpr size_t kMaxBodyLineEnds = kMaxLineEnds;
constexpr int kMaxMenuPicks = kMenuPickSize;
constexpr int kMenuPickLines = ::kMenuPickLines;
constexpr size_t kMaxHeaderBytes = 255;
constexpr int kScreenColumns = 80;
constexpr size_t kMaxLinkDigits = kSearchTextSize;  // the reader keeps no more of a link's digits

struct Colours {
    uint8_t status = kDefaultStatusAttr;
    uint8_t normal = kDefaultNormalAttr;
    uint8_t highlight = kDefaultHighlightAttr;
    bool operator==(const Colours& o) const {
        return status == o.status && normal == o.normal && highlight == o.highlight;
    }
};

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

// The reader's own start-up check of a block, on an index of docpack's own.
BlockProblem ReaderCheck(const uint8_t* block);

}  // namespace docpack
