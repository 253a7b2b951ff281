// What reading a source gives.
#include "source.h"

#include <algorithm>

namespace docpack {

bool PackResult::HasErrors() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return !d.warning; });
}

}  // namespace docpack
