// A source edited as an author would: lines added above the lines its links
// lead to, which extract marks with an anchor at the line's start.
#pragma once

#include <string>

namespace docpack {

// One or two new lines, in turn, before every line that starts with an
// anchor; empty, as the guide has little room to spare.
inline std::string AddLinesAboveTargets(const std::string& source) {
    std::string out;
    size_t targets = 0;
    for (size_t start = 0; start < source.size();) {
        const size_t end = std::min(source.find('\n', start), source.size() - 1) + 1;
        if (source.compare(start, 2, "{#") == 0) {
            out += targets % 2 ? "\n\n" : "\n";
            ++targets;
        }
        out.append(source, start, end - start);
        start = end;
    }
    return out;
}

}  // namespace docpack
