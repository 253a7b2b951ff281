// A stand-in for the reader, so the simulator is tested on its own: tests
// pick the program that StartReader runs.
#pragma once

namespace standin {

using Program = void (*)();

// The program the next runs start; nullptr restores the small default reader.
void SetProgram(Program program);

// The default: shows the document's first lines, answers a few keys, and
// ends with Esc (exit 0), 'q' (exit = the parameter count) or Ctrl-Break (exit 9).
void DefaultProgram();

// The segment of the text page, as the BIOS mode says.
unsigned short TextSegment();

}  // namespace standin
