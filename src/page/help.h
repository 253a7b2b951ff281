// The help box shown by F1.
#pragma once

#include "common/viewer_state.h"
#include "text/index.h"

// Draws the box over the page, waits for any key (consumed), redraws the page.
void ShowHelp(const DocumentIndex& index, ViewerState& state);
