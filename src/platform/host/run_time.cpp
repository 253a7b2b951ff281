// The printer's device names.
#include "platform/host/run_time.h"

namespace runtime {

// Upper-cases ASCII letters and drops one trailing colon before comparing, so "prn:" matches and
// "LPT1::" does not.
bool IsPrinterName(const std::string& name) {
    std::string upper;
    for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (!upper.empty() && upper.back() == ':') upper.pop_back();
    return upper == "LPT1" || upper == "PRN";
}

}  // namespace runtime
