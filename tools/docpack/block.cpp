// Block layout, marker search and the reader's index of a text.
#include "block.h"

#include <algorithm>

namespace docpack {

namespace {

constexpr uint8_t kMarker[] = {5, 'Z', 'Z', 'Z', 'Z', 'Z'};

}  // namespace

bool IsAttributeCode(uint8_t byte) {
    return byte == kUnderlineOn || byte == kUnderlineOff || byte == kBoldOn ||
           byte == kBoldOff || byte == kItalicOn || byte == kItalicOff;
}

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

bool IsHeaderByte(uint8_t byte) { return byte == '#' || byte == 'f' || byte == 'p'; }

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours) {
    std::vector<uint8_t> block(kBlockSize, ' ');
    const size_t textEnd = text.size() + 1;
    block[0] = static_cast<uint8_t>(textEnd & 0xFF);
    block[1] = static_cast<uint8_t>(textEnd >> 8);
    std::copy(std::begin(kMarker), std::end(kMarker), block.begin() + kMarkerOffset);
    std::copy(text.begin(), text.end(), block.begin() + kTextAreaOffset);
    block[kBlockSize - 3] = colours.status;
    block[kBlockSize - 2] = colours.normal;
    block[kBlockSize - 1] = colours.highlight;
    return block;
}

bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error) {
    const size_t textEnd = block[0] | (block[1] << 8);
    if (textEnd < 1 || textEnd > kTextAreaSize + 1) {
        error = "TextEnd is " + std::to_string(textEnd) + ", outside 1.." +
                std::to_string(kTextAreaSize + 1) + ": not a valid document block";
        return false;
    }
    text.assign(block + kTextAreaOffset, block + kTextAreaOffset + textEnd - 1);
    colours.status = block[kBlockSize - 3];
    colours.normal = block[kBlockSize - 2];
    colours.highlight = block[kBlockSize - 1];
    return true;
}

std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) {
    std::vector<size_t> found;
    auto it = data.begin();
    while ((it = std::search(it, data.end(), std::begin(kMarker), std::end(kMarker))) != data.end()) {
        found.push_back(static_cast<size_t>(it - data.begin()));
        ++it;
    }
    return found;
}

bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, std::string& error) {
    // A file that is exactly one block is that block, whatever its text holds.
    if (file.size() == kBlockSize &&
        std::equal(std::begin(kMarker), std::end(kMarker), file.begin() + kMarkerOffset)) {
        offset = 0;
        return true;
    }
    const std::vector<size_t> found = FindMarkers(file);
    if (found.empty()) {
        error = "no document block in it (no marker: length byte 5 and ZZZZZ)";
        return false;
    }
    if (found.size() > 1) {
        error = std::to_string(found.size()) +
                " document block markers in it; a built reader holds exactly one";
        return false;
    }
    if (found.front() < kMarkerOffset || found.front() - kMarkerOffset + kBlockSize > file.size()) {
        error = "its marker has no room for a whole block around it";
        return false;
    }
    offset = found.front() - kMarkerOffset;
    return true;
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
            if (j + 1 < text.size()) index.lineStarts.push_back(j + 1);
        }
    }
    index.lastLine = index.bodyLineEnds;
    if (index.bodyStart < text.size() && text.back() != kCr) ++index.lastLine;
    if (index.lastLine == 0) index.lineStarts.clear();

    for (size_t j = index.bodyStart; j < text.size(); ++j) {
        if (text[j] != kLinkCode) continue;
        LinkRef link{j, false, 0, 0};
        for (size_t q = j + 1; q < text.size() && IsDigit(text[q]); ++q) {
            ++link.digits;
            link.target = std::min<uint32_t>(link.target * 10 + (text[q] - '0'), 99999999);
        }
        link.valid = link.digits > 0 && link.digits <= kMaxLinkDigits && link.target >= 1 &&
                     link.target <= index.lastLine;
        if (LineOf(index, j) <= kMenuPickLines &&
            index.menuPicks.size() < static_cast<size_t>(kMaxMenuPicks)) {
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

}  // namespace docpack
