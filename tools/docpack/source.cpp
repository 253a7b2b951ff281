// What reading a source gives: its errors and how they are told.
#include "source.h"

#include <algorithm>

namespace docpack {

bool PackResult::HasErrors() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return !d.warning; });
}

std::string FormatDiagnostic(const std::string& sourceName, const Diagnostic& d) {
    return sourceName + ":" + std::to_string(d.pos.line) + ":" + std::to_string(d.pos.column) +
           (d.warning ? ": warning: " : ": error: ") + d.message;
}

}  // namespace docpack
