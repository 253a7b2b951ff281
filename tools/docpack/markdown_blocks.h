// The blocks of a parsed Markdown document laid out as lines: headings,
// paragraphs, lists, quotes, code, rules and tables, with their inline text.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "markdown_layout.h"

struct cmark_node;

namespace docpack::md {

// One line of the document to be; anchor >= 0 names the anchor standing on it.
struct Line {
    Run atoms;
    SourcePos pos;
    int anchor = -1;
};

struct Heading {
    std::string slug;  // unique among the document's headings
    std::string text;  // plain text, UTF-8
    int level = 1;
    SourcePos pos;
};

// The anchors links may name: every heading, by node and by slug.
struct Anchors {
    std::vector<Heading> headings;  // anchor ids 0 .. size - 1
    std::map<const cmark_node*, int> byNode;
    std::map<std::string, int> bySlug;
};

class BlockWriter {
public:
    BlockWriter(const SourceText& source, std::vector<Diagnostic>& diagnostics, const Anchors& anchors,
                int width)
        : source_(source), chars_(source, diagnostics), diagnostics_(diagnostics), anchors_(anchors),
          width_(width) {}

    // Where the lines go from now on.
    void SetOutput(std::vector<Line>* out) {
        out_ = out;
        blankLast_ = false;
    }
    // Level-2 headings show "══ n ══" when given a number.
    void NumberSection(const cmark_node* heading, int number) { numbers_[heading] = number; }

    // One block of the document's top level, with a blank line before it
    // unless it starts the output.
    void TopBlock(cmark_node* node);
    // Lines made by the document's frame (menus, the way back), at the text margin.
    void EmitText(const Run& text, SourcePos pos, int anchor = -1);
    void Blank();

    SourcePos PosOf(const cmark_node* node);
    // The inline content of node as one run.
    Run InlineRun(cmark_node* node, Style style);
    CharMapper& Chars() { return chars_; }
    static std::string PlainText(cmark_node* node);

private:
    struct Frame {
        Run first, rest;  // the prefix of the frame's first line and of the others
        bool used = false;
    };

    void Block(cmark_node* node, bool tight);
    void Children(cmark_node* node, bool tight);
    void Paragraph(cmark_node* node);
    void HeadingBlock(cmark_node* node);
    void Banner(const Run& text, SourcePos pos, int anchor);
    void SectionRule(const Run& text, SourcePos pos, int anchor, int number);
    void CodeBlock(cmark_node* node);
    void List(cmark_node* node);
    void Quote(cmark_node* node);
    void ThematicBreak(cmark_node* node);
    void TableBlock(cmark_node* node);
    void HtmlBlock(cmark_node* node);

    void Inline(cmark_node* node, Style style, Run& out);
    void Link(cmark_node* node, Style style, Run& out);
    void HtmlInline(cmark_node* node, Run& out);

    void Emit(const Run& content, SourcePos pos, int anchor = -1, bool bare = false);
    // A list item's or quote's prefix, unless it would leave too little room.
    void PushFrame(const Run& first, const Run& rest, SourcePos pos);
    int Room() const;
    size_t OffsetOf(const cmark_node* node);
    void Warn(SourcePos pos, std::string message) { diagnostics_.push_back({pos, true, std::move(message)}); }

    const SourceText& source_;
    CharMapper chars_;
    std::vector<Diagnostic>& diagnostics_;
    const Anchors& anchors_;
    const int width_;
    std::vector<Line>* out_ = nullptr;
    std::vector<Frame> frames_;
    std::map<const cmark_node*, int> numbers_;
    std::set<std::string> shownAddresses_;
    bool blankLast_ = false;
    bool toldTooDeep_ = false;
    int listDepth_ = 0;
    size_t cursor_ = 0;       // source offset of the last node with a known place
    SourcePos lastPos_;
};

}  // namespace docpack::md
