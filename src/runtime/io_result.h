// The run time's own I/O result codes, which IoResult reports beside the DOS
// error codes of the raw file primitives (platform/platform.h).
#pragma once

#include <stdint.h>

// What fails after a file is open.
constexpr uint16_t kDiskWriteError = 101;
constexpr uint16_t kFileNotOpen = 103;
constexpr uint16_t kNotOpenForOutput = 105;
constexpr uint16_t kDeviceWriteFault = 160;
