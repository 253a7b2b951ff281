// The reader's view of a text, for docpack's checks and summaries.
#include "text_index.h"

#include <algorithm>

namespace docpack {

// Splits a text into header and body, then walks the body twice. The first walk records the line
// starts and the line count; the second collects the link codes. That order matters: a link is
// checked against the last line, and BodyLineAt needs the line starts to place it for the menu
// test.
TextIndex IndexText(const std::vector<uint8_t>& text) {
    TextIndex index;
    size_t p = 0;
    if (!text.empty() && IsHeaderByte(text[0])) {
        index.hasHeader = true;
        while (p < text.size() && text[p] != kLineEnd) ++p;
        index.headerTerminated = p < text.size();
        index.headerEnd = p;
        if (p < text.size()) ++p;
    }
    index.bodyStart = p;
    index.lineStarts.push_back(p);
    for (size_t j = p; j < text.size(); ++j) {
        if (text[j] == kLineEnd) {
            ++index.bodyLineEnds;
            // A CR as the very last byte starts no further line.
            if (j + 1 < text.size()) index.lineStarts.push_back(j + 1);
        }
    }
    index.lastLine = index.bodyLineEnds;
    if (EndsWithOpenLine(text.data() + index.bodyStart, text.size() - index.bodyStart)) ++index.lastLine;
    if (index.lastLine == 0) index.lineStarts.clear();

    for (size_t j = index.bodyStart; j < text.size(); ++j) {
        if (text[j] != kLinkCode) continue;
        LinkRef link{j, false, 0, 0};
        for (size_t q = j + 1; q < text.size() && IsDigit(text[q]); ++q) {
            ++link.digits;
            // The cap keeps the next step in 32 bits: 99999999 * 10 + 9 is 999999999.
            link.target = std::min<uint32_t>(link.target * 10 + static_cast<uint32_t>(text[q] - '0'), 99999999);
        }
        link.valid = link.digits > 0 && link.digits <= kMaxLinkDigits && link.target >= 1 &&
                     link.target <= index.lastLine;
        if (IsMenuPick(static_cast<uint32_t>(BodyLineAt(index, j)), static_cast<uint32_t>(index.menuPicks.size()))) {
            // The link is pushed just below, so the size now is its index.
            index.menuPicks.push_back(index.links.size());
        }
        index.links.push_back(link);
    }
    return index;
}

size_t BodyLineAt(const TextIndex& index, size_t i) {
    if (i < index.bodyStart) return 0;
    // Counts the starts at or before i: with starts 5 and 9, index 8 gives 1 and 9 gives 2.
    auto it = std::upper_bound(index.lineStarts.begin(), index.lineStarts.end(), i);
    return static_cast<size_t>(it - index.lineStarts.begin());
}

}  // namespace docpack
