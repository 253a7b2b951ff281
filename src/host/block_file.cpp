// Building a document block and finding the one block of a file.
#include "host/block_file.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace blockfile {

// Builds document blocks in either form and finds the one block inside a larger file, such as a
// program that carries it. MarkersBetween collects candidate markers, HasRoom drops those without
// a whole block around them, and Locate accepts the file only if exactly one is left. Find turns
// that verdict into a copy of the block or an error text.
static_assert(kBlockSize == kDocumentBlockBytes, "the block's layout and the platform's DocumentBlockBytes agree");

std::vector<uint8_t> Build(BlockForm form, const uint8_t* text, size_t length, uint8_t status, uint8_t normal,
                           uint8_t highlight) {
    const BlockLayout& layout = LayoutOf(form);
    std::vector<uint8_t> block(layout.blockSize, 0);
    // TextEnd is one more than the length, low byte first: 300 characters give 301, stored as
    // 0x2D, 0x01.
    const size_t textEnd = length + 1;
    block[kTextEndOffset] = static_cast<uint8_t>(textEnd & 0xFF);
    block[kTextEndOffset + 1] = static_cast<uint8_t>((textEnd >> 8) & 0xFF);
    block[kMarkerOffset] = layout.markerLength;
    std::fill_n(block.begin() + kMarkerOffset + 1, layout.markerLength, kMarkerChar);
    const auto area = block.begin() + layout.textAreaOffset;
    std::fill_n(area, layout.textAreaSize, ' ');
    std::copy_n(text, std::min<size_t>(length, layout.textAreaSize), area);
    block[layout.colourOffset] = status;
    block[layout.colourOffset + 1u] = normal;
    block[layout.colourOffset + 2u] = highlight;
    return block;
}

namespace {

// The markers, of either form, that start in data[from .. last], each with
// its form. The search runs on memchr for the marker character, rare in
// program code, and compares only there: a megabyte-sized reader takes a
// fraction of a millisecond.
std::vector<std::pair<size_t, BlockForm>> MarkersBetween(const std::vector<uint8_t>& data, size_t from, size_t last) {
    std::vector<std::pair<size_t, BlockForm>> found;
    if (data.size() < kMarkerLength + 1u) return found;
    // The last start that leaves room for the six bytes of a classic marker; in 10011 bytes that
    // is 10005. The size check above keeps the subtraction from wrapping.
    last = std::min(last, data.size() - kMarkerLength - 1);
    const uint8_t* start = data.data();
    for (size_t at = from; at <= last;) {
        // A marker's first kMarkerChar stands one byte after its start, so the search covers at +
        // 1 to last + 1.
        const void* z = std::memchr(start + at + 1, kMarkerChar, last - at + 1);
        if (z == nullptr) break;
        const size_t candidate = static_cast<size_t>(static_cast<const uint8_t*>(z) - start) - 1;
        if (IsMarkerAt(start + candidate)) {
            found.emplace_back(candidate, BlockForm::Classic);
        } else if (candidate + kLargeMarkerLength < data.size() && IsLargeMarkerAt(start + candidate)) {
            found.emplace_back(candidate, BlockForm::Large);
        }
        // Moving on by one byte finds no marker twice: the next candidate's length byte would be a
        // kMarkerChar, which is neither 5 nor 7.
        at = candidate + 1;
    }
    return found;
}

// Whether a whole block of the marker's form fits around the marker.
bool HasRoom(const std::vector<uint8_t>& file, const std::pair<size_t, BlockForm>& marker) {
    // The first test must come first, since the unsigned subtraction would wrap for a marker at
    // offset 0 or 1.
    return marker.first >= kMarkerOffset &&
           marker.first - kMarkerOffset + LayoutOf(marker.second).blockSize <= file.size();
}

}  // namespace

std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) {
    std::vector<size_t> offsets;
    for (const auto& marker : MarkersBetween(data, 0, data.size())) offsets.push_back(marker.first);
    return offsets;
}

Location Locate(const std::vector<uint8_t>& file) {
    // The size alone decides here, so a classic block with a damaged marker is still accepted; a
    // large one must show its marker.
    if (file.size() == kBlockSize) return {Found::Block, 0, 1, BlockForm::Classic};
    if (file.size() == kLargeBlockSize && IsLargeMarkerAt(file.data() + kMarkerOffset)) {
        return {Found::Block, 0, 1, BlockForm::Large};
    }
    std::vector<std::pair<size_t, BlockForm>> markers;
    for (const auto& marker : MarkersBetween(file, 0, file.size())) {
        if (HasRoom(file, marker)) markers.push_back(marker);
    }
    if (markers.size() == 1) return {Found::Block, markers.front().first - kMarkerOffset, 1, markers.front().second};
    if (markers.size() > 1) return {Found::SeveralMarkers, 0, markers.size(), BlockForm::Classic};
    // No marker had room: the unfiltered search tells a file without markers from one whose
    // markers stand too near an edge.
    return {FindMarkers(file).empty() ? Found::NoMarker : Found::NoRoom, 0, 0, BlockForm::Classic};
}

bool Find(const std::vector<uint8_t>& file, std::vector<uint8_t>& block, std::string& error) {
    const Location at = Locate(file);
    switch (at.found) {
        case Found::Block:
            block.assign(file.begin() + static_cast<long>(at.offset),
                         file.begin() + static_cast<long>(at.offset + LayoutOf(at.form).blockSize));
            return true;
        case Found::NoMarker:
        case Found::NoRoom:
            error = "no document block in the file (no marker with room for a whole block)";
            return false;
        case Found::SeveralMarkers:
            error = "more than one document block marker in the file";
            return false;
    }
    return false;
}

void MakeWhole(std::vector<uint8_t>& block) {
    // FormOfBlock reads the first ten bytes, so a short input is filled up before it is asked. A
    // large block cut to 200 bytes grows to 10011, then to 64016; input beyond its form's size is
    // cut.
    if (block.size() < kBlockSize) block.resize(kBlockSize, ' ');
    block.resize(LayoutOf(FormOfBlock(block.data())).blockSize, ' ');
}

}  // namespace blockfile
