// HTML in Markdown, read with gumbo and laid out as Markdown would be: the
// headings, paragraphs, pictures, links, lists, tables and details that
// READMEs write in HTML; other elements keep their text, with a warning
// once for each element name.
#pragma once

#include <functional>
#include <string>

namespace docpack::md {

class BlockWriter;
struct InlineContext;

// An HTML block of the source (at offset) laid out through the writer.
void LayOutHtmlBlock(BlockWriter& writer, const std::string& html, size_t offset);

// One tag of inline HTML ("<b>", "</a>", "<img alt=...>") applied to the
// text being built.
void ApplyInlineHtml(BlockWriter& writer, const std::string& html, size_t offset, InlineContext& context);

// What the anchors and the title need from HTML before it is laid out.
struct HtmlHeading {
    int level = 1;
    std::string text;  // UTF-8: the text, else its pictures' alt texts
    size_t offset = 0;
};
struct HtmlFinds {
    std::function<void(const HtmlHeading&)> heading;
    std::function<void(const std::string& name, size_t offset)> name;  // an id or a name attribute
    // The alt text of a picture the HTML opens with, before any text and
    // outside any link (a logo, not a badge).
    std::function<void(const std::string& alt)> openingPicture;
};
void ScanHtml(const std::string& html, size_t offset, const HtmlFinds& finds);

}  // namespace docpack::md
