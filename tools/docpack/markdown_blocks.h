// The blocks of a parsed Markdown document laid out as lines: headings,
// paragraphs, lists, quotes and alerts, code, rules, tables and footnotes,
// with their inline text; HTML comes through the same layout.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "markdown_layout.h"

struct cmark_node;

namespace docpack::md {

// One line of the document to be, with the anchors standing on it.
struct Line {
    Run atoms;
    SourcePos pos;
    std::vector<int> anchors;
    bool contents = false;  // a line of the menu: its links are the menu picks
    bool aligned = false;   // of a box, a table or a rule: a key left out leaves its columns blank
};

// A place links may name: a heading, or a place the layout adds (a menu
// page, a footnote, an HTML name); level 0 for those.
struct Heading {
    std::string slug;  // unique among the document's names; empty when unnamed
    std::string text;  // plain text, UTF-8, pictures left out
    int level = 0;
    SourcePos pos;
    bool html = false;  // an h1-h6 element
};

// Every anchor; its id is its index.
struct Anchors {
    std::vector<Heading> all;
    std::map<const cmark_node*, int> byNode;  // Markdown headings
    std::map<std::string, int> bySlug;
    // A new anchor; a slug already taken gets -1, -2... as GitHub tells equal headings apart.
    int Add(Heading heading);
    // The anchor a link's name reaches: as written, else in lower case; -1 for none.
    int Find(const std::string& name) const;
};

struct LayoutOptions {
    int width = 78;
    bool badges = true;  // false: badge lines are left out
};

// What a run of inline text holds besides its atoms: its pictures, so that
// a paragraph of linked pictures becomes a line of badges; and the state of
// HTML tags that open in one inline node and close in another.
struct InlineContext {
    struct Picture {
        Run alt;
        bool linked = false;
        SourcePos pos;
    };
    struct OpenLink {
        std::string url;
        SourcePos pos;
        size_t start = 0;     // where its text starts in the run
        size_t letters = 0;   // context.letters at the start
        size_t pictures = 0;  // context.pictures.size() at the start
    };
    Run run;
    std::vector<Picture> pictures;
    bool words = false;    // text other than pictures and blanks
    size_t letters = 0;    // the characters of that text
    bool heading = false;  // pictures kept apart from the text, links without addresses
    bool cell = false;     // links' addresses kept apart, for after the table
    std::vector<std::pair<Run, Run>> addresses;  // a cell's link texts and addresses
    std::vector<int> anchors;                    // HTML names met in the text
    std::vector<Style> styles;                   // HTML style tags open
    std::vector<OpenLink> links;                 // HTML links open
    int linkDepth = 0;                           // inside a link: pictures are linked
    int hidden = 0;                              // inside <script> or <style>: no text
    size_t pictureEnd = 0;                       // > 0: the run's end after the last picture shown

    Style StyleOf(Style given) const { return styles.empty() ? given : styles.back(); }
};

class BlockWriter {
public:
    BlockWriter(const SourceText& source, std::vector<Diagnostic>& diagnostics, Anchors& anchors,
                const LayoutOptions& options);

    // Where the lines go from now on.
    void SetOutput(std::vector<Line>* out) {
        out_ = out;
        blankLast_ = false;
    }
    // Level-2 headings show "══ n ══" when given a number.
    void NumberSection(const cmark_node* heading, int number) { numbers_[heading] = number; }
    // The footnote definitions, in the order of their numbers (from 1).
    void SetFootnotes(std::vector<cmark_node*> definitions) { footnotes_ = std::move(definitions); }

    // One block of the document's top level, with a blank line before it
    // unless it starts the output.
    void TopBlock(cmark_node* node);
    // The notes referred to since the last call, at the end of their section.
    void EndSection();
    // Text wrapped at the text margin.
    void EmitText(const Run& text, SourcePos pos, int anchor = -1);
    // Lines made by the document's frame (menus, the way back): the anchors
    // waiting for the next line of text wait on.
    void EmitFrameText(const Run& text, SourcePos pos, int anchor = -1) {
        std::vector<int> waiting;
        waiting.swap(pendingAnchors_);
        EmitText(text, pos, anchor);
        pendingAnchors_.swap(waiting);
    }
    void Blank();
    // The warnings that count over the whole document, told once.
    void TellTotals();

    SourcePos PosOf(const cmark_node* node);
    size_t OffsetOf(const cmark_node* node);
    const SourceText& Source() const { return source_; }
    CharMapper& Chars() { return chars_; }
    DiagnosticSink& Sink() { return sink_; }
    Anchors& AllAnchors() { return anchors_; }
    static std::string PlainText(cmark_node* node);

    // ---- The layout HTML shares (markdown_html.cpp) -------------------------

    // A heading of any level: level 1 boxed, level 2 ruled (numbered when a
    // section), level 3 underlined, deeper bold; its pictures as badges after it.
    void HeadingLines(int level, InlineContext& text, SourcePos pos, std::vector<int> anchors, int number);
    // A paragraph: its text wrapped, or its badges in a line, or nothing.
    void ParagraphLines(InlineContext& text, SourcePos pos);
    void CodeLines(const std::vector<Run>& lines, const std::vector<SourcePos>& linePos, SourcePos pos);
    void RuleLine(SourcePos pos);
    void TableLines(const std::vector<char>& align, std::vector<std::vector<InlineContext>>& rows, SourcePos pos);
    // A list item's or quote's prefix, unless it would leave too little room.
    void PushFrame(const Run& first, const Run& rest, SourcePos pos);
    void PopFrame() { frames_.pop_back(); }
    size_t LineCount() const { return out_->size(); }
    // True the first time an HTML element's name is asked about.
    bool FirstUse(const std::string& element) { return toldElements_.insert(element).second; }
    // Anchors for the next line emitted.
    void AnchorNext(int anchor) { pendingAnchors_.push_back(anchor); }
    // A number for a link that may be left without a key (Atom::keyed).
    int NewKeyedLink() { return keyedLinks_++; }

    // A picture met in text; an empty alt text shows nothing.
    void AddPicture(InlineContext& context, Run alt, SourcePos pos);
    // " · " between two badges, the dot kept with the one before it.
    static void AppendBadgeDot(Run& line, SourcePos pos);
    // Where a link's text starts.
    static InlineContext::OpenLink StartLink(const InlineContext& context, const std::string& url, SourcePos pos) {
        return {url, pos, context.run.size(), context.letters, context.pictures.size()};
    }
    // The end of a link's text: a label and link code for a heading of the
    // document, the address once for the web, nothing for a file.
    void EndLink(InlineContext& context, const InlineContext::OpenLink& link);
    // Text met in HTML or Markdown: words, not pictures.
    void AppendText(InlineContext& context, const std::string& text, size_t& from, Style style,
                    CharMapper::Kind kind = CharMapper::kProse);

private:
    struct Frame {
        Run first, rest;  // the prefix of the frame's first line and of the others
        bool used = false;
    };

    void Block(cmark_node* node, bool tight);
    void Children(cmark_node* node, bool tight);
    void Paragraph(cmark_node* node);
    void HeadingBlock(cmark_node* node);
    void Banner(const Run& text, SourcePos pos, const std::vector<int>& anchors);
    void SectionRule(const Run& text, SourcePos pos, const std::vector<int>& anchors, int number);
    void CodeBlock(cmark_node* node);
    void List(cmark_node* node);
    void Quote(cmark_node* node);
    void Alert(cmark_node* node, const char* label);
    void TableBlock(cmark_node* node);
    void HtmlBlock(cmark_node* node);
    void Note(int number);
    // The keys of a line of text (up to a hard break) that is links to
    // headings and nothing else, a contents entry or a navigation bar, are
    // entries: given a digit before other links are.
    static void MarkEntries(Run& run);
    // Badges in a line of their own, unless left out.
    void BadgeLine(const InlineContext& text, SourcePos pos);

    void InlineRun(cmark_node* node, Style style, InlineContext& context);
    void Inline(cmark_node* node, Style style, InlineContext& context);
    void Link(cmark_node* node, Style style, InlineContext& context);
    void FootnoteReference(cmark_node* node, InlineContext& context);
    // A label after the link's text (from `start` on): " [k]" with the
    // digit k chosen later and the link after it.
    void AppendKey(Run& run, size_t start, int anchor, SourcePos pos);
    // The key of a footnote's references, which its note shows too.
    static Atom NoteKey(int number, SourcePos pos);

    void Emit(const Run& content, SourcePos pos, std::vector<int> anchors = {}, bool bare = false);
    int Room() const;
    int CodeLimit() const;  // the column code may reach

    const SourceText& source_;
    CharMapper chars_;
    DiagnosticSink sink_;
    Anchors& anchors_;
    const LayoutOptions options_;
    const int width_;
    std::vector<Line>* out_ = nullptr;
    std::vector<Frame> frames_;
    std::vector<int> rightEdges_;  // boxes open: the column of each one's right side
    std::vector<int> pendingAnchors_;
    std::map<const cmark_node*, int> numbers_;
    std::set<std::string> shownAddresses_;
    std::set<std::string> toldElements_;
    std::vector<cmark_node*> footnotes_;
    std::map<int, int> noteAnchors_;  // footnote number: its anchor
    std::vector<int> notesDue_;       // referred to in this section, not yet shown
    bool blankLast_ = false;
    bool toldTooDeep_ = false;
    bool aligned_ = false;  // emitting a table, a banner or a section's rule
    int listDepth_ = 0;
    int keyedLinks_ = 0;
    size_t cursor_ = 0;  // source offset of the last node with a known place
    SourcePos lastPos_;
    // Told once for the document: pictures without alt text, and badges left out.
    size_t emptyAlts_ = 0;
    SourcePos firstEmptyAlt_;
};

}  // namespace docpack::md
