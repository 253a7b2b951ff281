// What the run time's tests need of the platform they are linked with: a run
// of a small program over its primitives, in a folder of their own.
#pragma once

#include <string>

namespace runtime_test {

struct Setup {
    std::string dir;        // the current directory; its printer.out receives LPT1
    bool fullDisk = false;  // the disk of FullDiskName() takes nothing
};

// Runs program from a fresh run time to its end over the primitives.
void RunProgram(void (*program)(), const Setup& setup);
// A disk file whose disk is full.
const char* FullDiskName();

}  // namespace runtime_test
