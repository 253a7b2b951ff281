// Alerts: told by the marker that opens their first paragraph, drawn as a
// box of single lines.
#include "markdown_notes.h"

#include <cmark-gfm.h>

#include <cstring>

namespace docpack::md {

namespace {

// Matches the opening line of a quote's first paragraph against the known markers, takes that line
// out of the cmark tree, and draws box edges as code page 437 bytes. Recognising and removing
// share one helper, so the nodes freed are the ones whose text was matched. The label has to be
// asked for first, because removal destroys the marker it is read from.
struct AlertKind {
    const char* marker;
    const char* label;
};

constexpr AlertKind kAlerts[] = {
    {"[!NOTE]", "Note"},       {"[!TIP]", "Tip"},         {"[!IMPORTANT]", "Important"},
    {"[!WARNING]", "Warning"}, {"[!CAUTION]", "Caution"},
};

// The first paragraph's text up to its first line end, and the nodes it takes.
std::string FirstLine(cmark_node* quote, std::vector<cmark_node*>& nodes) {
    cmark_node* paragraph = cmark_node_first_child(quote);
    if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return "";
    std::string line;
    for (cmark_node* n = cmark_node_first_child(paragraph); n; n = cmark_node_next(n)) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) {
            nodes.push_back(n);
            break;
        }
        if (type != CMARK_NODE_TEXT) return "";
        // The parser splits text at brackets, so "[!NOTE]" can arrive as several text nodes and is
        // joined here before it is compared.
        line += cmark_node_get_literal(n) ? cmark_node_get_literal(n) : "";
        nodes.push_back(n);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Only a is raised to capitals, so b must already be in capitals: "[!note]" matches "[!NOTE]".
bool SameLetters(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

const char* AlertLabel(cmark_node* quote) {
    std::vector<cmark_node*> nodes;
    const std::string line = FirstLine(quote, nodes);
    for (const AlertKind& kind : kAlerts) {
        if (SameLetters(line, kind.marker)) return kind.label;
    }
    return nullptr;
}

void DropAlertMarker(cmark_node* quote) {
    std::vector<cmark_node*> nodes;
    FirstLine(quote, nodes);
    cmark_node* paragraph = cmark_node_first_child(quote);
    // The line break was collected too, so the text left in the paragraph does not start with an
    // empty line.
    for (cmark_node* n : nodes) cmark_node_free(n);
    if (paragraph && !cmark_node_first_child(paragraph)) cmark_node_free(paragraph);
}

std::string BoxTop(const char* label, int width) {
    std::string top = "\xDA\xC4 " + std::string(label) + " ";
    // One byte is one column here: "Note" uses 8, so width 20 gets 11 rule bytes and the corner.
    const int used = static_cast<int>(top.size());
    return top + std::string(static_cast<size_t>(std::max(0, width - used - 1)), '\xC4') + "\xBF";
}

std::string BoxBottom(int width) {
    return "\xC0" + std::string(static_cast<size_t>(std::max(0, width - 2)), '\xC4') + "\xD9";
}

void CloseBoxSides(std::vector<Line>& lines, size_t from, int right) {
    for (size_t i = from; i < lines.size(); ++i) {
        Run& atoms = lines[i].atoms;
        while (Columns(atoms) < right - 1) CharMapper::AppendBytes(" ", lines[i].pos, Style::kPlain, atoms);
        CharMapper::AppendBytes("\xB3", lines[i].pos, Style::kPlain, atoms);
    }
}

}  // namespace docpack::md
