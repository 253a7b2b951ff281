// Markdown sources: a README becomes the text of a block, laid out for the
// reader's screen with a menu of its sections, every warning and error
// placed in the Markdown source.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "source.h"

namespace docpack {

struct MarkdownOptions {
    char header = '#';                 // '#' no printing, 'f' printer or file, 'p' printer only
    std::optional<std::string> title;  // default: the first level-1 heading, else as the title rule says
    std::string name;                  // the source's file name: the title when there is no heading
    int width = 78;                    // wrap width, kMinMarkdownWidth to 80
    std::optional<bool> menu;          // default: at least two level-2 headings
    bool badges = true;                // false: --no-badges, rows of badges left out
    PackOptions colours;               // only the colours and the largest form count
    bool always = false;               // --markdown: whatever the source's name
};

constexpr int kMinMarkdownWidth = 30;

// True for names that end in .md or .markdown (any case).
bool IsMarkdownName(const std::string& path);

PackResult PackMarkdown(const std::string& source, const MarkdownOptions& options);

// The title row's bytes for a title given in UTF-8, its characters mapped
// as a heading's are (stand-ins, other scripts in Latin) and cut at 80
// columns; each thing told (placed in the title's own text) goes to told.
std::string MarkdownTitleBytes(const std::string& title, std::vector<Diagnostic>& told);

// One Markdown option of the command line (--markdown, --print, --title,
// --width, --menu, --no-menu, --no-badges): 1 taken, its value read with
// takeValue when it has one; 0 not such an option; -1 refused, with why.
int TakeMarkdownOption(const std::string& arg, bool valueAttached,
                       const std::function<bool(std::string&)>& takeValue, MarkdownOptions& options,
                       std::string& why);

// The Markdown part of docpack --help.
extern const char kMarkdownHelp[];

}  // namespace docpack
