// Blocks from texts, the block of a file, and the reader's check of one.
#include "block_writer.h"

#include "host/block_file.h"

namespace docpack {

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours) {
    return blockfile::Build(text.data(), text.size(), colours.status, colours.normal, colours.highlight);
}

bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error) {
    const size_t textEnd = ReadTextEnd(block);
    if (textEnd < 1 || textEnd > kMaxTextEnd) {
        error = "TextEnd is " + std::to_string(textEnd) + ", outside 1.." +
                std::to_string(kMaxTextEnd) + ": not a valid document block";
        return false;
    }
    text.assign(block + kTextAreaOffset, block + kTextAreaOffset + textEnd - 1);
    colours.status = block[kDefaultStatusAttrOffset];
    colours.normal = block[kDefaultNormalAttrOffset];
    colours.highlight = block[kDefaultHighlightAttrOffset];
    return true;
}

std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) { return blockfile::FindMarkers(data); }

bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, std::string& error) {
    const blockfile::Location at = blockfile::Locate(file);
    switch (at.found) {
        case blockfile::Found::Block:
            offset = at.offset;
            return true;
        case blockfile::Found::NoMarker:
            error = "no document block in it (no marker: length byte 5 and ZZZZZ)";
            return false;
        case blockfile::Found::SeveralMarkers:
            error = std::to_string(at.markers) +
                    " document block markers in it; a built reader holds exactly one";
            return false;
        case blockfile::Found::NoRoom:
            error = "its marker has no room for a whole block around it";
            return false;
    }
    return false;
}

BlockProblem ReaderCheck(const uint8_t* block) {
    DocumentIndex index;
    return CheckAndIndexBlock(index, block);
}

}  // namespace docpack
