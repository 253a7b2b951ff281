// Markdown sources packed for the reader: the parse, the anchors and the
// title, the menu of sections, the order of the parts, the keys of the
// links, the finished text and its limits.
#include "markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "markdown_blocks.h"
#include "markdown_html.h"
#include "markdown_labels.h"
#include "text_utils.h"

namespace docpack {

namespace md {
namespace {

constexpr int kScreenRows = 23;  // document rows of one screen
// Alt-0 shows the document from line 1 while the first menu pick is on one
// of these lines; further down it puts the pick's line on row 9.
constexpr size_t kAltZeroRows = 8;
// Names the first part in the messages about size, where it also stands for the menu pages.
const char kStartName[] = "the start (title, contents, introduction)";

cmark_node* Parse(const std::string& source) {
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8 | CMARK_OPT_FOOTNOTES);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser, extension);
        }
    }
    cmark_parser_feed(parser, source.data(), source.size());
    cmark_node* root = cmark_parser_finish(parser);
    cmark_parser_free(parser);
    return root;
}

// A source opening with YAML front matter (a "---" line, "key: value"
// lines, a closing "---" or "...", as static site tools write it): the
// same source with the front matter fenced as code, so its lines show as
// written instead of running into a paragraph under a rule. The fences
// take the delimiters' three bytes, so every place in the source stays.
std::string FrontMatterAsCode(const std::string& source) {
    const size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto lineAt = [&](size_t at, size_t& next) {
        size_t end = source.find('\n', at);
        next = end == std::string::npos ? source.size() : end + 1;
        if (end == std::string::npos) end = source.size();
        while (end > at && (source[end - 1] == '\r' || source[end - 1] == ' ')) --end;
        return source.substr(at, end - at);
    };
    size_t next = 0;
    if (lineAt(start, next) != "---") return source;
    const size_t firstKey = next;
    const std::string key = lineAt(firstKey, next);
    const size_t colon = key.find(':');
    if (colon == 0 || colon == std::string::npos ||
        key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") < colon) {
        return source;
    }
    bool backticks = false;
    for (size_t at = firstKey; at < source.size();) {
        const size_t here = at;
        const std::string line = lineAt(here, at);
        if (line == "---" || line == "...") {
            std::string fenced = source;
            const char* fence = backticks ? "~~~" : "```";
            fenced.replace(start, 3, fence);
            fenced.replace(here, 3, fence);
            return fenced;
        }
        backticks |= line.find_first_not_of(' ') != std::string::npos && line.compare(line.find_first_not_of(' '), 3, "```") == 0;
    }
    return source;
}

// A target of 0 or more is an anchor id, so 0 counts as a link.
bool HasLinks(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        for (const Atom& a : line.atoms) {
            if (a.target >= 0) return true;
        }
    }
    return false;
}

Run Text(const std::string& bytes, SourcePos pos, Style style = Style::kPlain) {
    Run run;
    CharMapper::AppendBytes(bytes, pos, style, run);
    return run;
}

// Holds an anchor id, not a line number: Finish looks the line up once the order of the lines is
// settled.
Atom LinkTo(int anchor, SourcePos pos) {
    Atom link;
    link.target = anchor;
    link.pos = pos;
    return link;
}

void Append(Run& to, const Run& more) { to.insert(to.end(), more.begin(), more.end()); }

// The alt texts of a heading's pictures, for a heading that is nothing else.
std::string PictureText(cmark_node* node) {
    std::string text;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        if (cmark_node_get_type(child) == CMARK_NODE_IMAGE) text += BlockWriter::PlainText(child) + " ";
        else text += PictureText(child);
    }
    return text;
}

// True when a top-level block shows words of its own: not a heading, nor
// HTML (a logo, badges), nor a rule, nor a paragraph of pictures alone.
bool ShowsText(cmark_node* block) {
    switch (cmark_node_get_type(block)) {
        case CMARK_NODE_HTML_BLOCK: case CMARK_NODE_THEMATIC_BREAK: return false;
        case CMARK_NODE_PARAGRAPH: break;
        default: return true;
    }
    std::function<bool(cmark_node*)> words = [&](cmark_node* node) {
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
            const cmark_node_type type = cmark_node_get_type(child);
            if (type == CMARK_NODE_IMAGE) continue;
            if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) {
                const char* literal = cmark_node_get_literal(child);
                if (literal && std::string(literal).find_first_not_of(" \t") != std::string::npos) return true;
            }
            if (words(child)) return true;
        }
        return false;
    };
    return words(block);
}

// The alt text of a picture that opens a paragraph, not a link's (a badge).
std::string OpeningPicture(cmark_node* paragraph) {
    if (cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return "";
    cmark_node* first = cmark_node_first_child(paragraph);
    return first && cmark_node_get_type(first) == CMARK_NODE_IMAGE ? BlockWriter::PlainText(first) : "";
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A part of the document: its title and contents and introduction, or one
// section.
struct Part {
    // Quoted in the messages about size; for a section it is the heading's plain text.
    std::string name;
    std::vector<Line> lines;
};

class MarkdownPacker {
public:
    MarkdownPacker(const std::string& source, const MarkdownOptions& options, PackResult& result)
        : source_(source), options_(options), result_(result), text_(source), sink_(result.diagnostics),
          writer_(text_, result.diagnostics, anchors_, {options.width, options.badges}) {}

    ~MarkdownPacker() {
        if (root_) cmark_node_free(root_);
    }

    void Pack() {
        CharMapper(text_, result_.diagnostics).CheckEncoding();
        root_ = Parse(source_);
        CollectAnchors();
        PlanMenu();
        LayOut();
        for (size_t page = 0; page < pages_.size(); ++page) MenuPage(page);
        std::vector<BodyLine> body = Assemble();
        // The links of lines 1-99 that are no contents entry wait behind the
        // contents, or the top when there is no menu.
        int fill = contentsAnchor_;
        if (fill < 0 && !body.empty()) {
            fill = anchors_.Add({});
            body.front().line.anchors.push_back(fill);
        }
        KeepPicksForContents(body, fill);
        Finish(body);
        writer_.TellTotals();
        SortBySource(result_.diagnostics);
        if (result_.HasErrors()) result_.text.clear();
    }

private:
    // Every heading and name a link may reach, the title's candidates, the
    // sections and the footnotes, before anything is laid out.
    void CollectAnchors() {
        std::vector<cmark_node*> footnotes;
        cmark_iter* it = cmark_iter_new(root_);
        for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(it);
            if (ev != CMARK_EVENT_ENTER) continue;
            const cmark_node_type type = cmark_node_get_type(node);
            if (type == CMARK_NODE_FOOTNOTE_DEFINITION) footnotes.push_back(node);
            if (type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE) ScanHtmlNode(node);
            if (type != CMARK_NODE_HEADING) continue;
            Heading h;
            h.text = Trimmed(BlockWriter::PlainText(node));
            if (h.text.empty()) h.text = Trimmed(PictureText(node));
            h.level = cmark_node_get_heading_level(node);
            h.pos = writer_.PosOf(node);
            h.slug = Slug(h.text);
            const int id = anchors_.Add(h);
            anchors_.byNode[node] = id;
            if (h.level == 1) FoundLevelOne(node, h.text);
            if (!anyHeading_) {
                anyHeading_ = node;
                anyTitle_ = h.text;
            }
        }
        cmark_iter_free(it);
        writer_.SetFootnotes(footnotes);
        ChooseTitle();
        ChooseSections();
    }

    void FoundLevelOne(cmark_node* node, const std::string& text) {
        if (levelOnes_++ > 0) return;
        levelOneNode_ = node;
        levelOne_ = text;
    }

    // The title row: the first level-1 heading, when nothing but pictures
    // comes before it or it is the only one (else the level-1 headings are
    // sections); else the first HTML h2; else a picture that opens the
    // document, its logo; else the first heading of any level.
    void ChooseTitle() {
        bool textBefore = false;
        cmark_node* logo = nullptr;
        for (cmark_node* block = cmark_node_first_child(root_); block && block != levelOneNode_;
             block = cmark_node_next(block)) {
            if (block == cmark_node_first_child(root_) && !OpeningPicture(block).empty()) {
                logo = block;
                logoText_ = Trimmed(OpeningPicture(block));
            }
            textBefore |= ShowsText(block) || cmark_node_get_type(block) == CMARK_NODE_HEADING;
        }
        if (levelOneNode_ && (!textBefore || levelOnes_ == 1)) {
            titleNode_ = levelOneNode_;
            title_ = levelOne_;
        } else if (htmlTitleNode_) {
            titleNode_ = htmlTitleNode_;
            title_ = htmlTitle_;
        } else if (logo || htmlLogoNode_) {
            titleNode_ = logo ? logo : htmlLogoNode_;
            title_ = logo ? logoText_ : htmlLogo_;
        } else {
            titleNode_ = anyHeading_;
            title_ = anyTitle_;
        }
    }

    // The sections the menu lists: the level-2 headings of the top level;
    // where fewer than two stand beside the title, the top level's level-1
    // headings (with no level-2 heading before them) or level-3 ones.
    void ChooseSections() {
        std::vector<cmark_node*> levels[4];
        bool levelTwoFirst = false;
        for (cmark_node* block = cmark_node_first_child(root_); block; block = cmark_node_next(block)) {
            if (cmark_node_get_type(block) != CMARK_NODE_HEADING) continue;
            const int level = cmark_node_get_heading_level(block);
            if (level > 3 || (block == titleNode_ && level != 2)) continue;
            levelTwoFirst |= level == 2 && levels[1].empty();
            levels[level].push_back(block);
        }
        const size_t besideTitle =
            levels[2].size() - static_cast<size_t>(std::count(levels[2].begin(), levels[2].end(), titleNode_));
        if (levels[1].size() >= 2 && !levelTwoFirst) sections_ = levels[1];
        else if (besideTitle >= 2 || levels[3].size() < 2) sections_ = levels[2];
        else sections_ = levels[3];
    }

    void ScanHtmlNode(cmark_node* node) {
        HtmlFinds finds;
        finds.name = [&](const std::string& name, size_t offset) {
            if (anchors_.Find(name) >= 0) return;
            Heading named;
            named.slug = name;
            named.pos = text_.PosAt(offset);
            anchors_.Add(named);
        };
        finds.heading = [&](const HtmlHeading& h) {
            // An h1 is a level-1 heading as # is; an h2 is a README's title more often than a section.
            if (h.level == 1) FoundLevelOne(node, h.text);
            if (!htmlTitleNode_ && h.level == 2) {
                htmlTitleNode_ = node;
                htmlTitle_ = h.text;
            }
            if (!anyHeading_) {
                anyHeading_ = node;
                anyTitle_ = h.text;
            }
        };
        if (node == cmark_node_first_child(root_)) {
            finds.openingPicture = [&](const std::string& alt) {
                if (alt.find_first_not_of(' ') == std::string::npos) return;
                htmlLogoNode_ = node;
                htmlLogo_ = Trimmed(alt);
            };
        }
        const char* html = cmark_node_get_literal(node);
        ScanHtml(html ? html : "", writer_.OffsetOf(node), finds);
    }

    // Sections 1-9 fit one menu page; more take further pages of up to nine,
    // each but the last keeping its key 9 for the page after it.
    void PlanMenu() {
        menu_ = options_.menu.value_or(sections_.size() >= 2);
        if (menu_ && sections_.empty()) {
            sink_.Warn("no menu", {1, 1}, "no heading to list: the reader gets no menu");
            menu_ = false;
        }
        if (!menu_) return;
        size_t first = 0;
        while (sections_.size() - first > 9) {
            pages_.push_back({first, first + 8});
            first += 8;
        }
        pages_.push_back({first, sections_.size()});
        for (size_t page = 0; page < pages_.size(); ++page) pageAnchors_.push_back(anchors_.Add({}));
        contentsAnchor_ = pageAnchors_[0];
        for (size_t s = 0; s < sections_.size() && pages_.size() == 1; ++s) {
            writer_.NumberSection(sections_[s], static_cast<int>(s + 1));
        }
    }

    size_t PageOf(size_t section) const {
        size_t page = 0;
        while (section >= pages_[page].second) ++page;
        return page;
    }

    void LayOut() {
        parts_.push_back({kStartName, {}});
        writer_.SetOutput(&parts_.back().lines);
        size_t section = 0;
        for (cmark_node* node = cmark_node_first_child(root_); node; node = cmark_node_next(node)) {
            if (section < sections_.size() && node == sections_[section]) {
                writer_.EndSection();
                if (section > 0) WayBack(section - 1);
                parts_.push_back({BlockWriter::PlainText(node), {}});
                writer_.SetOutput(&parts_.back().lines);
                ++section;
            }
            const size_t before = parts_.back().lines.size();
            writer_.TopBlock(node);
            if (section > 0) continue;
            if (node == titleNode_) bannerEnd_ = parts_[0].lines.size();
            // Badges right under the title's box stand with it.
            if (bannerEnd_ > 0 && node != titleNode_ && before <= bannerEnd_ + 1 && IsBadgeBlock(before)) {
                if (parts_[0].lines.size() + 3 <= kAltZeroRows) bannerEnd_ = parts_[0].lines.size();
            }
        }
        writer_.EndSection();
        if (section > 0) WayBack(section - 1);
    }

    // The lines from `from` on hold no link and are no more than a blank
    // and a line or two: a row of badges.
    bool IsBadgeBlock(size_t from) const {
        const std::vector<Line>& lines = parts_[0].lines;
        size_t shown = 0;
        for (size_t i = from; i < lines.size(); ++i) {
            for (const Atom& a : lines[i].atoms) {
                if (a.target >= 0) return false;
            }
            shown += lines[i].atoms.empty() ? 0 : 1;
        }
        return shown > 0 && shown <= 2;
    }

    // The last line of a section: how to get back to the menu.
    void WayBack(size_t section) {
        if (!menu_) return;
        const SourcePos pos = parts_.back().lines.empty() ? SourcePos{} : parts_.back().lines.back().pos;
        writer_.Blank();
        Run line = Text("Home or Alt-0: back to the contents.", pos);
        const size_t page = PageOf(section);
        if (page > 0) {
            // Key 9 for the menu page, unless a 9 nearby leads elsewhere.
            const int keyed = writer_.NewKeyedLink();
            Append(line, Text("    ", pos, Style::kBold));
            Run key = Text("9", pos, Style::kBold);
            key.push_back(LinkTo(pageAnchors_[page], pos));
            Append(key, Text("  ", pos));
            key.front().key = true;
            for (Atom& a : key) {
                a.keyed = keyed;
                a.keyMark = true;
            }
            Run name = Text("Contents, page " + std::to_string(page + 1), pos);
            for (Atom& a : name) a.keyed = keyed;
            Append(line, key);
            Append(line, name);
        }
        writer_.EmitFrameText(line, pos);
    }

    // One line of the menu: the key, bold, a hidden link, the text.
    Run MenuEntry(int key, int anchor, const std::string& text, SourcePos pos) {
        Run entry = Text("   ", pos);
        for (Atom& a : entry) a.space = false;  // the indent stays at the start of the line
        Append(entry, Text(std::to_string(key), pos, Style::kBold));
        entry.push_back(LinkTo(anchor, pos));
        Append(entry, Text("  ", pos));
        std::vector<Diagnostic> told;  // the heading's own lines report its characters
        size_t from = text_.Text().size();
        Run title;
        CharMapper(text_, told).Append(text, from, Style::kPlain, title);
        // Two columns of the width are kept free. At width 78, with 6 columns for indent, key and
        // gap, 70 are left, and a 75-column title is cut to 67 and given three dots. Blanks at the
        // cut are trimmed before the dots are added.
        const int room = options_.width - 2 - Columns(entry);
        if (Columns(title) > room) {
            title.resize(static_cast<size_t>(std::max(0, room - 3)));
            TrimRight(title);
            Append(title, Text("...", pos));
        }
        for (Atom& a : title) a.space = false;
        Append(entry, title);
        return entry;
    }

    void MenuPage(size_t page) {
        menuPages_.push_back({kStartName, {}});
        writer_.SetOutput(&menuPages_.back().lines);
        const SourcePos pos{1, 1};
        const std::string heading = page == 0 ? "Contents" : "Contents, page " + std::to_string(page + 1);
        writer_.EmitFrameText(Text(heading, pos, Style::kBold), pos, pageAnchors_[page]);
        const auto [first, last] = pages_[page];
        for (size_t s = first; s < last; ++s) {
            const int id = anchors_.byNode.at(sections_[s]);
            const Heading& h = anchors_.all[static_cast<size_t>(id)];
            writer_.EmitFrameText(MenuEntry(static_cast<int>(s - first + 1), id, h.text, h.pos), h.pos);
        }
        if (page + 1 < pages_.size()) {
            writer_.EmitFrameText(MenuEntry(9, pageAnchors_[page + 1], "Contents, page " + std::to_string(page + 2), pos),
                             pos);
        }
        writer_.Blank();
        writer_.EmitFrameText(Text(page == 0 ? "A digit opens its section, Alt and the digit from anywhere; Home or "
                                          "Alt-0 comes back here."
                                        : "A digit opens its section; Home or Alt-0 goes back to the first page.",
                              pos),
                         pos);
        for (Line& line : menuPages_.back().lines) line.contents = true;
    }

    // The parts in reading order, each line tagged with its part.
    std::vector<BodyLine> Assemble() {
        std::vector<BodyLine> body;
        const auto add = [&](const std::vector<Line>& lines, size_t part, size_t from = 0, size_t to = SIZE_MAX) {
            for (size_t i = from; i < lines.size() && i < to; ++i) {
                if (i == from && lines[i].atoms.empty() && lines[i].anchors.empty() &&
                    (body.empty() || body.back().line.atoms.empty())) {
                    continue;
                }
                body.push_back({lines[i], part});
            }
        };
        const auto blank = [&] {
            if (!body.empty() && !body.back().line.atoms.empty()) {
                body.push_back({Line{{}, body.back().line.pos, {}, false}, body.back().part});
            }
        };
        const std::vector<Line>& start = parts_[0].lines;
        if (!menu_) {
            add(start, 0);
        } else {
            // After the introduction, or the title's box, or first: the first
            // of these from which Alt-0 still shows line 1.
            size_t at = 0;
            if (!HasLinks(start) && start.size() + 3 <= kAltZeroRows) {
                at = start.size();
            } else if (bannerEnd_ > 0 && bannerEnd_ + 3 <= kAltZeroRows) {
                at = bannerEnd_;
            }
            // Before any link (a navigation bar above the title), so that
            // the menu's entries are the first links, the menu picks.
            for (size_t i = 0; i < at; ++i) {
                if (HasLinks({start[i]})) at = i;
            }
            add(start, 0, 0, at);
            blank();
            add(menuPages_[0].lines, 0);
            blank();
            add(start, 0, at);
        }
        for (size_t p = 1; p < parts_.size(); ++p) {
            blank();
            add(parts_[p].lines, p);
        }
        // Further menu pages close the text, a screen each.
        for (size_t page = 1; page < menuPages_.size(); ++page) {
            blank();
            const size_t pageStart = body.size();
            add(menuPages_[page].lines, 0);
            if (page + 1 < menuPages_.size()) {
                while (body.size() - pageStart < kScreenRows) {
                    body.push_back({Line{{}, body.back().line.pos, {}, false}, 0});
                }
            }
        }
        while (!body.empty() && body.back().line.atoms.empty() && body.back().line.anchors.empty()) body.pop_back();
        return body;
    }

    // The title row: --title, else the title heading, else the file's name.
    std::string TitleBytes() {
        if (options_.title) {
            std::vector<Diagnostic> told;
            std::string bytes = MarkdownTitleBytes(*options_.title, told);
            for (Diagnostic& d : told) {
                sink_.Warn(d.kind, {0, 0}, "--title: " + d.message);
            }
            return bytes;
        }
        const bool fromFile = !titleNode_;
        const std::string& title = fromFile ? options_.name : title_;
        std::vector<Diagnostic> told;  // the heading's own lines report its characters
        std::string bytes = MarkdownTitleBytes(title, told);
        for (const Diagnostic& d : told) {
            if (d.kind == "wide title") {
                sink_.Warn(d.kind, fromFile ? SourcePos{0, 0} : writer_.PosOf(titleNode_),
                           d.message + "; give a shorter one with --title");
            }
        }
        return bytes;
    }

    void Finish(std::vector<BodyLine>& body) {
        std::vector<size_t> anchorLine(anchors_.all.size(), 1);
        for (size_t i = 0; i < body.size(); ++i) {
            for (int anchor : body[i].line.anchors) anchorLine[static_cast<size_t>(anchor)] = i + 1;
        }
        for (size_t h = 0; h < anchors_.all.size(); ++h) {
            if (anchors_.all[h].slug.empty()) continue;
            result_.anchors.push_back({anchors_.all[h].slug, anchorLine[h], anchors_.all[h].pos});
        }
        SourcePos firstKeyless;
        const auto lineOf = [&](int anchor) { return anchorLine[static_cast<size_t>(anchor)]; };
        if (const size_t keyless = ChooseKeys(body, lineOf, firstKeyless)) {
            sink_.Warn("keyless links", firstKeyless,
                       WithThousands(keyless) + (keyless == 1 ? " link within the document has" : " links within the document have") +
                           " no digit key: more than nine places are linked within 23 lines; the reader shows their "
                           "text highlighted, without a key, and a click on it follows them");
        }
        std::vector<uint8_t>& text = result_.text;
        text.push_back(static_cast<uint8_t>(options_.header));
        for (char c : TitleBytes()) text.push_back(static_cast<uint8_t>(c));
        text.push_back(kLineEnd);
        std::vector<size_t> partBytes(parts_.size()), partLines(parts_.size());
        SourcePos overBytes, overLines;  // where the text passes each limit
        const BlockLayout& limits = LayoutOf(options_.colours.largest);
        const size_t maxBytes = limits.textAreaSize, maxLines = limits.maxLineEnds;
        for (size_t i = 0; i < body.size(); ++i) {
            const std::vector<uint8_t> bytes = Encode(body[i].line.atoms, lineOf);
            text.insert(text.end(), bytes.begin(), bytes.end());
            text.push_back(kLineEnd);
            partBytes[body[i].part] += bytes.size() + 1;
            ++partLines[body[i].part];
            if (text.size() > maxBytes && text.size() - bytes.size() - 1 <= maxBytes) overBytes = body[i].line.pos;
            if (i + 1 == maxLines + 1) overLines = body[i].line.pos;
        }
        const PackOptions& c = options_.colours;
        result_.colours.status = c.status.value_or(Colours{}.status);
        result_.colours.normal = c.normal.value_or(Colours{}.normal);
        result_.colours.highlight = c.highlight.value_or(Colours{}.highlight);
        if (text.size() > maxBytes) {
            sink_.Error("too many bytes", overBytes,
                        "the text is " + WithThousands(text.size()) + " bytes, " +
                            WithThousands(text.size() - maxBytes) + " over the " + WithThousands(maxBytes) +
                            " a reader holds; the largest parts: " + Largest(partBytes, "bytes"));
        }
        if (body.size() > maxLines) {
            sink_.Error("too many lines", overLines,
                        "the text is " + WithThousands(body.size()) + " lines, " +
                            WithThousands(body.size() - maxLines) + " over the " + WithThousands(maxLines) +
                            " a reader holds; the longest parts: " + Largest(partLines, "lines"));
        }
    }

    // "Install 3,210 bytes, Usage 2,100, ..." for the three largest parts.
    std::string Largest(const std::vector<size_t>& sizes, const char* unit) const {
        std::vector<size_t> order(sizes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
        std::string list;
        for (size_t k = 0; k < order.size() && k < 3; ++k) {
            if (k > 0) list += ", ";
            list += "\"" + Quoted(parts_[order[k]].name) + "\" " + WithThousands(sizes[order[k]]) +
                    (k == 0 ? std::string(" ") + unit : "");
        }
        return list;
    }

    const std::string& source_;
    const MarkdownOptions& options_;
    PackResult& result_;
    SourceText text_;
    DiagnosticSink sink_;
    Anchors anchors_;
    BlockWriter writer_;
    cmark_node* root_ = nullptr;
    cmark_node* titleNode_ = nullptr;  // the block that holds the title's heading
    std::string title_;
    cmark_node* htmlTitleNode_ = nullptr;  // the first HTML h2
    std::string htmlTitle_;
    cmark_node* levelOneNode_ = nullptr;  // the first level-1 heading, Markdown or HTML
    std::string levelOne_;
    int levelOnes_ = 0;
    cmark_node* htmlLogoNode_ = nullptr;  // an HTML block that opens the document with a picture
    std::string htmlLogo_, logoText_;
    cmark_node* anyHeading_ = nullptr;  // the first heading of any level
    std::string anyTitle_;
    size_t bannerEnd_ = 0;  // the line after the title's box, when it stands before the sections
    bool menu_ = false;
    std::vector<cmark_node*> sections_;             // the top-level headings the menu lists
    std::vector<std::pair<size_t, size_t>> pages_;  // sections [first, last) of each menu page
    std::vector<int> pageAnchors_;                  // the first line of each menu page
    int contentsAnchor_ = -1;
    std::vector<Part> parts_, menuPages_;
};

}  // namespace
}  // namespace md

PackResult PackMarkdown(const std::string& source, const MarkdownOptions& options) {
    PackResult result;
    const std::string text = md::FrontMatterAsCode(source);
    md::MarkdownPacker(text, options, result).Pack();
    return result;
}

}  // namespace docpack
