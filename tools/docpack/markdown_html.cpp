// HTML through gumbo: each HTML block parsed as a fragment and walked,
// text gathered into paragraphs the way the writer lays out Markdown, block
// elements ending them; inline tags change the run they stand in.
#include "markdown_html.h"

#include <gumbo.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "markdown_blocks.h"
#include "text_utils.h"

namespace docpack::md {

namespace {

// A parsed fragment, freed with its owner.
class Fragment {
public:
    // The parser's tree keeps pointers into html's own bytes (TagName reads original_tag through
    // them), so the string has to outlive the fragment.
    explicit Fragment(const std::string& html) : options_(kGumboDefaultOptions) {
        // Parsed as if it stood inside a <div>, so ordinary body rules hold, and a lone <td> or
        // <tr> makes no element.
        options_.fragment_context = GUMBO_TAG_DIV;
        output_ = gumbo_parse_with_options(&options_, html.data(), html.size());
    }
    ~Fragment() { gumbo_destroy_output(&options_, output_); }
    // A copy would destroy the same parse tree a second time.
    Fragment(const Fragment&) = delete;
    Fragment& operator=(const Fragment&) = delete;
    GumboNode* Root() const { return output_->root; }

private:
    GumboOptions options_;
    GumboOutput* output_;
};

// Nodes without children get the static empty vector, so callers can loop without testing the type
// first. Templates keep their children in the same element member.
const GumboVector& ChildrenOf(const GumboNode* node) {
    static const GumboVector kNone = {nullptr, 0, 0};
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return node->v.element.children;
    return kNone;
}

GumboNode* Child(const GumboVector& children, unsigned i) { return static_cast<GumboNode*>(children.data[i]); }

// A missing attribute and an empty one both come back as "", so callers treat <a> and <a href="">
// alike.
std::string Attribute(const GumboNode* node, const char* name) {
    if (node->type != GUMBO_NODE_ELEMENT) return "";
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a ? a->value : "";
}

// The node must be an element or a template, because v.element is read untested. A tag the parser
// has no number for is cut out of its source text and put in lower case: "<Foo a=1>" gives "foo".
std::string TagName(const GumboNode* node) {
    if (node->v.element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(node->v.element.tag);
    GumboStringPiece piece = node->v.element.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data ? piece.data : "", piece.length);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name;
}

// Counted in bytes from the start of the parsed fragment; callers add the fragment's own place in
// the document.
size_t OffsetIn(const GumboNode* node) {
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
        return node->v.element.start_pos.offset;
    }
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        return node->v.text.start_pos.offset;
    }
    // Comments and the like count as standing at the fragment's start.
    return 0;
}

// Zero stands for "no heading", so the result serves as a condition too.
int HeadingLevel(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_H1: return 1;
        case GUMBO_TAG_H2: return 2;
        case GUMBO_TAG_H3: return 3;
        case GUMBO_TAG_H4: return 4;
        case GUMBO_TAG_H5: return 5;
        case GUMBO_TAG_H6: return 6;
        default: return 0;
    }
}

// The styles of inline tags; false for tags that style nothing.
bool StyleOfTag(GumboTag tag, Style& style) {
    // Styles do not add up: StyleOf takes the innermost open one, so text in <b><i> is underlined
    // and not bold as well. On false, style is left as it was.
    switch (tag) {
        case GUMBO_TAG_B: case GUMBO_TAG_STRONG: style = Style::kBold; return true;
        case GUMBO_TAG_I: case GUMBO_TAG_EM: case GUMBO_TAG_U: case GUMBO_TAG_INS: case GUMBO_TAG_CITE:
        case GUMBO_TAG_DFN: case GUMBO_TAG_VAR: style = Style::kUnderline; return true;
        case GUMBO_TAG_CODE: case GUMBO_TAG_KBD: case GUMBO_TAG_TT: case GUMBO_TAG_SAMP: case GUMBO_TAG_S:
        case GUMBO_TAG_DEL: case GUMBO_TAG_STRIKE: case GUMBO_TAG_MARK: style = Style::kHighlight; return true;
        default: return false;
    }
}

// Tags whose text is no document text at all.
bool IsHidden(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE ||
           tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_TITLE || tag == GUMBO_TAG_NOSCRIPT;
}

// Tags that only hold text, with nothing to show of their own; <picture>
// (its <img> shows) is newer than the parser's table of tags.
bool IsPlainContainer(GumboTag tag, const std::string& name = "") {
    // Without a name an unknown tag is not plain, so callers pass TagName along to have <picture>
    // recognised.
    if (tag == GUMBO_TAG_UNKNOWN) return name == "picture";
    switch (tag) {
        case GUMBO_TAG_SPAN: case GUMBO_TAG_SMALL: case GUMBO_TAG_BIG: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP:
        case GUMBO_TAG_ABBR: case GUMBO_TAG_Q: case GUMBO_TAG_FONT: case GUMBO_TAG_TIME: case GUMBO_TAG_DATA:
        case GUMBO_TAG_LABEL: case GUMBO_TAG_BDI: case GUMBO_TAG_BDO: case GUMBO_TAG_WBR: case GUMBO_TAG_NOBR:
        case GUMBO_TAG_SOURCE: case GUMBO_TAG_HTML: case GUMBO_TAG_BODY:
        case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT: case GUMBO_TAG_META: case GUMBO_TAG_LINK:
            return true;
        default: return false;
    }
}

// Tags that end the paragraph before them and stand as blocks of their own.
bool IsBlock(GumboTag tag) {
    // Lists, tables, <pre>, <blockquote> and headings are missing here because Element picks them
    // out before it asks.
    switch (tag) {
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_CENTER: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_MAIN: case GUMBO_TAG_NAV: case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_HGROUP:
        case GUMBO_TAG_DETAILS:
            return true;
        default: return false;
    }
}

// HTML's blanks: any run of them is one, where a line may break.
std::string Collapsed(const char* text) {
    // A blank at either end is kept as one blank, since it may part this text from the
    // neighbouring node's: " a \n b" becomes " a b". A no-break space is not among the blanks and
    // stays.
    std::string out;
    for (const char* c = text; *c; ++c) {
        const bool blank = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r' || *c == '\f';
        if (!blank) out += *c;
        else if (out.empty() || out.back() != ' ') out += ' ';
    }
    return out;
}

// A superscript after a word ("core^1") cannot be raised: a caret marks it.
void Superscript(Run& run, SourcePos pos) {
    // At the start of a paragraph or after a blank there is no word to raise from, so no caret is
    // set. The empty test has to come first, as back() needs an atom.
    if (run.empty() || run.back().space || run.back().byte == ' ') return;
    CharMapper::AppendBytes("^", pos, Style::kPlain, run);
}

// An atom with nothing but a place; the caller sets the flag that gives it a meaning, space or
// lineBreak.
Atom Mark(SourcePos pos) {
    Atom atom;
    atom.pos = pos;
    return atom;
}

// A <br>: the line ends, nothing shows.
Atom LineBreakAt(SourcePos pos) {
    Atom mark = Mark(pos);
    mark.lineBreak = true;
    return mark;
}

// An element the layout does not know, told of at its first use.
void TellElement(BlockWriter& writer, const GumboNode* node, SourcePos pos, const char* what) {
    const std::string name = Quoted(TagName(node));
    // FirstUse records the name as well as asking, so it is called just where the warning follows.
    // The record lives in the writer and is shared by HTML blocks and inline tags.
    if (writer.FirstUse(name)) {
        writer.Sink().Warn("html <" + name + ">", pos,
                           "HTML <" + name + "> is not laid out: " + what + " (told once for all <" + name + ">)");
    }
}

// The walk of one HTML block.
class HtmlLayout {
public:
    // The writer needs its output set beforehand, because LineCount reads it. Starting from the
    // present count means the block's first paragraph asks for no blank line.
    HtmlLayout(BlockWriter& writer, size_t offset) : w_(writer), offset_(offset), containerStart_(writer.LineCount()) {}

    void Run(const GumboNode* root) {
        // Text after the last block element, or in a block without such elements, is still waiting
        // in flow_ when the walk ends; the last Flush lays it out.
        Children(root);
        Flush();
    }

private:
    SourcePos PosOf(const GumboNode* node) const { return w_.Source().PosAt(offset_ + OffsetIn(node)); }

    void Children(const GumboNode* node) {
        const GumboVector& children = ChildrenOf(node);
        for (unsigned i = 0; i < children.length; ++i) Node(Child(children, i));
    }

    void Node(const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA: {
                size_t from = offset_ + OffsetIn(node);
                // The style is fixed on the text here, as it is appended, which is why a tag's
                // style may be popped before the paragraph is flushed.
                w_.AppendText(flow_, Collapsed(node->v.text.text), from, flow_.StyleOf(Style::kPlain));
                return;
            }
            case GUMBO_NODE_WHITESPACE:
                // Blanks before a paragraph's first text are dropped. The newline in "</p>\n<p>"
                // therefore leaves flow_ empty, and the next Flush makes no paragraph of it.
                if (!flow_.run.empty()) {
                    Atom blank = Mark(PosOf(node));
                    blank.space = true;
                    flow_.run.push_back(blank);
                }
                return;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: return Element(node);
            default: return;  // comments and the document node
        }
    }

    // The order of the tests matters: hidden tags go before their children can be walked, <sup>
    // before IsPlainContainer, which lists it too, and tags with a layout of their own before the
    // general ones. What is left over adds its text to the paragraph in hand.
    void Element(const GumboNode* node) {
        const GumboTag tag = node->v.element.tag;
        const SourcePos pos = PosOf(node);
        for (const char* attribute : {"id", "name"}) {
            const int anchor = Attribute(node, attribute).empty() ? -1 : w_.AllAnchors().Find(Attribute(node, attribute));
            // A heading is left out because Heading looks its id up itself; pushed here, the
            // anchor would go out with the text before the heading.
            if (anchor >= 0 && HeadingLevel(tag) == 0) flow_.anchors.push_back(anchor);
        }
        Style style = Style::kPlain;
        if (IsHidden(tag)) {
            // The other hidden tags are dropped without a warning.
            if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) TellOnce(node, "its content is left out");
            return;
        }
        if (StyleOfTag(tag, style)) {
            // The pop below finds its entry even when a block inside the tag flushes the
            // paragraph, as in <b><p>a</p></b>, because Flush carries the open styles over.
            flow_.styles.push_back(style);
            Children(node);
            flow_.styles.pop_back();
            return;
        }
        if (const int level = HeadingLevel(tag)) return Heading(node, level, pos);
        switch (tag) {
            case GUMBO_TAG_A: return Link(node, pos);
            case GUMBO_TAG_IMG: return Picture(node, pos);
            case GUMBO_TAG_BR: flow_.run.push_back(LineBreakAt(pos)); return;
            case GUMBO_TAG_UL: case GUMBO_TAG_OL: case GUMBO_TAG_MENU: return List(node, tag == GUMBO_TAG_OL);
            // List lays out its own <li> children, so this is for an item met elsewhere; it gets
            // the mark of an outermost unordered list.
            case GUMBO_TAG_LI: return Item(node, "\xF9 ", pos);
            case GUMBO_TAG_DL: case GUMBO_TAG_DT: StartBlock(); Children(node); return Flush();
            case GUMBO_TAG_DD: return Framed(node, "  ", pos);
            case GUMBO_TAG_BLOCKQUOTE: StartBlock(); return Framed(node, "\xB3 ", pos);
            case GUMBO_TAG_PRE: return Pre(node, pos);
            // StartBlock first, or the text gathered so far would come out below the rule.
            case GUMBO_TAG_HR: StartBlock(); return w_.RuleLine(pos);
            case GUMBO_TAG_TABLE: return Table(node, pos);
            case GUMBO_TAG_SUMMARY: {
                StartBlock();
                flow_.styles.push_back(Style::kBold);
                Children(node);
                // Popped before Flush, which hands open styles on to the next paragraph: popped
                // later, the bold would need taking off the new flow_ instead.
                flow_.styles.pop_back();
                return Flush();
            }
            default: break;
        }
        if (tag == GUMBO_TAG_SUP) {
            // "x<sup>2</sup>" comes out as "x^2"; the children follow in the same run.
            Superscript(flow_.run, pos);
            return Children(node);
        }
        if (IsBlock(tag)) {
            StartBlock();
            Children(node);
            return Flush();
        }
        if (!IsPlainContainer(tag, TagName(node))) TellOnce(node, "its text is kept");
        Children(node);
    }

    // The type is written md::Run because this class has a method named Run that hides it.
    static md::Run Bytes(const std::string& bytes, SourcePos pos) {
        md::Run run;
        CharMapper::AppendBytes(bytes, pos, Style::kPlain, run);
        return run;
    }

    void TellOnce(const GumboNode* node, const char* what) { TellElement(w_, node, PosOf(node), what); }

    // The paragraph gathered so far, laid out, apart from what stands before
    // it in the same container.
    void Flush() {
        // Pictures or anchors alone are enough to go on: a paragraph of badges may have no text,
        // and a name must not be lost.
        if (flow_.run.empty() && flow_.pictures.empty() && flow_.anchors.empty()) return;
        InlineContext done;
        // flow_ is emptied before anything is laid out, then gets back the styles and links still
        // open, so that the callers which opened them can close them after the flush.
        std::swap(done, flow_);
        flow_.styles = done.styles;
        flow_.links = done.links;
        flow_.linkDepth = done.linkDepth;
        if (w_.LineCount() > containerStart_) w_.Blank();
        // With no atom to take a place from, the start of the HTML block is used.
        w_.ParagraphLines(done, done.run.empty() ? w_.Source().PosAt(offset_) : done.run.front().pos);
    }
    void StartBlock() {
        Flush();
        // The first block of a container gets no blank: in <li><p>a</p></li> the count still
        // equals containerStart_, so the text stands right beside the item's mark.
        if (w_.LineCount() > containerStart_) w_.Blank();
    }

    void Heading(const GumboNode* node, int level, SourcePos pos) {
        StartBlock();
        InlineContext heading;
        heading.heading = true;
        // The heading gathers in a context of its own, while the outer one, with its open styles,
        // waits in the local until the swap back. The bold pushed next goes away with the
        // heading's context, so it needs no pop.
        std::swap(heading, flow_);
        flow_.styles.push_back(Style::kBold);
        Children(node);
        std::swap(heading, flow_);
        std::vector<int> anchors;
        const int anchor = w_.AllAnchors().Find(Attribute(node, "id"));
        if (anchor >= 0) anchors.push_back(anchor);
        // The 0 stands for no section number; the heading's text carries its pictures apart for
        // the writer to show.
        w_.HeadingLines(level, heading, pos, anchors, 0);
    }

    // The node's content with prefix in front of each of its lines.
    void Framed(const GumboNode* node, const std::string& prefix, SourcePos pos) {
        // Text from before the element must go out without the prefix, and the element's last text
        // with it, so there is a Flush on the outer side of PushFrame and another just before
        // PopFrame.
        Flush();
        w_.PushFrame(Bytes(prefix, pos), Bytes(prefix, pos), pos);
        Children(node);
        Flush();
        w_.PopFrame();
    }

    void Link(const GumboNode* node, SourcePos pos) {
        const std::string href = Attribute(node, "href");
        // Notes how much text and how many pictures flow_ holds before the children add theirs, so
        // that EndLink can tell what belongs to the link.
        const InlineContext::OpenLink link = BlockWriter::StartLink(flow_, href, pos);
        // While this is above zero, pictures met count as linked.
        ++flow_.linkDepth;
        Children(node);
        --flow_.linkDepth;
        // An <a> without an address is merely a named place, and Element has taken its name
        // already.
        if (!href.empty()) w_.EndLink(flow_, link);
    }

    void Picture(const GumboNode* node, SourcePos pos) {
        md::Run alt;
        size_t from = offset_ + OffsetIn(node);
        w_.Chars().Append(Collapsed(Attribute(node, "alt").c_str()), from, Style::kPlain, alt);
        w_.AddPicture(flow_, alt, pos);
    }

    void List(const GumboNode* node, bool ordered) {
        if (depth_ > 0) Flush();  // a list in an item follows its text
        else StartBlock();
        const GumboVector& children = ChildrenOf(node);
        int items = 0;
        for (unsigned i = 0; i < children.length; ++i) {
            items += Child(children, i)->type == GUMBO_NODE_ELEMENT && Child(children, i)->v.element.tag == GUMBO_TAG_LI;
        }
        // Numbers are set flush right, the full stop included: 12 items give a width of 3, so the
        // marks are " 1. " and "12. ". An unordered list needs one column.
        const size_t width = ordered ? std::to_string(items).size() + 1 : 1;
        int number = 0;
        for (unsigned i = 0; i < children.length; ++i) {
            const GumboNode* child = Child(children, i);
            // The same test as in the count above. Were more items numbered than counted, the mark
            // could grow longer than width and the subtraction below would wrap round.
            if (child->type != GUMBO_NODE_ELEMENT || child->v.element.tag != GUMBO_TAG_LI) {
                // Whatever else stands between the items is walked as usual; text among it waits
                // in flow_ for the next item's Flush or the one after the loop.
                Node(child);
                continue;
            }
            // Bullets go round in threes by the number of items open: depths 0, 1 and 2 take the
            // three characters in turn, and depth 3 starts again with the first.
            std::string mark = ordered ? std::to_string(++number) + "." : std::string(1, "\xF9-\xFA"[depth_ % 3]);
            mark = std::string(width - mark.size(), ' ') + mark + " ";
            Item(child, mark, PosOf(child));
        }
        Flush();
    }

    void Item(const GumboNode* node, const std::string& mark, SourcePos pos) {
        Flush();
        // Later lines are indented by blanks as wide as the mark, so the item's text lines up
        // under its first line.
        w_.PushFrame(Bytes(mark, pos), Bytes(std::string(mark.size(), ' '), pos), pos);
        const size_t outer = containerStart_;
        // Counted after the Flush above, whose lines belong to the outer container. The outer
        // value is put back once the item is done.
        containerStart_ = w_.LineCount();
        ++depth_;
        Children(node);
        Flush();
        --depth_;
        // An item without content still has its mark to show, so an empty text is emitted while
        // the frame is open.
        if (w_.LineCount() == containerStart_) w_.EmitText({}, pos);
        containerStart_ = outer;
        w_.PopFrame();
    }

    // Preformatted text: code, each line as it stands.
    void Pre(const GumboNode* node, SourcePos pos) {
        StartBlock();
        std::string text;
        AllText(node, text);
        // The newline before </pre> ends the last line and does not start another; just one is
        // dropped, so further empty lines stay.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::vector<md::Run> lines(1);
        std::vector<SourcePos> linePos(1, pos);
        size_t from = offset_ + OffsetIn(node);
        // Leaves by the break, when the end of the text is reached. "a\n\nb" gives "a", "" and
        // "b", and an empty text gives one empty line.
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            w_.Chars().Append(text.substr(start, end - start), from, Style::kPlain, lines.back(), CharMapper::kCodeBlock);
            if (end == text.size()) break;
            lines.emplace_back();
            // Append has moved from along past the text it took, so this is about where the next
            // line begins.
            linePos.push_back(w_.Source().PosAt(from));
            start = end + 1;
        }
        w_.CodeLines(lines, linePos, pos);
    }

    // Gathers the text as it stands, blanks not collapsed and inline styles ignored; a <br> counts
    // as a newline.
    static void AllText(const GumboNode* node, std::string& text) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text += node->v.text.text;
            return;
        }
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BR) text += '\n';
        const GumboVector& children = ChildrenOf(node);
        for (unsigned i = 0; i < children.length; ++i) AllText(Child(children, i), text);
    }

    void Table(const GumboNode* node, SourcePos pos) {
        StartBlock();
        std::vector<std::vector<InlineContext>> rows;
        std::vector<char> align;
        Rows(node, rows, align);
        size_t columns = 0;
        for (const auto& row : rows) columns = std::max(columns, row.size());
        // Rows are padded with empty cells to the widest one, and columns the first row did not
        // have are aligned left: rows of 2 and 3 cells make a table of 3 columns, the third 'l'.
        for (auto& row : rows) row.resize(columns);
        align.resize(columns, 'l');
        w_.TableLines(align, rows, pos);
    }

    void Rows(const GumboNode* node, std::vector<std::vector<InlineContext>>& rows, std::vector<char>& align) {
        const GumboVector& children = ChildrenOf(node);
        for (unsigned i = 0; i < children.length; ++i) {
            const GumboNode* child = Child(children, i);
            if (child->type != GUMBO_NODE_ELEMENT) continue;
            if (child->v.element.tag != GUMBO_TAG_TR) {
                // Goes down through <thead> and <tbody>, the latter put in by the parser even
                // where the source leaves it out.
                Rows(child, rows, align);
                continue;
            }
            rows.emplace_back();
            const GumboVector& cells = ChildrenOf(child);
            for (unsigned c = 0; c < cells.length; ++c) {
                const GumboNode* cell = Child(cells, c);
                if (cell->type != GUMBO_NODE_ELEMENT ||
                    (cell->v.element.tag != GUMBO_TAG_TD && cell->v.element.tag != GUMBO_TAG_TH)) {
                    continue;
                }
                // The first row alone decides how the columns are aligned.
                if (rows.size() == 1) {
                    const std::string a = Attribute(cell, "align");
                    align.push_back(a == "center" ? 'c' : a == "right" ? 'r' : 'l');
                }
                InlineContext text;
                text.cell = true;
                // Each cell gathers into a fresh context put in flow_'s place, so the same walk
                // serves cells and paragraphs; the second swap takes the cell out and brings the
                // outer text back.
                std::swap(text, flow_);
                Children(cell);
                std::swap(text, flow_);
                rows.back().push_back(std::move(text));
            }
        }
    }

    BlockWriter& w_;
    // Where the HTML starts in the document's source, in bytes.
    const size_t offset_;
    // The paragraph being gathered, and the styles and links open in it.
    InlineContext flow_;
    size_t containerStart_;  // the lines out when the block or list item being laid out started
    int depth_ = 0;          // list items open
};

// The walk that finds headings and names before anything is laid out.
void Scan(const GumboNode* node, size_t offset, const HtmlFinds& finds) {
    // Templates are a node type of their own and stop here, in keeping with the layout, which
    // hides them.
    if (node->type != GUMBO_NODE_ELEMENT) return;
    for (const char* attribute : {"id", "name"}) {
        const std::string value = Attribute(node, attribute);
        // Either callback may be unset. An element's name is reported before those inside it.
        if (!value.empty() && finds.name) finds.name(value, offset + OffsetIn(node));
    }
    if (const int level = HeadingLevel(node->v.element.tag); level > 0 && finds.heading) {
        HtmlHeading heading;
        heading.level = level;
        heading.offset = offset + OffsetIn(node);
        std::string alts;
        std::function<void(const GumboNode*)> text = [&](const GumboNode* n) {
            if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE) heading.text += n->v.text.text;
            if (n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == GUMBO_TAG_IMG) alts += Attribute(n, "alt") + " ";
            const GumboVector& children = ChildrenOf(n);
            for (unsigned i = 0; i < children.length; ++i) text(Child(children, i));
        };
        text(node);
        heading.text = Collapsed(heading.text.c_str());
        // A heading made of pictures alone takes its text from their alt texts; the blank put
        // after each keeps two of them from running together.
        if (heading.text.find_first_not_of(' ') == std::string::npos) heading.text = Collapsed(alts.c_str());
        const size_t first = heading.text.find_first_not_of(' ');
        // Trims the blank Collapsed may leave at each end: for " Set up " first is 1 and the last
        // letter is at 6, so 6 characters are taken. Nothing but blanks gives an empty text.
        heading.text = first == std::string::npos ? "" : heading.text.substr(first, heading.text.find_last_not_of(' ') - first + 1);
        finds.heading(heading);
    }
    const GumboVector& children = ChildrenOf(node);
    // Goes on inside headings as well, so a name within one is found.
    for (unsigned i = 0; i < children.length; ++i) Scan(Child(children, i), offset, finds);
}

// The element a lone start tag makes; nullptr for anything else.
const GumboNode* StartTag(const Fragment& fragment) {
    const GumboVector& children = ChildrenOf(fragment.Root());
    for (unsigned i = 0; i < children.length; ++i) {
        // The node belongs to the fragment and is good for as long as that lives.
        if (Child(children, i)->type == GUMBO_NODE_ELEMENT) return Child(children, i);
    }
    return nullptr;
}

}  // namespace

// The offset is where html starts in the source; places are right as far as html has the same
// bytes as the source there.
void LayOutHtmlBlock(BlockWriter& writer, const std::string& html, size_t offset) {
    const Fragment fragment(html);
    HtmlLayout(writer, offset).Run(fragment.Root());
}

void ApplyInlineHtml(BlockWriter& writer, const std::string& html, size_t offset, InlineContext& context) {
    // An end tag is read by hand, since a fragment holding just an end tag generally gives the
    // parser no element to make. It closes what an earlier call opened in the same context.
    if (html.compare(0, 2, "</") == 0) {
        std::string name;
        for (size_t i = 2; i < html.size() && std::isalnum(static_cast<unsigned char>(html[i])); ++i) name += html[i];
        const GumboTag tag = gumbo_tagn_enum(name.c_str(), static_cast<unsigned>(name.size()));
        Style style = Style::kPlain;
        // A stray end tag finds the stack empty and changes nothing. The style taken off is the
        // last one opened.
        if (StyleOfTag(tag, style) && !context.styles.empty()) context.styles.pop_back();
        if ((tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) && context.hidden > 0) --context.hidden;
        if (tag == GUMBO_TAG_BR) context.run.push_back(LineBreakAt(writer.Source().PosAt(offset)));  // as browsers read it
        if (tag == GUMBO_TAG_A && !context.links.empty()) {
            // Copied, because pop_back destroys the entry that back() refers to.
            const InlineContext::OpenLink link = context.links.back();
            context.links.pop_back();
            --context.linkDepth;
            if (!link.url.empty()) writer.EndLink(context, link);
        }
        return;
    }
    const Fragment fragment(html);
    const GumboNode* node = StartTag(fragment);
    if (!node) return;  // a comment, or no tag at all
    const GumboTag tag = node->v.element.tag;
    const SourcePos pos = writer.Source().PosAt(offset);
    for (const char* attribute : {"id", "name"}) {
        const std::string value = Attribute(node, attribute);
        const int anchor = value.empty() ? -1 : writer.AllAnchors().Find(value);
        if (anchor >= 0) context.anchors.push_back(anchor);
    }
    Style style = Style::kPlain;
    if (StyleOfTag(tag, style)) {
        context.styles.push_back(style);
    } else if (tag == GUMBO_TAG_A) {
        // The link's text arrives in later inline nodes, so its start is kept in the context until
        // the end tag comes, with linkDepth raised alongside.
        context.links.push_back(BlockWriter::StartLink(context, Attribute(node, "href"), pos));
        ++context.linkDepth;
    } else if (tag == GUMBO_TAG_IMG) {
        Run alt;
        size_t from = offset;
        writer.Chars().Append(Collapsed(Attribute(node, "alt").c_str()), from, Style::kPlain, alt);
        writer.AddPicture(context, alt, pos);
    } else if (tag == GUMBO_TAG_BR) {
        context.run.push_back(LineBreakAt(pos));
    } else if (tag == GUMBO_TAG_SUP) {
        Superscript(context.run, pos);
    } else if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) {
        // Counted rather than flagged, so that each end tag undoes one start tag.
        ++context.hidden;
        TellElement(writer, node, pos, "its content is left out");
    } else if (!IsPlainContainer(tag, TagName(node)) && !IsBlock(tag) && !IsHidden(tag)) {
        // Block tags pass without a warning too: inside a paragraph their text simply stays in the
        // run.
        TellElement(writer, node, pos, "its text is kept");
    }
}

void ScanHtml(const std::string& html, size_t offset, const HtmlFinds& finds) {
    const Fragment fragment(html);
    const GumboVector& children = ChildrenOf(fragment.Root());
    for (unsigned i = 0; i < children.length; ++i) Scan(Child(children, i), offset, finds);
    // The second walk is skipped when nobody asks for the opening picture.
    if (!finds.openingPicture) return;
    // The first text or picture in reading order decides.
    std::function<int(const GumboNode*, bool)> first = [&](const GumboNode* node, bool linked) {
        // A result of -1 ends the search and 0 lets it go on. Blank nodes and comments give 0, so
        // the newline before an <img> does not count as text.
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) return -1;
        if (node->type != GUMBO_NODE_ELEMENT) return 0;
        if (node->v.element.tag == GUMBO_TAG_IMG) {
            // A linked picture settles the matter as well, but is not reported.
            if (!linked) finds.openingPicture(Collapsed(Attribute(node, "alt").c_str()));
            return -1;
        }
        const GumboVector& inner = ChildrenOf(node);
        for (unsigned i = 0; i < inner.length; ++i) {
            // Once inside an <a>, linked stays true however deep the picture stands.
            if (first(Child(inner, i), linked || node->v.element.tag == GUMBO_TAG_A) != 0) return -1;
        }
        return 0;
    };
    // For "<p>\n<img alt="Logo"></p>" the blank gives 0, the picture is reported as "Logo" and
    // gives -1, and the loop stops at the <p>.
    unsigned i = 0;
    while (i < children.length && first(Child(children, i), false) == 0) ++i;
}

}  // namespace docpack::md
