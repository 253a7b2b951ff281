// Inline text of Markdown blocks: styles, links with their labels or
// addresses, pictures, footnote references and inline HTML.
#include <cmark-gfm.h>

#include <algorithm>

#include "markdown_addresses.h"
#include "markdown_blocks.h"
#include "markdown_html.h"
#include "text_utils.h"

namespace docpack::md {

namespace {

// cmark gives null for a node that has no literal, and a std::string must not be built from null,
// so such a node reads as empty text.
std::string Literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? text : "";
}

// Sets only byte, style and place; callers add what makes the atom special, such as space,
// lineBreak, key or target.
Atom Mark(SourcePos pos, uint8_t byte, Style style = Style::kPlain) {
    Atom atom;
    atom.byte = byte;
    atom.style = style;
    atom.pos = pos;
    return atom;
}

// What a stretch of the run shows, as ASCII for comparing with addresses.
std::string Shown(const Run& run, size_t from) {
    std::string text;
    for (size_t i = from; i < run.size(); ++i) {
        if (run[i].target < 0 && !run[i].lineBreak) text += static_cast<char>(run[i].byte);
    }
    // Blanks are trimmed at both ends, so "  a b " compares as "a b", and a stretch of nothing but
    // blanks comes out empty.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void BlockWriter::InlineRun(cmark_node* node, Style style, InlineContext& context) {
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        if (cmark_node_get_type(child) != CMARK_NODE_TEXT) {
            Inline(child, style, context);
            continue;
        }
        // Neighbouring text nodes as one text, so a shortcode split between them is found.
        size_t from = OffsetOf(child);
        std::string text = Literal(child);
        // The inner loop moves child itself, so the outer loop goes on after the last text node
        // joined here.
        while (cmark_node_next(child) && cmark_node_get_type(cmark_node_next(child)) == CMARK_NODE_TEXT) {
            child = cmark_node_next(child);
            text += Literal(child);
        }
        AppendText(context, text, from, context.StyleOf(style));
        // AppendText takes from by reference; cursor_ then notes how far the source has been read,
        // and EndLink looks for a link's address from there on.
        cursor_ = from;
    }
}

void BlockWriter::AppendText(InlineContext& context, const std::string& text, size_t& from, Style style,
                             CharMapper::Kind kind) {
    if (context.hidden > 0) return;  // a script's or a style sheet's
    const size_t before = context.run.size();
    chars_.Append(text, from, style, context.run, kind);
    for (size_t i = before; i < context.run.size(); ++i) {
        // Only atoms that are not blanks count. EndLink compares this number with the one at the
        // link's opening to tell a link with words from one that holds only pictures, so whatever
        // else adds text must count it too.
        if (!context.run[i].space && context.run[i].byte != ' ') ++context.letters;
    }
    context.words = context.letters > 0;
}

void BlockWriter::Inline(cmark_node* node, Style style, InlineContext& context) {
    const SourcePos pos = PosOf(node);
    switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT: {
            size_t from = OffsetOf(node);
            AppendText(context, Literal(node), from, context.StyleOf(style));
            cursor_ = from;
            return;
        }
        case CMARK_NODE_CODE: {
            size_t from = OffsetOf(node);
            // Code is highlighted whatever surrounds it: the outer style is not passed on, so code
            // within bold text is not bold.
            AppendText(context, Literal(node), from, Style::kHighlight, CharMapper::kInlineCode);
            cursor_ = from;
            return;
        }
        case CMARK_NODE_SOFTBREAK: {
            Atom blank = Mark(pos, ' ');
            // A blank marked as space is a place where Wrap may break the line; the hard break
            // below forces a new line and takes no column.
            blank.space = true;
            context.run.push_back(blank);
            return;
        }
        case CMARK_NODE_LINEBREAK: {
            Atom mark = Mark(pos, ' ');
            mark.lineBreak = true;
            context.run.push_back(mark);
            return;
        }
        // Styles do not add up: the inner one replaces the outer, so in "**a *b* c**" the b is
        // underlined and only a and c are bold.
        case CMARK_NODE_EMPH: return InlineRun(node, Style::kUnderline, context);
        case CMARK_NODE_STRONG: return InlineRun(node, Style::kBold, context);
        case CMARK_NODE_LINK: return Link(node, style, context);
        case CMARK_NODE_IMAGE: {
            // The alt text is built in a context of its own, so its letters, links and pictures do
            // not count towards the text around the picture. Only its run is used.
            InlineContext alt;
            InlineRun(node, Style::kPlain, alt);
            return AddPicture(context, alt.run, pos);
        }
        case CMARK_NODE_HTML_INLINE: return ApplyInlineHtml(*this, Literal(node), OffsetOf(node), context);
        case CMARK_NODE_FOOTNOTE_REFERENCE: return FootnoteReference(node, context);
        default: break;
    }
    // Strikethrough, for want of a line through the glyphs: the highlight.
    if (std::string(cmark_node_get_type_string(node)) == "strikethrough") {
        return InlineRun(node, Style::kHighlight, context);
    }
    // A node of another type keeps its text: its children are laid out in the style around it.
    InlineRun(node, style, context);
}

void BlockWriter::Link(cmark_node* node, Style style, InlineContext& context) {
    const SourcePos pos = PosOf(node);
    const std::string url = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
    // The link is opened before its children are laid out, because EndLink measures what they
    // added against the run's length, letters and pictures noted here.
    const InlineContext::OpenLink link = StartLink(context, url, pos);
    // AddPicture records from this depth whether a picture stands inside a link, so it must be
    // raised only around the children.
    ++context.linkDepth;
    InlineRun(node, style, context);
    --context.linkDepth;
    EndLink(context, link);
}

void BlockWriter::EndLink(InlineContext& context, const InlineContext::OpenLink& link) {
    const std::string& url = link.url;
    const SourcePos pos = link.pos;
    // AddPicture can cut blanks off the end of the run, so the start noted at the opening might
    // lie past the end; the iterators made from it below need it within the run.
    const size_t start = std::min(link.start, context.run.size());
    const Target kind = KindOfTarget(url);
    if (kind == Target::kInPage) {
        const std::string name = FragmentName(url);
        const int anchor = anchors_.Find(name);
        if (anchor < 0) {
            sink_.Warn("no anchor", pos,
                       "a link to #" + Quoted(name) + ", which no heading has: its text is kept, without a link");
            return;
        }
        AppendKey(context.run, start, anchor, pos);
        return;
    }
    const std::string text = Shown(context.run, start);
    // A badge's address is not shown: the badge is its picture.
    const bool onlyPictures = context.letters == link.letters && context.pictures.size() > link.pictures;
    // The insert stands last on purpose: it marks the address as shown. A link in a heading, or a
    // badge, stops before it, so the next link in plain text to the same address still shows it.
    if (kind != Target::kAddress || context.heading || onlyPictures || TextShowsAddress(url, text) ||
        !shownAddresses_.insert(url).second) {
        return;
    }
    Run address;
    CharMapper::AppendBytes("<", pos, Style::kPlain, address);
    // Finds the address in the source so that its atoms can point there; when it is not written
    // there in this form, the end of the source stands in.
    size_t from = source_.Text().find(url, cursor_);
    if (from == std::string::npos) from = source_.Text().size();
    chars_.Append(url, from, Style::kPlain, address, CharMapper::kCodeBlock);
    CharMapper::AppendBytes(">", pos, Style::kPlain, address);
    for (Atom& a : address) {
        a.space = false;  // an address is never broken at a blank
        // Wrap looks for this mark on a word wider than the line and then cuts it after separators
        // instead of at the full width.
        a.address = true;
    }
    // In a table cell the address stays out of the run, where it would widen the column; the
    // link's text is copied beside it for use elsewhere.
    if (context.cell) {
        context.addresses.push_back({Run(context.run.begin() + static_cast<long>(start), context.run.end()), address});
        return;
    }
    Atom gap = Mark(pos, ' ');
    gap.space = true;
    context.run.push_back(gap);
    context.run.insert(context.run.end(), address.begin(), address.end());
}

void BlockWriter::AppendKey(Run& run, size_t start, int anchor, SourcePos pos) {
    const int keyed = NewKeyedLink();
    for (size_t i = start; i < run.size(); ++i) {
        // Atoms that already belong to a keyed link, such as a footnote reference inside this
        // text, keep their own number.
        if (run[i].keyed < 0) run[i].keyed = keyed;
    }
    const size_t marks = run.size();
    run.push_back(Mark(pos, ' '));  // no break between the text and its key
    run.push_back(Mark(pos, '['));
    // The '0' holds the place until ChooseKeys writes a digit from 1 to 9. The link atom must
    // follow it directly, as Labels takes the atom right before a link for its key: "Setup [0",
    // link, "]".
    Atom key = Mark(pos, '0', Style::kBold);
    key.key = true;
    run.push_back(key);
    Atom link = Mark(pos, 0);
    link.target = anchor;
    run.push_back(link);
    run.push_back(Mark(pos, ']'));
    // Marks are told from the link's text so that DropKeys can remove them and keep the text when
    // no digit is left for the link.
    for (size_t i = marks; i < run.size(); ++i) {
        run[i].keyed = keyed;
        run[i].keyMark = true;
    }
}

// "[k]": the key k is the note's number, chosen with the other keys, so
// that the note at the end of the section shows the same.
void BlockWriter::FootnoteReference(cmark_node* node, InlineContext& context) {
    const SourcePos pos = PosOf(node);
    const int number = std::atoi(Literal(node).c_str());
    // atoi gives 0 for text that is no number, so this turns away both that and a number beyond
    // the notes; such a reference shows nothing.
    if (number < 1 || static_cast<size_t>(number) > footnotes_.size()) return;
    auto anchor = noteAnchors_.find(number);
    if (anchor == noteAnchors_.end()) {
        anchor = noteAnchors_.emplace(number, anchors_.Add({})).first;
        // Only the reference that creates the anchor queues the note; later ones find the anchor
        // and lead to the same place.
        notesDue_.push_back(number);
    }
    // Without a key, the number's place shows a mark that leads to the note.
    const int keyed = NewKeyedLink();
    // Unlike the marks of AppendKey, the brackets and the key are not keyMark: without a digit,
    // DropKeys leaves them as "[*]".
    context.run.push_back(Mark(pos, '['));
    context.run.push_back(NoteKey(number, pos));
    context.run.back().keyed = keyed;
    Atom link = Mark(pos, 0);
    link.target = anchor->second;
    link.keyed = keyed;
    link.keyMark = true;
    context.run.push_back(link);
    context.run.push_back(Mark(pos, ']'));
    // These atoms bypass AppendText, so the reference is counted here as one letter.
    ++context.letters;
    context.words = true;
}

Atom BlockWriter::NoteKey(int number, SourcePos pos) {
    Atom key = Mark(pos, '0', Style::kBold);
    key.key = true;
    // ChooseKeys gives one digit to all keys of a group, which keeps a note and its references
    // alike.
    key.keyGroup = number;
    return key;
}

void BlockWriter::AddPicture(InlineContext& context, Run alt, SourcePos pos) {
    TrimRight(alt);
    if (Columns(alt) == 0 && emptyAlts_++ == 0) firstEmptyAlt_ = pos;
    // Recorded before the return below, so a picture without alt text, or in a heading, still
    // counts when EndLink asks whether a link holds only pictures.
    context.pictures.push_back({alt, context.linkDepth > 0, pos});
    if (context.heading || Columns(alt) == 0) return;
    // Pictures side by side in text (badges among words) are told apart as
    // a line of badges is: their highlights would run into one.
    size_t after = context.pictureEnd;
    while (after < context.run.size() && context.run[after].space && context.run[after].target < 0) ++after;
    // Reaching the end of the run means that only blanks followed the last picture; they are cut
    // off and a dot takes their place. A pictureEnd of 0 means no picture has been shown yet.
    if (context.pictureEnd > 0 && after == context.run.size()) {
        context.run.resize(context.pictureEnd);
        AppendBadgeDot(context.run, pos);
    }
    Restyle(alt, Style::kHighlight);
    context.run.insert(context.run.end(), alt.begin(), alt.end());
    context.pictureEnd = context.run.size();
}

}  // namespace docpack::md
