// The run time's start: each part reset for a new run.
#include "runtime/internal.h"
#include "runtime/runtime.h"

void StartRunTime() {
    StartConsole();
    StartFiles();
}
