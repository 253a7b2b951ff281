// The keys of a document's links and its menu picks. A link to a heading
// shows a digit key before its hidden link, chosen so that no digit stands
// twice within a screen's lines and the digit key on screen follows it; the
// first nine links of lines 1-99 are the menu picks, so links there that are
// not the contents' wait behind hidden links to the contents.
#pragma once

#include <cstddef>
#include <vector>

#include "markdown_blocks.h"

namespace docpack::md {

constexpr size_t kKeyLines = 23;  // a screen: no key digit stands twice within these lines

// A line of the finished body and the part of the document it belongs to.
struct BodyLine {
    Line line;
    size_t part = 0;
};

// Makes the contents' links menu picks 1 and on, and no other link of
// lines 1-99 one of the first nine: hidden links to fill, each to anchor,
// on a blank line after the contents' last link (or a new one before the
// first other link). Lines may be added.
void KeepPicksForContents(std::vector<BodyLine>& body, int anchor);

// Chooses the digit of every key; returns how many could not get one of
// their own within kKeyLines (they take the one used furthest away), and
// where the first of them is.
size_t ChooseKeys(std::vector<BodyLine>& body, SourcePos& firstCrowded);

}  // namespace docpack::md
