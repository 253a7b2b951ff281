// The one table of I/O result codes: the DOS error codes the raw file
// primitives return, and the run time's own codes that IoResult reports.
#pragma once

#include <stdint.h>

// DOS error codes (INT 21h), returned by the raw file primitives as they are.
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;     // also a name that leaves the current directory
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kWriteFault = 29;      // a device that takes nothing

// The run time's codes for what fails after a file is open.
constexpr uint16_t kDiskWriteError = 101;
constexpr uint16_t kFileNotOpen = 103;
constexpr uint16_t kNotOpenForOutput = 105;
constexpr uint16_t kDeviceWriteFault = 160;
