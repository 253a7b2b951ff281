// The display adapter the terminal plays, chosen once from the environment.
#pragma once

#include <string>

#include "platform/hosted/display.h"

namespace term {

using Adapter = hosted::Adapter;

// DOCREADER_DISPLAY (mda, cga, ega, vga) wins; else NO_COLOR, when set and
// not empty, or a terminal with fewer than 8 colours (terminalColours as the
// terminal database gives it, negative for none) gives the monochrome
// adapter; else the VGA. False with a one-line reason when DOCREADER_DISPLAY
// names no adapter.
bool ChooseAdapter(const char* display, const char* noColor, int terminalColours, Adapter& adapter,
                   std::string& error);

}  // namespace term
