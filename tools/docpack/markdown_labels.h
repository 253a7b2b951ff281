// The keys of a document's links and its menu picks. A link to a heading
// shows a digit key after its text, chosen so that no digit leads to two
// places within a screen's lines: the digit key on screen follows the link
// beside it. Where nine digits do not go round, links are left without a
// key (their text leads); the first nine links of lines 1-99 are the menu
// picks, so links there that are not the contents' wait behind hidden links
// to the contents.
#pragma once

#include <cstddef>
#include <functional>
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

// Chooses the digit of every key, by lineOf (an anchor's line), so that
// within kKeyLines no digit labels links to two lines. The digits already
// written go first, then the way back's 9, then the keys of contents
// entries and navigation links, then the rest, each in reading order; a
// key takes a digit that a key nearby shows for the same line, else the
// lowest free one. A link left with none shows its text in a style of its
// own after its link code (a click on it follows it), a footnote's number
// '*'. Returns how many were left without, and where the first of them is.
size_t ChooseKeys(std::vector<BodyLine>& body, const std::function<size_t(int)>& lineOf, SourcePos& firstKeyless);

}  // namespace docpack::md
