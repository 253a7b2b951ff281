// Blocks from texts, the block of a file, and the reader's index of a text.
#include "block.h"

#include <algorithm>

#include "host/block_file.h"

namespace docpack {

// Takes document blocks apart, leaving the building and the marker search to blockfile.
// LocateBlock yields the offset at which ReadBlock can then take out text and colours. IndexText
// works on a text alone in two passes: the first finds the header and the line starts, the second
// uses them through LineOf to judge links and choose menu picks. ReadBlock and LocateBlock return
// false with a reason in error.
std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours) {
    return blockfile::Build(text.data(), text.size(), colours.status, colours.normal, colours.highlight);
}

bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error) {
    // TextEnd is one more than the text's length: 1 is an empty text, 11 is ten bytes. The range
    // is checked first because a zero would put the end of the copy before its start.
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

TextIndex IndexText(const std::vector<uint8_t>& text) {
    TextIndex index;
    size_t p = 0;
    if (!text.empty() && IsHeaderByte(text[0])) {
        index.hasHeader = true;
        while (p < text.size() && text[p] != kCr) ++p;
        index.headerTerminated = p < text.size();
        index.headerEnd = p;
        if (p < text.size()) ++p;
    }
    index.bodyStart = p;
    index.lineStarts.push_back(p);
    for (size_t j = p; j < text.size(); ++j) {
        if (text[j] == kCr) {
            ++index.bodyLineEnds;
            // A CR that is the last byte starts no further line: a CR b CR gives two starts, 0 and
            // 2.
            if (j + 1 < text.size()) index.lineStarts.push_back(j + 1);
        }
    }
    index.lastLine = index.bodyLineEnds;
    if (EndsWithOpenLine(text.data() + index.bodyStart, text.size() - index.bodyStart)) ++index.lastLine;
    // The first start is pushed before the body is known to hold anything; without a line it is
    // taken back.
    if (index.lastLine == 0) index.lineStarts.clear();

    for (size_t j = index.bodyStart; j < text.size(); ++j) {
        if (text[j] != kLinkCode) continue;
        LinkRef link{j, false, 0, 0};
        for (size_t q = j + 1; q < text.size() && IsDigit(text[q]); ++q) {
            ++link.digits;
            // Stopping at 99999999 keeps the next step at 999999999 or less, which fits 32 bits
            // however many digits follow.
            link.target = std::min<uint32_t>(link.target * 10 + static_cast<uint32_t>(text[q] - '0'), 99999999);
        }
        link.valid = link.digits > 0 && link.digits <= kMaxLinkDigits && link.target >= 1 &&
                     link.target <= index.lastLine;
        if (IsMenuPick(static_cast<uint32_t>(LineOf(index, j)), static_cast<uint32_t>(index.menuPicks.size()))) {
            index.menuPicks.push_back(index.links.size());
        }
        index.links.push_back(link);
    }
    return index;
}

size_t LineOf(const TextIndex& index, size_t i) {
    if (i < index.bodyStart) return 0;
    auto it = std::upper_bound(index.lineStarts.begin(), index.lineStarts.end(), i);
    return static_cast<size_t>(it - index.lineStarts.begin());
}

BlockProblem ReaderCheck(const uint8_t* block) {
    static ViewerState index;
    // Program is a global, so it is put back after the check and the caller sees no change in it.
    const ProgramWide saved = Program;
    const BlockProblem problem = CheckAndIndexBlock(index, block);
    Program = saved;
    return problem;
}

}  // namespace docpack
