// The markup parser: UTF-8 text with brace markup (or raw bytes) becomes the
// text of a block, with every error and warning placed in the source.
#pragma once

#include <string>

#include "source.h"

namespace docpack {

PackResult PackSource(const std::string& source, const PackOptions& options);

}  // namespace docpack
