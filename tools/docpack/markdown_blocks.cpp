// Markdown blocks and their inline text laid out as the reader's lines.
#include "markdown_blocks.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cctype>

#include "text_utils.h"

namespace docpack::md {

namespace {

constexpr int kCodeIndent = 2;       // code blocks stand this much further in than text
constexpr int kMaxCodeColumns = 80;  // the screen: code is cut, never wrapped
constexpr int kMinRoom = 20;         // nesting indents no further than this leaves
const char kBullets[] = "\xF9-\xFA";  // ∙ - · by list depth

std::string TypeName(cmark_node* node) { return cmark_node_get_type_string(node); }

std::string Literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? text : "";
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

// %XX escapes of a link's fragment, as browsers undo them.
std::string PercentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

Run Bytes(const std::string& bytes, SourcePos pos, Style style = Style::kPlain) {
    Run run;
    CharMapper::AppendBytes(bytes, pos, style, run);
    return run;
}

void Append(Run& to, const Run& more) { to.insert(to.end(), more.begin(), more.end()); }

// The visible character before the end of run, 0 when there is none.
uint8_t LastGlyph(const Run& run) {
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        if (it->target < 0 && !it->lineBreak) return it->byte;
    }
    return 0;
}

// Tags that only style the text between them: dropping them loses nothing.
bool IsTextTag(const std::string& html) {
    static const char* const kTags[] = {"kbd", "b", "i", "em", "strong", "code", "sub", "sup", "span", "u",
                                        "s", "small", "big", "mark", "a", "abbr", "cite", "q", "del", "ins",
                                        "var", "samp", "tt"};
    size_t start = html.size() > 1 && html[1] == '/' ? 2 : 1;
    size_t end = start;
    while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end]))) ++end;
    const std::string name = Lower(html.substr(start, end - start));
    return std::any_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return name == t; });
}

}  // namespace

// ---- Positions -------------------------------------------------------------

size_t BlockWriter::OffsetOf(const cmark_node* node) {
    auto* n = const_cast<cmark_node*>(node);
    if (cmark_node_get_start_line(n) > 0) {
        cursor_ = source_.Offset(cmark_node_get_start_line(n), cmark_node_get_start_column(n));
    }
    return cursor_;
}

SourcePos BlockWriter::PosOf(const cmark_node* node) {
    auto* n = const_cast<cmark_node*>(node);
    if (cmark_node_get_start_line(n) > 0) lastPos_ = source_.PosAt(OffsetOf(node));
    return lastPos_;
}

// ---- Lines -------------------------------------------------------------------

int BlockWriter::Room() const {
    int used = 2;  // the text margin
    for (const Frame& f : frames_) used += Columns(f.used ? f.rest : f.first);
    return std::max(1, width_ - used);
}

void BlockWriter::PushFrame(const Run& first, const Run& rest, SourcePos pos) {
    if (Room() - Columns(first) >= kMinRoom) {
        frames_.push_back({first, rest});
        return;
    }
    if (!toldTooDeep_) Warn(pos, "nested too deep for the width: the deeper levels are not indented further");
    toldTooDeep_ = true;
    frames_.push_back({});
}

void BlockWriter::Emit(const Run& content, SourcePos pos, int anchor, bool bare) {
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
    line.pos = content.empty() ? pos : content.front().pos;
    line.anchor = anchor;
    out_->push_back(line);
    blankLast_ = false;
}

void BlockWriter::Blank() {
    if (out_->empty() || blankLast_) return;
    Line line;
    line.atoms = Bytes("  ", out_->back().pos);
    for (const Frame& f : frames_) Append(line.atoms, f.rest);
    TrimRight(line.atoms);
    line.pos = out_->back().pos;
    out_->push_back(line);
    blankLast_ = true;
}

void BlockWriter::EmitText(const Run& text, SourcePos pos, int anchor) {
    const std::vector<Run> lines = Wrap(text, Room());
    for (size_t i = 0; i < lines.size(); ++i) Emit(lines[i], pos, i == 0 ? anchor : -1);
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
        case CMARK_NODE_THEMATIC_BREAK: return ThematicBreak(node);
        case CMARK_NODE_HTML_BLOCK: return HtmlBlock(node);
        default: break;
    }
    if (TypeName(node) == "table") return TableBlock(node);
    Children(node, tight);
}

void BlockWriter::Children(cmark_node* node, bool tight) {
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        if (child != cmark_node_first_child(node) && !tight) Blank();
        Block(child, tight);
    }
}

void BlockWriter::Paragraph(cmark_node* node) { EmitText(InlineRun(node, Style::kPlain), PosOf(node)); }

void BlockWriter::HeadingBlock(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    const auto found = anchors_.byNode.find(node);
    const int anchor = found == anchors_.byNode.end() ? -1 : found->second;
    Run text = InlineRun(node, Style::kBold);
    Restyle(text, Style::kBold);
    const int level = cmark_node_get_heading_level(node);
    const bool top = frames_.empty();
    if (top && level == 1) return Banner(text, pos, anchor);
    if (top && level == 2) {
        const auto number = numbers_.find(node);
        return SectionRule(text, pos, anchor, number == numbers_.end() ? 0 : number->second);
    }
    const std::vector<Run> lines = Wrap(text, Room());
    int widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        Emit(lines[i], pos, i == 0 ? anchor : -1);
        widest = std::max(widest, Columns(lines[i]));
    }
    if (top && level == 3) Emit(Bytes(std::string(static_cast<size_t>(widest), '\xC4'), pos), pos);
}

// A level-1 heading: a double box from column 2 to the width, the text centred.
void BlockWriter::Banner(const Run& text, SourcePos pos, int anchor) {
    const int inner = width_ - 3;
    Emit(Bytes(" \xC9" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBB", pos), pos, anchor, true);
    for (const Run& line : Wrap(text, inner - 2)) {
        Run row = Bytes(" \xBA ", pos);
        Append(row, Aligned(line, inner - 2, 'c'));
        Append(row, Bytes(" \xBA", pos));
        Emit(row, pos, -1, true);
    }
    Emit(Bytes(" \xC8" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBC", pos), pos, -1, true);
}

// A level-2 heading: "══ 3 ══ Title ═════" in bold across the width.
void BlockWriter::SectionRule(const Run& text, SourcePos pos, int anchor, int number) {
    const std::string lead = number > 0 ? "\xCD\xCD " + std::to_string(number) + " \xCD\xCD " : "\xCD\xCD ";
    const int leadColumns = static_cast<int>(lead.size());
    const std::vector<Run> lines = Wrap(text, width_ - leadColumns - 4);
    for (size_t i = 0; i < lines.size(); ++i) {
        Run row = Bytes(i == 0 ? lead : std::string(lead.size(), ' '), pos, Style::kBold);
        Append(row, lines[i]);
        if (i + 1 == lines.size()) {
            Append(row, Bytes(" " + std::string(static_cast<size_t>(width_ - Columns(row) - 1), '\xCD'), pos,
                              Style::kBold));
        }
        Emit(row, pos, i == 0 ? anchor : -1, true);
    }
}

void BlockWriter::CodeBlock(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    const std::string& source = source_.Text();
    size_t lineStart = OffsetOf(node);  // the source line of each code line
    int fenceLength = 0, fenceOffset = 0;
    char fence = 0;
    if (cmark_node_get_fenced(node, &fenceLength, &fenceOffset, &fence)) {
        lineStart = std::min(source.size(), source.find('\n', lineStart) + 1);
    }
    std::string code = Literal(node);
    if (!code.empty() && code.back() == '\n') code.pop_back();
    std::vector<Run> lines;
    std::vector<SourcePos> linePos;
    int widest = 0;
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
            chars_.Append(text.substr(piece, tab - piece), from, Style::kPlain, line, true);
            if (tab == text.size()) break;
            const size_t found = source.find('\t', from);
            if (found != std::string::npos) from = found + 1;
            Append(line, Bytes(std::string(static_cast<size_t>(8 - Columns(line) % 8), ' '),
                               line.empty() ? pos : line.back().pos));
            piece = tab + 1;
        }
        widest = std::max(widest, Columns(line));
        lines.push_back(line);
        start = end + 1;
    }
    // Code moves left, as far as the screen's edge, rather than lose columns.
    const bool top = frames_.empty();
    const int before = top ? 0 : width_ - Room();  // the margin and the frames' prefixes
    const int lead = std::max(0, std::min(top ? 2 + kCodeIndent : kCodeIndent, kMaxCodeColumns - before - widest));
    for (size_t k = 0; k < lines.size(); ++k) {
        Run& line = lines[k];
        const int over = before + lead + Columns(line) - kMaxCodeColumns;
        if (over > 0) {
            const size_t keep = line.size() - static_cast<size_t>(over);
            Warn(line[keep].pos, "a code line wider than the screen: cut after column 80 (" +
                                     std::to_string(over) + (over == 1 ? " column" : " columns") + " lost)");
            line.resize(keep);
        }
        Run row = Bytes(std::string(static_cast<size_t>(lead), ' '), linePos[k]);
        for (Atom& a : row) a.space = false;
        Append(row, line);
        Emit(row, linePos[k], -1, top);
    }
}

void BlockWriter::List(cmark_node* node) {
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(node) != 0;
    const int start = cmark_node_get_list_start(node);
    const char delim = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    int items = 0;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) ++items;
    const size_t markWidth = ordered ? std::to_string(start + items - 1).size() + 1 : 1;
    const char bullet = kBullets[listDepth_ % 3];
    ++listDepth_;
    int number = start;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item), ++number) {
        const SourcePos pos = PosOf(item);
        std::string mark = ordered ? std::to_string(number) + delim : std::string(1, bullet);
        mark = std::string(markWidth - mark.size(), ' ') + mark + " ";
        if (item != cmark_node_first_child(node) && !tight) Blank();
        PushFrame(Bytes(mark, pos), Bytes(std::string(mark.size(), ' '), pos), pos);
        if (!cmark_node_first_child(item)) Emit({}, pos);
        Children(item, tight);
        frames_.pop_back();
    }
    --listDepth_;
}

void BlockWriter::Quote(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    PushFrame(Bytes("\xB3 ", pos), Bytes("\xB3 ", pos), pos);
    Children(node, false);
    frames_.pop_back();
}

void BlockWriter::ThematicBreak(cmark_node* node) {
    const SourcePos pos = PosOf(node);
    Emit(Bytes(std::string(static_cast<size_t>(Room()), '\xC4'), pos), pos);
}

void BlockWriter::TableBlock(cmark_node* node) {
    Table table;
    table.pos = PosOf(node);
    const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
    const uint8_t* align = cmark_gfm_extensions_get_table_alignments(node);
    for (uint16_t c = 0; c < columns; ++c) {
        const char a = align ? static_cast<char>(align[c]) : 0;
        table.align.push_back(a == 'c' || a == 'r' ? a : 'l');
    }
    for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
        table.rows.emplace_back();
        for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
            table.rows.back().push_back(InlineRun(cell, Style::kPlain));
        }
    }
    std::vector<Run> lines;
    if (DrawTable(table, Room(), lines)) {
        for (const Run& line : lines) Emit(line, table.pos);
        return;
    }
    Warn(table.pos, "the table does not fit in " + std::to_string(Room()) +
                        " columns even with its cells wrapped: shown as a list, one row to an item");
    for (size_t r = 1; r < table.rows.size(); ++r) {
        PushFrame(Bytes("\xF9 ", table.pos), Bytes("  ", table.pos), table.pos);
        for (size_t c = 0; c < table.rows[r].size() && c < columns; ++c) {
            Run entry = c < table.rows[0].size() ? table.rows[0][c] : Run{};
            Restyle(entry, Style::kBold);
            Append(entry, Bytes(": ", table.pos));
            Append(entry, table.rows[r][c]);
            EmitText(entry, table.pos);
        }
        frames_.pop_back();
    }
}

void BlockWriter::HtmlBlock(cmark_node* node) {
    std::string html = Literal(node);
    // Comments and bare tags show nothing and hold nothing to show.
    std::string text;
    bool inTag = false;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            if (end == std::string::npos) break;
            i = end + 2;
        } else if (html[i] == '<') {
            inTag = true;
            if (html.compare(i, 4, "<img") == 0) text += "a picture ";
        } else if (html[i] == '>') {
            inTag = false;
        } else if (!inTag && !std::isspace(static_cast<unsigned char>(html[i]))) {
            text += html[i];
        }
    }
    if (!text.empty()) Warn(PosOf(node), "HTML is not shown: this block is left out");
}

// ---- Inline text ----------------------------------------------------------------

Run BlockWriter::InlineRun(cmark_node* node, Style style) {
    Run run;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        Inline(child, style, run);
    }
    return run;
}

void BlockWriter::Inline(cmark_node* node, Style style, Run& out) {
    Atom mark;
    mark.pos = PosOf(node);
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT: {
            size_t from = OffsetOf(node);
            chars_.Append(Literal(node), from, style, out);
            cursor_ = from;
            return;
        }
        case CMARK_NODE_CODE: {
            size_t from = OffsetOf(node);
            chars_.Append(Literal(node), from, Style::kHighlight, out);
            cursor_ = from;
            return;
        }
        case CMARK_NODE_SOFTBREAK:
            mark.space = true;
            out.push_back(mark);
            return;
        case CMARK_NODE_LINEBREAK:
            mark.lineBreak = true;
            out.push_back(mark);
            return;
        case CMARK_NODE_EMPH: Append(out, InlineRun(node, Style::kUnderline)); return;
        case CMARK_NODE_STRONG: Append(out, InlineRun(node, Style::kBold)); return;
        case CMARK_NODE_LINK: return Link(node, style, out);
        case CMARK_NODE_IMAGE: {
            const Run alt = InlineRun(node, style);
            Append(out, Bytes(alt.empty() ? "[picture" : "[picture: ", mark.pos, style));
            Append(out, alt);
            Append(out, Bytes("]", mark.pos, style));
            return;
        }
        case CMARK_NODE_HTML_INLINE: return HtmlInline(node, out);
        default: break;
    }
    if (TypeName(node) == "strikethrough") {
        Append(out, Bytes("~~", mark.pos, style));
        Append(out, InlineRun(node, style));
        Append(out, Bytes("~~", mark.pos, style));
        return;
    }
    Append(out, InlineRun(node, style));
}

// A link to a heading keeps its text and becomes the reader's link when
// that text ends in a digit label; other links show their address once.
void BlockWriter::Link(cmark_node* node, Style style, Run& out) {
    const SourcePos pos = PosOf(node);
    const std::string url = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
    Append(out, InlineRun(node, style));
    if (!url.empty() && url[0] == '#') {
        const std::string name = PercentDecoded(url.substr(1));
        auto found = anchors_.bySlug.find(name);
        if (found == anchors_.bySlug.end()) found = anchors_.bySlug.find(Lower(name));
        if (found == anchors_.bySlug.end()) {
            Warn(pos, "a link to #" + Quoted(name) + ", which no heading has: its text is kept, without a link");
            return;
        }
        const uint8_t last = LastGlyph(out);
        if (last >= '1' && last <= '9') {
            Atom link;
            link.pos = pos;
            link.target = found->second;
            out.push_back(link);
        }
        return;
    }
    const std::string text = PlainText(node);
    if (url.empty() || url == text || url == "mailto:" + text || url == "http://" + text ||
        url == "https://" + text || !shownAddresses_.insert(url).second) {
        return;
    }
    Atom gap;
    gap.pos = pos;
    gap.space = true;
    out.push_back(gap);
    Run address = Bytes("<", pos, Style::kPlain);
    size_t from = source_.Text().find(url, OffsetOf(node));
    if (from == std::string::npos) from = source_.Text().size();
    chars_.Append(url, from, Style::kPlain, address, true);
    Append(address, Bytes(">", pos));
    for (Atom& a : address) a.space = false;  // an address is never broken at a blank
    Append(out, address);
}

void BlockWriter::HtmlInline(cmark_node* node, Run& out) {
    const std::string html = Lower(Literal(node));
    if (html.compare(0, 4, "<!--") == 0 || html.compare(0, 2, "</") == 0 || IsTextTag(html)) return;
    if (html.compare(0, 3, "<br") == 0) {
        Atom mark;
        mark.pos = PosOf(node);
        mark.lineBreak = true;
        out.push_back(mark);
        return;
    }
    Warn(PosOf(node), "HTML is not shown: " + Quoted(Literal(node)) + " is left out");
}

std::string BlockWriter::PlainText(cmark_node* node) {
    std::string text;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        switch (cmark_node_get_type(child)) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE: text += Literal(child); break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK: text += ' '; break;
            case CMARK_NODE_HTML_INLINE:
            case CMARK_NODE_IMAGE: break;
            default: text += PlainText(child);
        }
    }
    return text;
}

}  // namespace docpack::md
