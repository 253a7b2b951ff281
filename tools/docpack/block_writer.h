// Writing DocumentBlocks: a block built from text and colours, the block
// found in a built reader and read back, and the reader's own check that
// has the last word before one is written. The layout, codes and limits
// every docpack stage works to are the reader's, named here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/program.h"
#include "document/block.h"
#include "screen/video.h"
#include "text/index.h"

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
using ::kMenuPickLines;
using ::kScreenColumns;
constexpr size_t kMaxHeaderBytes = 255;
constexpr size_t kMaxLinkDigits = kSearchTextSize;  // the reader keeps no more of a link's digits

struct Colours {
    uint8_t status = kDefaultStatusAttr;
    uint8_t normal = kDefaultNormalAttr;
    uint8_t highlight = kDefaultHighlightAttr;
    bool operator==(const Colours& o) const {
        return status == o.status && normal == o.normal && highlight == o.highlight;
    }
};

// The form for a text: classic when it fits one and large is not asked for,
// else large.
BlockForm ChooseForm(const std::vector<uint8_t>& text, bool large);
// Whether a block of the form holds the text: its bytes and its body's line
// ends (an unterminated last line counted as one).
bool FitsForm(const std::vector<uint8_t>& text, BlockForm form);
size_t BodyLineEnds(const std::vector<uint8_t>& text);
// "classic" or "large".
std::string FormName(BlockForm form);

// A whole block of the form holding text (at most its text area's bytes).
std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours,
                               BlockForm form = BlockForm::Classic);

// The text and colours of a block of either form; false with a reason when
// TextEnd is out of range.
bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error);

// Offsets of every marker of either form (length byte 5 and "ZZZZZ", or 7
// and "ZZZZZZZ") in a file.
std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data);

// The one block of a file: the file itself when it is a block, else the
// block of a built reader. False with a reason when there is none or more than one.
bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, std::string& error);
bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, BlockForm& form, std::string& error);

// The reader's own start-up check of a block, on an index of docpack's own.
BlockProblem ReaderCheck(const uint8_t* block);

}  // namespace docpack
