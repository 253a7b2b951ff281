// Find and repeat: the case-blind scan of the body and the match highlight.
#pragma once

#include <stdint.h>

#include "common/viewer_state.h"
#include "text/index.h"

enum class SearchKind : uint8_t { Find, Repeat };

void RunSearch(const DocumentIndex& index, ViewerState& state, SearchKind kind);
// Redraws the characters of the match that ends at ScanPos in attribute.
void HighlightMatch(const DocumentIndex& index, const ViewerState& state, uint8_t attribute);
