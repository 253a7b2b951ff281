// What reading a document source gives, whatever its format: the text of a
// DocumentBlock, its colours and anchors, and every error and warning placed
// in the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block_writer.h"
#include "diagnostics.h"

namespace docpack {

struct PackOptions {
    bool raw = false;
    // Colours given on the command line; they win over colour markup.
    std::optional<uint8_t> status, normal, highlight;
    // The largest block form the text may fill: its limits are the checks'.
    BlockForm largest = BlockForm::Classic;
};

struct Anchor {
    std::string name;
    size_t line = 0;
    SourcePos pos;
};

struct PackResult {
    std::vector<uint8_t> text;       // the text area's bytes, when there is no error
    Colours colours;
    std::vector<Anchor> anchors;
    std::vector<Diagnostic> diagnostics;  // in source order
    bool HasErrors() const;
};

}  // namespace docpack
