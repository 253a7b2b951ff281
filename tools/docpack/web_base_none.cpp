// Stands in for the web reader's base page when the build has no WebAssembly
// tools: docpack html then says so.
#include <cstddef>

namespace docpack {

extern const unsigned char kWebBasePage[] = {0};
extern const size_t kWebBasePageSize = 0;
extern const unsigned char kWebLargeBasePage[] = {0};
extern const size_t kWebLargeBasePageSize = 0;

}  // namespace docpack
