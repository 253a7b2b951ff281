// Markdown sources packed for the reader: the parse, the title, the menu of
// sections, the order of the parts, the finished text and its limits.
#include "markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "markdown_blocks.h"
#include "text_utils.h"

namespace docpack {

namespace md {
namespace {

constexpr int kScreenRows = 23;  // document rows of one screen
// Alt-0 shows the document from line 1 while the first menu pick is on one
// of these lines; further down it puts the pick's line on row 9.
constexpr size_t kAltZeroRows = 8;
constexpr int kMaxTitleColumns = 80;
const char kStartName[] = "the start (title, contents, introduction)";

cmark_node* Parse(const std::string& source) {
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8);
    for (const char* name : {"table", "strikethrough", "autolink"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser, extension);
        }
    }
    cmark_parser_feed(parser, source.data(), source.size());
    cmark_node* root = cmark_parser_finish(parser);
    cmark_parser_free(parser);
    return root;
}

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

Atom LinkTo(int anchor, SourcePos pos) {
    Atom link;
    link.target = anchor;
    link.pos = pos;
    return link;
}

// A part of the document: its title and contents and introduction, or one
// level-2 section.
struct Part {
    std::string name;
    std::vector<Line> lines;
};

class MarkdownPacker {
public:
    MarkdownPacker(const std::string& source, const MarkdownOptions& options, PackResult& result)
        : source_(source), options_(options), result_(result), text_(source),
          writer_(text_, result.diagnostics, anchors_, options.width) {}

    ~MarkdownPacker() {
        if (root_) cmark_node_free(root_);
    }

    void Pack() {
        CharMapper(text_, result_.diagnostics).CheckEncoding();
        root_ = Parse(source_);
        CollectHeadings();
        PlanMenu();
        LayOut();
        for (size_t page = 0; page < pages_.size(); ++page) MenuPage(page);
        Finish(Assemble());
        std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                         [](const Diagnostic& a, const Diagnostic& b) {
                             return a.pos.line != b.pos.line ? a.pos.line < b.pos.line
                                                             : a.pos.column < b.pos.column;
                         });
        if (result_.HasErrors()) result_.text.clear();
    }

private:
    void CollectHeadings() {
        std::set<std::string> used;
        cmark_iter* it = cmark_iter_new(root_);
        for (cmark_event_type ev; (ev = cmark_iter_next(it)) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(it);
            if (ev != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HEADING) continue;
            Heading h;
            h.text = BlockWriter::PlainText(node);
            h.level = cmark_node_get_heading_level(node);
            h.pos = writer_.PosOf(node);
            const std::string base = Slug(h.text);
            h.slug = base;
            for (int k = 1; used.count(h.slug); ++k) h.slug = base + "-" + std::to_string(k);
            used.insert(h.slug);
            const int id = static_cast<int>(anchors_.headings.size());
            anchors_.byNode[node] = id;
            anchors_.bySlug.emplace(h.slug, id);
            anchors_.headings.push_back(h);
            if (!firstTitle_ && h.level == 1) firstTitle_ = node;
            if (cmark_node_parent(node) == root_ && h.level == 2) sections_.push_back(node);
        }
        cmark_iter_free(it);
    }

    // Sections 1-9 fit one menu page; more take further pages of up to nine,
    // each but the last keeping its key 9 for the page after it.
    void PlanMenu() {
        menu_ = options_.menu.value_or(sections_.size() >= 2);
        if (menu_ && sections_.empty()) {
            result_.diagnostics.push_back({{1, 1}, true, "no level-2 heading to list: the reader gets no menu"});
            menu_ = false;
        }
        if (!menu_) return;
        size_t first = 0;
        while (sections_.size() - first > 9) {
            pages_.push_back({first, first + 8});
            first += 8;
        }
        pages_.push_back({first, sections_.size()});
        for (size_t s = 0; s < sections_.size() && pages_.size() == 1; ++s) {
            writer_.NumberSection(sections_[s], static_cast<int>(s + 1));
        }
    }

    size_t PageOf(size_t section) const {
        size_t page = 0;
        while (section >= pages_[page].second) ++page;
        return page;
    }
    int PageAnchor(size_t page) const { return static_cast<int>(anchors_.headings.size() + page); }

    void LayOut() {
        parts_.push_back({kStartName, {}});
        writer_.SetOutput(&parts_.back().lines);
        size_t section = 0;
        for (cmark_node* node = cmark_node_first_child(root_); node; node = cmark_node_next(node)) {
            if (section < sections_.size() && node == sections_[section]) {
                if (section > 0) WayBack(section - 1);
                parts_.push_back({BlockWriter::PlainText(node), {}});
                writer_.SetOutput(&parts_.back().lines);
                ++section;
            }
            writer_.TopBlock(node);
            if (section == 0 && node == firstTitle_) bannerEnd_ = parts_[0].lines.size();
        }
        if (section > 0) WayBack(section - 1);
    }

    // The last line of a section: how to get back to the menu.
    void WayBack(size_t section) {
        if (!menu_) return;
        const SourcePos pos = parts_.back().lines.empty() ? SourcePos{} : parts_.back().lines.back().pos;
        writer_.Blank();
        Run line = Text("Home or Alt-0: back to the contents.", pos);
        const size_t page = PageOf(section);
        if (page > 0) {
            Append(line, Text("    9", pos, Style::kBold));
            line.push_back(LinkTo(PageAnchor(page), pos));
            Append(line, Text("  Contents, page " + std::to_string(page + 1), pos));
        }
        writer_.EmitText(line, pos);
    }

    static void Append(Run& to, const Run& more) { to.insert(to.end(), more.begin(), more.end()); }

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
        writer_.EmitText(Text(heading, pos, Style::kBold), pos, page == 0 ? -1 : PageAnchor(page));
        const auto [first, last] = pages_[page];
        for (size_t s = first; s < last; ++s) {
            const Heading& h = anchors_.headings[static_cast<size_t>(anchors_.byNode.at(sections_[s]))];
            writer_.EmitText(MenuEntry(static_cast<int>(s - first + 1), anchors_.byNode.at(sections_[s]), h.text, h.pos),
                             h.pos);
        }
        if (page + 1 < pages_.size()) {
            writer_.EmitText(MenuEntry(9, PageAnchor(page + 1), "Contents, page " + std::to_string(page + 2), pos), pos);
        }
        writer_.Blank();
        writer_.EmitText(Text(page == 0 ? "A digit opens its section, Alt and the digit from anywhere; Home or "
                                          "Alt-0 comes back here."
                                        : "A digit opens its section; Home or Alt-0 goes back to the first page.",
                              pos),
                         pos);
    }

    // The parts in reading order, each line tagged with its part.
    std::vector<std::pair<Line, size_t>> Assemble() {
        std::vector<std::pair<Line, size_t>> body;
        const auto add = [&](const std::vector<Line>& lines, size_t part, size_t from = 0, size_t to = SIZE_MAX) {
            for (size_t i = from; i < lines.size() && i < to; ++i) {
                if (i == from && lines[i].atoms.empty() && (body.empty() || body.back().first.atoms.empty())) continue;
                body.push_back({lines[i], part});
            }
        };
        const auto blank = [&] {
            if (!body.empty() && !body.back().first.atoms.empty()) {
                body.push_back({Line{{}, body.back().first.pos, -1}, body.back().second});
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
                while (body.size() - pageStart < kScreenRows) body.push_back({Line{{}, body.back().first.pos, -1}, 0});
            }
        }
        while (!body.empty() && body.back().first.atoms.empty()) body.pop_back();
        return body;
    }

    std::string TitleBytes() {
        if (options_.title) {
            std::string bytes, why;
            MarkdownTitle(*options_.title, bytes, why);
            return bytes;
        }
        if (!firstTitle_) return "";
        size_t from = text_.Offset(cmark_node_get_start_line(firstTitle_), cmark_node_get_start_column(firstTitle_));
        std::vector<Diagnostic> told;  // the banner's line reports the heading's characters
        Run title;
        CharMapper(text_, told).Append(BlockWriter::PlainText(firstTitle_), from, Style::kPlain, title);
        std::string bytes;
        for (const Atom& a : title) bytes += static_cast<char>(a.byte);
        if (bytes.size() > kMaxTitleColumns) {
            result_.diagnostics.push_back({writer_.PosOf(firstTitle_), true,
                                           "the title is wider than 80 columns: the title row shows the first 80; "
                                           "give a shorter one with --title"});
            bytes.resize(kMaxTitleColumns);
        }
        return bytes;
    }

    void Finish(const std::vector<std::pair<Line, size_t>>& body) {
        std::vector<size_t> anchorLine(anchors_.headings.size() + pages_.size(), 1);
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i].first.anchor >= 0) anchorLine[static_cast<size_t>(body[i].first.anchor)] = i + 1;
        }
        for (size_t h = 0; h < anchors_.headings.size(); ++h) {
            result_.anchors.push_back({anchors_.headings[h].slug, anchorLine[h], anchors_.headings[h].pos});
        }
        std::vector<uint8_t>& text = result_.text;
        text.push_back(static_cast<uint8_t>(options_.header));
        for (char c : TitleBytes()) text.push_back(static_cast<uint8_t>(c));
        text.push_back(kCr);
        std::vector<size_t> partBytes(parts_.size()), partLines(parts_.size());
        SourcePos overBytes, overLines;  // where the text passes each limit
        const BlockLayout& limits = LayoutOf(options_.colours.largest);
        const size_t maxBytes = limits.textAreaSize, maxLines = limits.maxLineEnds;
        for (size_t i = 0; i < body.size(); ++i) {
            const std::vector<uint8_t> bytes =
                Encode(body[i].first.atoms, [&](int anchor) { return anchorLine[static_cast<size_t>(anchor)]; });
            text.insert(text.end(), bytes.begin(), bytes.end());
            text.push_back(kCr);
            partBytes[body[i].second] += bytes.size() + 1;
            ++partLines[body[i].second];
            if (text.size() > maxBytes && text.size() - bytes.size() - 1 <= maxBytes) overBytes = body[i].first.pos;
            if (i + 1 == maxLines + 1) overLines = body[i].first.pos;
        }
        const PackOptions& c = options_.colours;
        result_.colours.status = c.status.value_or(Colours{}.status);
        result_.colours.normal = c.normal.value_or(Colours{}.normal);
        result_.colours.highlight = c.highlight.value_or(Colours{}.highlight);
        if (text.size() > maxBytes) {
            result_.diagnostics.push_back(
                {overBytes, false,
                 "the text is " + WithThousands(text.size()) + " bytes, " + WithThousands(text.size() - maxBytes) +
                     " over the " + WithThousands(maxBytes) +
                     " a reader holds; the largest parts: " + Largest(partBytes, "bytes")});
        }
        if (body.size() > maxLines) {
            result_.diagnostics.push_back(
                {overLines, false,
                 "the text is " + WithThousands(body.size()) + " lines, " + WithThousands(body.size() - maxLines) +
                     " over the " + WithThousands(maxLines) +
                     " a reader holds; the longest parts: " + Largest(partLines, "lines")});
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
            list += "\"" + Quoted(parts_[order[k]].name) + "\" " + WithThousands(sizes[order[k]]) + (k == 0 ? std::string(" ") + unit : "");
        }
        return list;
    }

    const std::string& source_;
    const MarkdownOptions& options_;
    PackResult& result_;
    SourceText text_;
    Anchors anchors_;
    BlockWriter writer_;
    cmark_node* root_ = nullptr;
    cmark_node* firstTitle_ = nullptr;
    size_t bannerEnd_ = 0;  // the line after the title's box, when it stands before the sections
    bool menu_ = false;
    std::vector<cmark_node*> sections_;                 // the top-level level-2 headings
    std::vector<std::pair<size_t, size_t>> pages_;      // sections [first, last) of each menu page
    std::vector<Part> parts_, menuPages_;
};

}  // namespace
}  // namespace md

const char kMarkdownHelp[] = R"(
Markdown sources (GitHub's flavour: tables, strikethrough, autolinks)
  A SOURCE whose name ends in .md or .markdown, or any SOURCE with --markdown,
  is laid out for the reader: a box around each level-1 heading, ruled
  level-2 headings, paragraphs and list items wrapped to the width, code
  blocks as written (cut at column 80), quotes with a rule on the left, tables
  drawn with box characters. Bold is the bold code, emphasis the underline
  code, `code` the italic code: all three are the highlight on screen.
  With two or more level-2 headings the first page holds a menu of them:
  keys 1-9 and Alt-1..Alt-9 open them (more than nine take further menu
  pages), and each section ends with the way back. A link to a heading
  ([Install](#install), GitHub's anchor names) becomes the reader's link when
  its text ends in a digit, which is then its key; other links show their
  address once, as <address>, and pictures their alt text.
  Characters without a code page 437 byte are warnings with a stand-in;
  curly quotes, dashes, ellipses, bullets and arrows are mapped.
  --print none|file|printer   who may print (default none)
  --title TEXT                the title row (default: the first level-1 heading)
  --width N                   wrap width, 30 to 80 (default 78)
  --menu, --no-menu           the menu page (default: with two level-2 headings)
)";

bool IsMarkdownName(const std::string& path) {
    const auto endsWith = [&](const std::string& tail) {
        if (path.size() <= tail.size()) return false;
        for (size_t i = 0; i < tail.size(); ++i) {
            const char c = path[path.size() - tail.size() + i];
            if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != tail[i]) return false;
        }
        return true;
    };
    return endsWith(".md") || endsWith(".markdown");
}

bool MarkdownTitle(const std::string& title, std::string& bytes, std::string& why) {
    std::vector<Diagnostic> told;
    md::SourceText text(title);
    md::Run run;
    size_t from = 0;
    md::CharMapper(text, told).Append(title, from, md::Style::kPlain, run, true);
    bytes.clear();
    for (const md::Atom& a : run) bytes += static_cast<char>(a.byte);
    if (!told.empty()) {
        why = told.front().message;
        return false;
    }
    if (bytes.size() > 80) {
        why = "the title row holds 80 columns, and this title is " + std::to_string(bytes.size());
        return false;
    }
    return true;
}

int TakeMarkdownOption(const std::string& arg, bool valueAttached,
                       const std::function<bool(std::string&)>& takeValue, MarkdownOptions& options,
                       std::string& why) {
    if (!valueAttached && (arg == "--markdown" || arg == "--menu" || arg == "--no-menu")) {
        if (arg == "--markdown") options.always = true;
        if (arg != "--markdown") options.menu = arg == "--menu";
        return 1;
    }
    std::string value;
    if (arg == "--print") {
        static const std::pair<const char*, char> kKinds[] = {{"none", '#'}, {"file", 'f'}, {"printer", 'p'}};
        takeValue(value);
        for (const auto& [name, header] : kKinds) {
            if (value == name) {
                options.header = header;
                return 1;
            }
        }
        why = "--print takes none, file (the printer or a file) or printer (the printer only)";
        return -1;
    }
    if (arg == "--title") {
        std::string bytes;
        if (!takeValue(value)) {
            why = "--title needs the title's text";
            return -1;
        }
        if (!MarkdownTitle(value, bytes, why)) {
            why = "--title: " + why;
            return -1;
        }
        options.title = value;
        return 1;
    }
    if (arg == "--width") {
        takeValue(value);
        int width = 0;
        for (char c : value) width = c >= '0' && c <= '9' && width < 1000 ? width * 10 + (c - '0') : 1000;
        if (value.empty() || width < kMinMarkdownWidth || width > 80) {
            why = "--width takes the columns to wrap at, from " + std::to_string(kMinMarkdownWidth) + " to 80";
            return -1;
        }
        options.width = width;
        return 1;
    }
    return 0;
}

PackResult PackMarkdown(const std::string& source, const MarkdownOptions& options) {
    PackResult result;
    md::MarkdownPacker(source, options, result).Pack();
    return result;
}

}  // namespace docpack
