// Likely mistakes that marked-up text may hold and build still takes:
// highlights left open or closed out of order, colours given with one hex
// digit, and colours that hide the text on a display the reader may use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source.h"

namespace docpack {

// Follows {u} {b} {i} and their closings as the source is read, and warns
// where one is left open at the end of a paragraph (a blank line) or of the
// text, or closed while one opened after it is still open.
class AttributeLint {
public:
    explicit AttributeLint(std::vector<Diagnostic>& warnings) : warnings_(warnings) {}
    // kind: 'u', 'b' or 'i'.
    void Open(char kind, SourcePos pos);
    void Close(char kind, SourcePos pos);
    // A line ends; blank when it held nothing but blanks and tabs.
    void LineEnd(bool blank);
    void TextEnds();

private:
    struct Opened {
        char kind;
        SourcePos pos;
    };
    void LeftOpen(const std::string& where);

    std::vector<Diagnostic>& warnings_;
    std::vector<Opened> open_;  // innermost last
    int line_ = 1;              // the source line being read
};

// Warnings about a colour attribute as given (name: status, normal or
// highlight; markup: written as {name HH}, else as --name HH): one hex digit,
// and what it was read as; text that cannot be seen, or hardly, on the
// colour displays and terminals that show the block's colours.
std::vector<std::string> ColourWarnings(const std::string& name, const std::string& given, uint8_t value,
                                        bool markup);

}  // namespace docpack
