// GitHub's alerts ("> [!NOTE]") as boxed notes with their label, and the
// box drawn around lines already laid out.
#pragma once

#include <string>
#include <vector>

#include "markdown_blocks.h"

struct cmark_node;

namespace docpack::md {

// "Note", "Tip", "Important", "Warning" or "Caution" for a quote that is an
// alert; nullptr for any other quote.
const char* AlertLabel(cmark_node* quote);

// Takes the "[!NOTE]" line out of the alert's first paragraph (and the
// paragraph, when nothing else is in it).
void DropAlertMarker(cmark_node* quote);

// "┌─ Note ───┐" and "└──────────┘", width columns.
std::string BoxTop(const char* label, int width);
std::string BoxBottom(int width);

// Pads lines[from..] to the box's right side, at column right (from 1),
// and draws it there.
void CloseBoxSides(std::vector<Line>& lines, size_t from, int right);

}  // namespace docpack::md
