// What the hosted text-file run times share: the DOS run-time error codes that
// IoResult reports, and the names that mean the printer device.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpen = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kDiskWriteError = 101;
constexpr uint16_t kFileNotOpen = 103;
constexpr uint16_t kNotOpenForOutput = 105;
constexpr uint16_t kDeviceWriteFault = 160;

// LPT1, PRN or LPT1:, in any case.
bool IsPrinterName(const std::string& name);

}  // namespace runtime
