// Turning a document source (UTF-8 with brace markup, or raw bytes) into the
// text of a DocumentBlock, with every error and warning placed in the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block.h"

namespace docpack {

struct SourcePos {
    int line = 1;
    int column = 1;  // characters (code points) from 1; bytes with --raw
};

struct Diagnostic {
    SourcePos pos;
    bool warning = false;
    std::string message;
};

struct PackOptions {
    bool raw = false;
    // Colours given on the command line; they win over colour markup.
    std::optional<uint8_t> status, normal, highlight;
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

PackResult PackSource(const std::string& source, const PackOptions& options);

// 1 or 2 hex digits, with an optional 0x in front or h behind.
bool ParseHexByte(std::string text, uint8_t& value);

// One code point of UTF-8 at s[i]; its length, 0 for a byte that starts no
// valid sequence.
size_t DecodeUtf8(const std::string& s, size_t i, char32_t& cp);

// "U+2603".
std::string CodePointName(char32_t cp);

// "12,345".
std::string WithThousands(size_t n);

// "NAME:LINE:COLUMN: error: message" (or "warning:").
std::string FormatDiagnostic(const std::string& sourceName, const Diagnostic& d);

}  // namespace docpack
