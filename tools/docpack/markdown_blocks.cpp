// Markdown blocks laid out as the reader's lines, and the layout of
// headings, paragraphs, code, rules and tables that HTML shares.
#include "markdown_blocks.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>

#include "markdown_html.h"
#include "markdown_notes.h"
#include "text_utils.h"

namespace docpack::md {

namespace {

constexpr int kCodeIndent = 2;       // code blocks stand this much further in than text
constexpr int kCodeHang = 2;         // a wrapped code line's rest stands this much further in
constexpr int kMaxCodeColumns = 80;  // the screen: code reaches past the text's width
constexpr int kMinRoom = 20;         // nesting indents no further than this leaves
const char kBullets[] = "\xF9-\xFA";  // ∙ - · by list depth
const char kTaskOpen[] = "\xB0 ";     // ░ a task to do
const char kTaskDone[] = "\xFE ";     // ■ a task done

// A node without literal text gives a null pointer, which must not reach std::string's
// constructor.
std::string Literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? text : "";
}

// The bytes are already in the reader's code page, box characters included; text from the source
// goes through chars_ instead, as CodeBlock does.
Run Bytes(const std::string& bytes, SourcePos pos, Style style = Style::kPlain) {
    Run run;
    CharMapper::AppendBytes(bytes, pos, style, run);
    return run;
}

// The two runs must be different objects: inserting a vector's own range into itself is undefined.
void Append(Run& to, const Run& more) { to.insert(to.end(), more.begin(), more.end()); }

// A letter or digit: ASCII's, or code page 437's accented letters.
bool IsWordByte(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x80 && b <= 0xA5);
}

}  // namespace

// Returns the heading's index in all, which is how the other methods name an anchor. A slug
// already taken gets the first free number: three headings "setup" become setup, setup-1 and
// setup-2. A heading with an empty slug still gets an index, but Find cannot reach it.
int Anchors::Add(Heading heading) {
    if (!heading.slug.empty()) {
        const std::string base = heading.slug;
        // The whole candidate is looked up on each turn, so a heading whose own slug is "setup-1"
        // is not overwritten by the second "setup".
        for (int k = 1; bySlug.count(heading.slug); ++k) heading.slug = base + "-" + std::to_string(k);
        bySlug.emplace(heading.slug, static_cast<int>(all.size()));
    }
    all.push_back(heading);
    return static_cast<int>(all.size()) - 1;
}

// Tries the name as written, then with ASCII capitals lowered, so "#Install" finds "install".
// Other bytes are compared unchanged; -1 means no such heading.
int Anchors::Find(const std::string& name) const {
    auto found = bySlug.find(name);
    if (found == bySlug.end()) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        found = bySlug.find(lower);
    }
    return found == bySlug.end() ? -1 : found->second;
}

BlockWriter::BlockWriter(const SourceText& source, std::vector<Diagnostic>& diagnostics, Anchors& anchors,
                         const LayoutOptions& options)
    : source_(source), chars_(source, diagnostics), sink_(diagnostics), anchors_(anchors), options_(options),
      width_(options.width) {}

// ---- Positions -------------------------------------------------------------

size_t BlockWriter::OffsetOf(const cmark_node* node) {
    // cmark's getters take a non-const pointer though they only read. A node without a line of its
    // own gets the offset of the last node that had one, so the result depends on visiting nodes
    // in document order.
    auto* n = const_cast<cmark_node*>(node);
    if (cmark_node_get_start_line(n) > 0) {
        cursor_ = source_.Offset(cmark_node_get_start_line(n), cmark_node_get_start_column(n));
    }
    return cursor_;
}

SourcePos BlockWriter::PosOf(const cmark_node* node) {
    auto* n = const_cast<cmark_node*>(node);
    // Like cursor_, lastPos_ stays at the last known place, so a diagnostic about a node without a
    // position still points near it.
    if (cmark_node_get_start_line(n) > 0) lastPos_ = source_.PosAt(OffsetOf(node));
    return lastPos_;
}

// ---- Lines -------------------------------------------------------------------

int BlockWriter::Room() const {
    int used = 2;  // the text margin
    // A frame counts with the prefix its next line will get. At width 78 with no frames the room
    // is 76; inside a bullet item, whose mark takes two columns, it is 74.
    for (const Frame& f : frames_) used += Columns(f.used ? f.rest : f.first);
    // Inside an alert's box two more columns are kept for the blank and the right side that
    // CloseBoxSides adds later.
    const int right = rightEdges_.empty() ? width_ : rightEdges_.back() - 2;
    // Never below 1, so Wrap and the repeated rule characters get a positive width however deep
    // the nesting.
    return std::max(1, right - used);
}

// On the open page code may run to the screen's edge, past the text's width; in a box it has to
// stop before the box's right side.
int BlockWriter::CodeLimit() const { return rightEdges_.empty() ? kMaxCodeColumns : rightEdges_.back() - 2; }

void BlockWriter::PushFrame(const Run& first, const Run& rest, SourcePos pos) {
    // The new prefix is accepted while at least kMinRoom columns remain after it.
    if (Room() - Columns(first) >= kMinRoom) {
        frames_.push_back({first, rest});
        return;
    }
    if (!toldTooDeep_) {
        sink_.Warn("too deep", pos, "nested too deep for the width: the deeper levels are not indented further");
    }
    toldTooDeep_ = true;
    // An empty frame is pushed all the same, because the caller's PopFrame has to find one to
    // remove. The warning is given once per writer, not once per level.
    frames_.push_back({});
}

// Puts the margin and the frames' prefixes before the content and adds the line to out_. A frame
// shows its first prefix once, then its rest: that is how a bullet stands on the item's first line
// and blanks below it. With bare the content brings its own left edge and the frames are left
// untouched.
void BlockWriter::Emit(const Run& content, SourcePos pos, std::vector<int> anchors, bool bare) {
    Line line;
    if (!bare) {
        line.atoms = Bytes("  ", pos);
        for (Frame& f : frames_) {
            Append(line.atoms, f.used ? f.rest : f.first);
            f.used = true;
        }
    }
    Append(line.atoms, content);
    TrimRight(line.atoms);
    // A wrapped line takes the position of its own first character, so a later message points into
    // the right source line rather than at the block's start.
    line.pos = content.empty() ? pos : content.front().pos;
    line.aligned = aligned_ || !rightEdges_.empty();
    line.anchors = std::move(anchors);
    // Anchors still waiting for a line land on this one and are then cleared, so that each is
    // placed once.
    line.anchors.insert(line.anchors.end(), pendingAnchors_.begin(), pendingAnchors_.end());
    pendingAnchors_.clear();
    out_->push_back(line);
    blankLast_ = false;
}

void BlockWriter::Blank() {
    // Blocks may ask for a blank line freely: none is put at the top of the output and two never
    // follow each other.
    if (out_->empty() || blankLast_) return;
    Line line;
    line.atoms = Bytes("  ", out_->back().pos);
    // The rest prefix is used and the frame is not marked used: a quote's bar runs on through the
    // gap, while a mark not yet shown waits for the next line with content. Waiting anchors are
    // also left for that line.
    for (const Frame& f : frames_) Append(line.atoms, f.rest);
    TrimRight(line.atoms);
    line.pos = out_->back().pos;
    out_->push_back(line);
    blankLast_ = true;
}

void BlockWriter::EmitText(const Run& text, SourcePos pos, int anchor) {
    const std::vector<Run> lines = Wrap(text, Room());
    for (size_t i = 0; i < lines.size(); ++i) {
        // The anchor goes on the first wrapped line alone, so a jump lands where the text starts;
        // a negative anchor means none.
        Emit(lines[i], pos, i == 0 && anchor >= 0 ? std::vector<int>{anchor} : std::vector<int>{});
    }
}

// ---- Blocks -------------------------------------------------------------------

void BlockWriter::TopBlock(cmark_node* node) {
    Blank();
    Block(node, false);
}

void BlockWriter::Block(cmark_node* node, bool tight) {
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH: return Paragraph(node);
        case CMARK_NODE_HEADING: return HeadingBlock(node);
        case CMARK_NODE_CODE_BLOCK: return CodeBlock(node);
        case CMARK_NODE_LIST: return List(node);
        case CMARK_NODE_BLOCK_QUOTE: return Quote(node);
        case CMARK_NODE_THEMATIC_BREAK: return RuleLine(PosOf(node));
        case CMARK_NODE_HTML_BLOCK: return HtmlBlock(node);
        case CMARK_NODE_FOOTNOTE_DEFINITION: return;  // shown where its section ends
        default: break;
    }
    // The table extension gets its node type when it is registered at run time, so it cannot be a
    // case label and is told by its name.
    if (std::string(cmark_node_get_type_string(node)) == "table") return TableBlock(node);
    Children(node, tight);
}

void BlockWriter::Children(cmark_node* node, bool tight) {
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        // Blank lines go between siblings, not before the first, which belongs right after its
        // parent's mark. A tight list has none at all.
        if (child != cmark_node_first_child(node) && !tight) Blank();
        Block(child, tight);
    }
}

void BlockWriter::Paragraph(cmark_node* node) {
    InlineContext text;
    InlineRun(node, Style::kPlain, text);
    ParagraphLines(text, PosOf(node));
}

void BlockWriter::ParagraphLines(InlineContext& text, SourcePos pos) {
    // Queued before anything can return early: a badge row that is switched off, or a paragraph
    // that shows nothing, must not lose the places that links lead to.
    for (int anchor : text.anchors) AnchorNext(anchor);
    // A badge row has no words and at least one linked picture. A picture alone without a link
    // goes on as ordinary text.
    const bool badges = !text.words && std::any_of(text.pictures.begin(), text.pictures.end(),
                                                    [](const InlineContext::Picture& p) { return p.linked; });
    if (badges) return BadgeLine(text, pos);
    TrimBreaks(text.run);
    MarkEntries(text.run);
    // Blanks that met where something showed nothing (an empty picture) are one.
    text.run.erase(std::unique(text.run.begin(), text.run.end(),
                               [](const Atom& a, const Atom& b) { return a.space && b.space && a.target < 0 && b.target < 0; }),
                   text.run.end());
    const std::vector<Run> lines = Wrap(text.run, Room());
    if (lines.size() == 1 && lines[0].empty()) return;  // nothing to show: its anchors go to the next line
    for (const Run& line : lines) Emit(line, pos);
}

// Finds lines that are nothing but links to headings, as in a table of contents, and marks their
// key atoms as entries. Each stretch between hard line breaks is judged alone.
// "[Install](#install) - [Use](#use)" qualifies, since a dash is no word; "See
// [Install](#install)" does not, because "See" stands outside the link.
void BlockWriter::MarkEntries(Run& run) {
    for (size_t from = 0; from < run.size();) {
        size_t to = from;
        bool words = false, keys = false;  // words outside links, keys of links to headings
        for (; to < run.size() && !run[to].lineBreak; ++to) {
            const Atom& a = run[to];
            words |= a.keyed < 0 && a.target < 0 && IsWordByte(a.byte);
            keys |= a.key && a.keyMark;
        }
        // The verdict needs the whole stretch, so the marking is a second pass over the same
        // atoms.
        for (size_t i = from; i < to && keys && !words; ++i) run[i].entry = run[i].key && run[i].keyMark;
        from = to + 1;
    }
}

void BlockWriter::AppendBadgeDot(Run& line, SourcePos pos) {
    Append(line, Bytes(" ", pos));
    line.back().space = false;  // the dot stays with the name before it
    // The blank after the dot stays a place to break, so a long row wraps after a dot and no line
    // starts with one.
    Append(line, Bytes("\xFA ", pos));
}

void BlockWriter::BadgeLine(const InlineContext& text, SourcePos pos) {
    if (!options_.badges) return;
    Run line;
    for (const InlineContext::Picture& p : text.pictures) {
        // Skipped before the dot is added, so a picture without alt text leaves no dot with
        // nothing beside it.
        if (Columns(p.alt) == 0) continue;
        if (!line.empty()) AppendBadgeDot(line, p.pos);
        Run alt = p.alt;
        // The row is plain even when its pictures stand in a heading, whatever style their alt
        // text brought along.
        for (Atom& a : alt) a.style = Style::kPlain;
        Append(line, alt);
    }
    if (!line.empty()) EmitText(line, pos);
}

void BlockWriter::HeadingBlock(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    // The anchors and section numbers are looked up by node, so they must be filled in before the
    // layout starts. A heading missing there gets no anchor, and number 0, which SectionRule takes
    // as unnumbered.
    const auto found = anchors_.byNode.find(node);
    const std::vector<int> anchors = found == anchors_.byNode.end() ? std::vector<int>{} : std::vector<int>{found->second};
    InlineContext text;
    text.heading = true;
    InlineRun(node, Style::kBold, text);
    const auto number = numbers_.find(node);
    HeadingLines(cmark_node_get_heading_level(node), text, pos, anchors, number == numbers_.end() ? 0 : number->second);
}

void BlockWriter::HeadingLines(int level, InlineContext& text, SourcePos pos, std::vector<int> anchors, int number) {
    // Anchors found inside the heading's text lead to the same first line as the heading's own.
    anchors.insert(anchors.end(), text.anchors.begin(), text.anchors.end());
    // Pictures alone are the heading (a logo's name); beside words they are
    // badges, shown after it.
    Run shown = text.run;
    if (!text.words) {
        for (const InlineContext::Picture& p : text.pictures) {
            if (!shown.empty() && !p.alt.empty()) Append(shown, Bytes(" ", p.pos));
            Append(shown, p.alt);
        }
    }
    Restyle(shown, Style::kBold);
    TrimBreaks(shown);
    // The banner and the section rule are emitted bare and span the full width, which would break
    // through a quote's bar or an item's indent. Inside any frame a heading of whatever level is
    // therefore just bold lines.
    const bool top = frames_.empty();
    if (top && level == 1) {
        Banner(shown, pos, anchors);
    } else if (top && level == 2) {
        SectionRule(shown, pos, anchors, number);
    } else {
        const std::vector<Run> lines = Wrap(shown, Room());
        int widest = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            Emit(lines[i], pos, i == 0 ? anchors : std::vector<int>{});
            widest = std::max(widest, Columns(lines[i]));
        }
        // The underline is as long as the widest wrapped line, not the full room.
        if (top && level == 3) Emit(Bytes(std::string(static_cast<size_t>(widest), '\xC4'), pos), pos);
    }
    if (text.words && !text.pictures.empty()) {
        Blank();
        BadgeLine(text, pos);
    }
}

// A level-1 heading: a double box from column 2 to the width, the text centred.
void BlockWriter::Banner(const Run& text, SourcePos pos, const std::vector<int>& anchors) {
    // The blank and the two corners take three columns. At width 78 the bar is 75 long; a text row
    // is 3 + 73 + 2 = 78, so the right sides line up.
    const int inner = width_ - 3;
    aligned_ = true;
    Emit(Bytes(" \xC9" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBB", pos), pos, anchors, true);
    for (const Run& line : Wrap(text, inner - 2)) {
        Run row = Bytes(" \xBA ", pos);
        Append(row, Aligned(line, inner - 2, 'c'));
        Append(row, Bytes(" \xBA", pos));
        Emit(row, pos, {}, true);
    }
    Emit(Bytes(" \xC8" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBC", pos), pos, {}, true);
    aligned_ = false;
}

// A level-2 heading: "══ 3 ══ Title ═════" in bold across the width.
void BlockWriter::SectionRule(const Run& text, SourcePos pos, const std::vector<int>& anchors, int number) {
    const std::string lead = number > 0 ? "\xCD\xCD " + std::to_string(number) + " \xCD\xCD " : "\xCD\xCD ";
    // Bytes equal columns here, one character each in the code page: the lead for number 3 takes 8
    // columns.
    const int leadColumns = static_cast<int>(lead.size());
    // The 4 columns held back leave a blank and at least three rule characters after the last
    // line. At width 78 with a lead of 8 the title wraps at 66; a title of 10 columns gets 78 - 18
    // - 1 = 59 rule characters.
    const std::vector<Run> lines = Wrap(text, width_ - leadColumns - 4);
    aligned_ = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Later lines of a long title start under its first word, and only the last one gets the
        // closing rule.
        Run row = Bytes(i == 0 ? lead : std::string(lead.size(), ' '), pos, Style::kBold);
        Append(row, lines[i]);
        if (i + 1 == lines.size()) {
            Append(row, Bytes(" " + std::string(static_cast<size_t>(width_ - Columns(row) - 1), '\xCD'), pos,
                              Style::kBold));
        }
        Emit(row, pos, i == 0 ? anchors : std::vector<int>{}, true);
    }
    aligned_ = false;
}

// Walks the node's text and the source side by side: the text comes from cmark without its fence,
// so the source offset is followed separately to place each character.
void BlockWriter::CodeBlock(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    const std::string& source = source_.Text();
    size_t lineStart = OffsetOf(node);  // the source line of each code line
    int fenceLength = 0, fenceOffset = 0;
    char fence = 0;
    if (cmark_node_get_fenced(node, &fenceLength, &fenceOffset, &fence)) {
        // A fenced block starts at its fence; the first code line is the one below it.
        lineStart = std::min(source.size(), source.find('\n', lineStart) + 1);
    }
    std::string code = Literal(node);
    // The final newline ends the last line; left in, it would show as an empty line at the end.
    if (!code.empty() && code.back() == '\n') code.pop_back();
    std::vector<Run> lines;
    std::vector<SourcePos> linePos;
    // The test is <= so that an empty last line counts: after the pop above, "a\n" gives two
    // lines, and an empty block gives one.
    for (size_t start = 0; start <= code.size();) {
        size_t end = code.find('\n', start);
        if (end == std::string::npos) end = code.size();
        const std::string text = code.substr(start, end - start);
        linePos.push_back(source_.PosAt(lineStart));
        size_t from = lineStart;
        lineStart = std::min(source.size(), source.find('\n', lineStart) + 1);
        // Tabs to stops of 8 within the code, as the author's editor shows them.
        Run line;
        for (size_t piece = 0; piece <= text.size();) {
            size_t tab = text.find('\t', piece);
            if (tab == std::string::npos) tab = text.size();
            chars_.Append(text.substr(piece, tab - piece), from, Style::kPlain, line, CharMapper::kCodeBlock);
            if (tab == text.size()) break;
            // Moves to the tab in the source itself, since a list's or quote's prefix there shifts
            // the line against the node's text.
            const size_t found = source.find('\t', from);
            if (found != std::string::npos) from = found + 1;
            // At column 3 a tab gives 5 blanks, at column 8 a full 8. The blanks take the position
            // of the character before them.
            Append(line, Bytes(std::string(static_cast<size_t>(8 - Columns(line) % 8), ' '),
                               line.empty() ? pos : line.back().pos));
            piece = tab + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    CodeLines(lines, linePos, pos);
}

void BlockWriter::CodeLines(const std::vector<Run>& lines, const std::vector<SourcePos>& linePos, SourcePos pos) {
    // Code moves left, as far as the screen's edge, rather than wrap; lines
    // that would not fit even there wrap and leave the others' indent be.
    const bool top = frames_.empty();
    // The margin and the frames' prefixes, which Emit puts in front.
    const int before = top ? 0 : (rightEdges_.empty() ? width_ : rightEdges_.back() - 2) - Room();
    const int limit = CodeLimit();
    int widest = 0;
    for (const Run& line : lines) {
        // Lines too long in any case are not counted, or a single one would push the whole block
        // to the left edge.
        if (before + Columns(line) <= limit) widest = std::max(widest, Columns(line));
    }
    // At the top level, with a limit of 80, a widest line of 70 keeps the full lead of 4, one of
    // 78 gets 2 and one of 80 gets 0. The lead is the same for every line, so the code's own
    // indentation stays true.
    const int lead = std::max(0, std::min(top ? 2 + kCodeIndent : kCodeIndent, limit - before - widest));
    for (size_t k = 0; k < lines.size(); ++k) {
        // Lines beyond the list of positions fall back to the block's own.
        const SourcePos at = k < linePos.size() ? linePos[k] : pos;
        for (const Run& row : WrapCode(lines[k], limit - before - lead, kCodeHang)) {
            Run shown = Bytes(std::string(static_cast<size_t>(lead), ' '), at);
            // The indent is no place to break, like the blank before a badge's dot.
            for (Atom& a : shown) a.space = false;
            Append(shown, row);
            Emit(shown, at, {}, top);
        }
    }
}

void BlockWriter::List(cmark_node* node) {
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(node) != 0;
    const int start = cmark_node_get_list_start(node);
    const char delim = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    int items = 0;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) ++items;
    // The width comes from the last number, so the marks line up on the right: five items from 8
    // end at 12, giving width 3 and the marks " 8. " and "12. ".
    const size_t markWidth = ordered ? std::to_string(start + items - 1).size() + 1 : 1;
    // The three bullets repeat, so the fourth level looks like the first. Numbered lists count as
    // levels too.
    const char bullet = kBullets[listDepth_ % 3];
    ++listDepth_;
    int number = start;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item), ++number) {
        const SourcePos pos = PosOf(item);
        std::string mark = ordered ? std::to_string(number) + delim : std::string(1, bullet);
        mark = std::string(markWidth - mark.size(), ' ') + mark + " ";
        // A task's box takes the bullet's place, or follows the number.
        if (std::string(cmark_node_get_type_string(item)) == "tasklist") {
            const char* box = cmark_gfm_extensions_get_tasklist_item_checked(item) ? kTaskDone : kTaskOpen;
            // The box string ends in its own blank, so the text after it needs none. A numbered
            // task reads "3. " and then the box.
            mark = ordered ? mark + box : std::string(markWidth - 1, ' ') + box;
        }
        if (item != cmark_node_first_child(node) && !tight) Blank();
        // Each byte of the mark is one column, so as many blanks put the item's later lines under
        // its text.
        PushFrame(Bytes(mark, pos), Bytes(std::string(mark.size(), ' '), pos), pos);
        // A frame's mark shows when a line is emitted; an empty item needs this line to show its
        // number or bullet.
        if (!cmark_node_first_child(item)) Emit({}, pos);
        Children(item, tight);
        PopFrame();
    }
    --listDepth_;
}

void BlockWriter::Quote(cmark_node* node) {
    if (const char* label = AlertLabel(node)) return Alert(node, label);
    const SourcePos pos = PosOf(node);
    // First and rest are the same, so the bar stands beside every line of the quote.
    PushFrame(Bytes("\xB3 ", pos), Bytes("\xB3 ", pos), pos);
    Children(node, false);
    PopFrame();
}

// An alert: its label in the top of a box around its text.
void BlockWriter::Alert(cmark_node* node, const char* label) {
    const SourcePos pos = PosOf(node);
    // The marker is taken out of the node before its children are laid out, or it would show again
    // under the label.
    DropAlertMarker(node);
    // A box inside a box ends two columns further left, leaving the outer one its blank and side.
    const int right = rightEdges_.empty() ? width_ : rightEdges_.back() - 2;  // the box's right side
    // Drawn before the edge and the frame are pushed, and the bottom after both are popped, so
    // Room() gives the two the same width.
    Emit(Bytes(BoxTop(label, Room()), pos), pos);
    const size_t from = out_->size();
    rightEdges_.push_back(right);
    PushFrame(Bytes("\xB3 ", pos), Bytes("\xB3 ", pos), pos);
    blankLast_ = true;  // no blank line under the top
    Children(node, false);
    PopFrame();
    rightEdges_.pop_back();
    // The right side is added once all inner lines exist, from the first line after the top. An
    // inner box has closed its own lines by then, so the sides come in the right order.
    CloseBoxSides(*out_, from, right);
    Emit(Bytes(BoxBottom(Room()), pos), pos);
}

void BlockWriter::RuleLine(SourcePos pos) { Emit(Bytes(std::string(static_cast<size_t>(Room()), '\xC4'), pos), pos); }

void BlockWriter::TableBlock(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
    const uint8_t* align = cmark_gfm_extensions_get_table_alignments(node);
    std::vector<char> aligns;
    for (uint16_t c = 0; c < columns; ++c) {
        const char a = align ? static_cast<char>(align[c]) : 0;
        // cmark gives 'l', 'c', 'r' or 0 for a column; without a choice it is set to the left.
        aligns.push_back(a == 'c' || a == 'r' ? a : 'l');
    }
    std::vector<std::vector<InlineContext>> rows;
    for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
        rows.emplace_back();
        for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
            rows.back().emplace_back();
            // Set before InlineRun reads the cell, so that the run is gathered under a cell's
            // rules.
            rows.back().back().cell = true;
            InlineRun(cell, Style::kPlain, rows.back().back());
        }
    }
    TableLines(aligns, rows, pos);
}

// Row 0 is the header. Tries the table as a grid first; when DrawTable refuses, each later row
// becomes a list item of "header: cell" entries.
void BlockWriter::TableLines(const std::vector<char>& align, std::vector<std::vector<InlineContext>>& rows,
                             SourcePos pos) {
    if (align.empty() || rows.empty()) return;
    Table table;
    table.align = align;
    table.pos = pos;
    // Addresses of links in cells stand after the table: a cell holds the text.
    std::vector<std::pair<Run, Run>> addresses;
    for (std::vector<InlineContext>& row : rows) {
        table.rows.emplace_back();
        for (InlineContext& cell : row) {
            // All cells are gathered before a line is emitted, so their anchors land together on
            // the first line shown.
            for (int anchor : cell.anchors) AnchorNext(anchor);
            table.rows.back().push_back(cell.run);
            addresses.insert(addresses.end(), cell.addresses.begin(), cell.addresses.end());
        }
    }
    std::vector<Run> lines;
    if (DrawTable(table, Room(), lines)) {
        aligned_ = true;
        for (const Run& line : lines) Emit(line, pos);
        aligned_ = false;
    } else {
        sink_.Warn("wide table", pos,
                   "the table does not fit in " + std::to_string(Room()) +
                       " columns even with its cells wrapped: shown as a list, one row to an item");
        for (size_t r = 1; r < table.rows.size(); ++r) {
            // One frame per row: the mark shows on the row's first entry and the other entries
            // stand indented under it.
            PushFrame(Bytes("\xF9 ", pos), Bytes("  ", pos), pos);
            // Cells beyond the declared columns are left out, and a short row ends where its cells
            // do.
            for (size_t c = 0; c < table.rows[r].size() && c < align.size(); ++c) {
                Run entry = c < table.rows[0].size() ? table.rows[0][c] : Run{};
                Restyle(entry, Style::kBold);
                Append(entry, Bytes(": ", pos));
                Append(entry, table.rows[r][c]);
                EmitText(entry, pos);
            }
            PopFrame();
        }
    }
    // Follows the grid and the list alike, one "text: address" line for each link kept aside.
    for (const auto& [text, address] : addresses) {
        Run line = text;
        Append(line, Bytes(": ", pos));
        Append(line, address);
        EmitText(line, pos);
    }
}

void BlockWriter::HtmlBlock(cmark_node* node) { LayOutHtmlBlock(*this, Literal(node), OffsetOf(node)); }

// ---- Footnotes ------------------------------------------------------------------

void BlockWriter::EndSection() {
    // A note may refer to a note of its own: that one follows it.
    while (!notesDue_.empty()) {
        const int number = notesDue_.front();
        // Taken off the list before Note runs, as laying the note out may add further numbers to
        // it; hence also the loop on empty() rather than over a fixed range.
        notesDue_.erase(notesDue_.begin());
        Blank();
        Note(number);
    }
}

void BlockWriter::Note(int number) {
    // Notes are numbered from 1, the vector from 0.
    cmark_node* definition = footnotes_[static_cast<size_t>(number) - 1];
    const SourcePos pos = PosOf(definition);
    Run mark = Bytes("[", pos);
    mark.push_back(NoteKey(number, pos));
    Append(mark, Bytes("] ", pos));
    // Queued before the note's first line, so that a jump to the note lands on its number.
    AnchorNext(noteAnchors_.at(number));
    PushFrame(mark, Bytes(std::string(mark.size(), ' '), pos), pos);
    // A note with no text still gets its line, for the mark and for the waiting anchor.
    if (!cmark_node_first_child(definition)) Emit({}, pos);
    Children(definition, false);
    PopFrame();
}

void BlockWriter::TellTotals() {
    // Call it after the whole document is laid out: empty alts are counted along the way and told
    // once, at the first of them, instead of once per picture.
    if (emptyAlts_ > 0) {
        sink_.Warn("empty alt", firstEmptyAlt_,
                   WithThousands(emptyAlts_) + (emptyAlts_ == 1 ? " picture has" : " pictures have") +
                       " no alt text (the text in ![...] or alt=\"...\"), which the reader shows in its place: "
                       "nothing is shown");
    }
    chars_.TellScripts();
}

// ---- Plain text of a node -------------------------------------------------------

std::string BlockWriter::PlainText(cmark_node* node) {
    std::string text;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        switch (cmark_node_get_type(child)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE: text += Literal(child); break;
            case CMARK_NODE_SOFTBREAK:
            // A line break becomes a blank, so that the words on both sides do not run together.
            case CMARK_NODE_LINEBREAK: text += ' '; break;
            // Tags, pictures and note marks add nothing to the plain text.
            case CMARK_NODE_HTML_INLINE:
            case CMARK_NODE_IMAGE:
            case CMARK_NODE_FOOTNOTE_REFERENCE: break;
            // Emphasis, links and other containers give the text inside them: "Use **this**
            // [tool](x)" becomes "Use this tool".
            default: text += PlainText(child);
        }
    }
    return text;
}

}  // namespace docpack::md
