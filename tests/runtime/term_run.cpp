// The run time's tests on the terminal's primitives, without a terminal: the
// files and the page need none.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/term/terminal.h"
#include "platform_run.h"
#include "runtime/runtime.h"

[[noreturn]] void HandleBreak() { _exit(3); }

namespace runtime_test {

void RunProgram(void (*program)(), const Setup& setup) {
    ASSERT_EQ(chdir(setup.dir.c_str()), 0);
    term::Terminal& t = term::TheTerminal();
    t.files = std::make_unique<term::FileTable>(term::ChoosePrinter((setup.dir + "/printer.out").c_str()));
    StartRunTime();
    program();
    t.files.reset();
    ASSERT_EQ(chdir("/"), 0);
}

const char* FullDiskName() { return "/dev/full"; }

}  // namespace runtime_test
