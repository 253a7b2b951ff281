// The Markdown options of docpack's command line, their help, and the
// title row a title given on it becomes.
#include <vector>

#include "markdown.h"
#include "markdown_text.h"

namespace docpack {

// Holds the help text and turns command-line arguments into settings for the Markdown reader. An
// argument is offered to the option parser, which stores what it accepts in the options or gives a
// reason for refusing it. A title is stored there as typed; a separate step maps it to code page
// 437 bytes, trims it and cuts it to the title row. File names are tested by their ending alone.
const char kMarkdownHelp[] = R"(
Markdown sources (GitHub's flavour: tables, strikethrough, autolinks, task
lists, footnotes, alerts, and the HTML READMEs use)
  A SOURCE whose name ends in .md or .markdown, or any SOURCE with --markdown,
  is laid out for the reader: a box around each level-1 heading, ruled
  level-2 headings, paragraphs and list items wrapped to the width, quotes
  with a rule on the left, alerts (> [!NOTE]) in a box with their label,
  tables drawn with box characters (long words cut rather than the table
  lost), task boxes as ░ and ■ (done). Bold is the bold code, emphasis the
  underline code, `code` and ~~strikethrough~~ the italic code: all are the
  highlight on screen. A code line wider than the screen wraps: → ends the
  row at the cut, the rest follows on the next row, indented two columns.
  With two or more sections the first page holds a menu of them: keys 1-9
  and Alt-1..Alt-9 open them (more than nine take further menu pages), and
  each section ends with the way back. The sections are the level-2
  headings; the level-1 ones when two or more besides the title come before
  any level-2 heading; the level-3 ones when no two level-2 headings stand
  beside the title. A link to a heading
  ([Install](#install), GitHub's anchor names, HTML id and name too) shows
  its key after its text, "Install [3]": the digit follows it while it is on
  the screen, and no digit leads to two places within 23 lines. Where more
  than nine places are linked that close, the menu's entries, then contents
  entries and navigation links, then the rest in reading order get keys;
  the links left over show their text highlighted with no key, and a click
  on it follows them. Footnotes stand at the end of the section that first
  refers to them: "[1]" is their key ("[*]" when they have none).
  Links to the web show their address once, as <address>, never broken
  inside; links to files of the project show their text alone. Pictures
  show their alt text, highlighted; a paragraph of linked pictures (badges)
  becomes one line of their alt texts, separated by " · ".
  HTML is read as a browser reads it: h1-h6, p, br, a, img, picture,
  details and summary, b, strong, i, em, code, kbd, lists, tables and pre
  are laid out as Markdown's; other elements keep their text, with one
  warning for each element name.
  The title row: --title, else the first level-1 heading (Markdown or HTML)
  unless text stands before it and more follow, else the first HTML h2,
  else the alt text of a picture that opens the document (a logo, not a
  linked badge), else the first heading of any level, else the file name.
  Characters: code page 437 as it is; typography mapped; emoji and GitHub
  shortcodes (:tada:) as their names in brackets, [party popper]; other
  scripts transliterated to Latin letters, one warning per script with the
  count; anything else ? with a warning. Warnings of one kind are told once
  in any 10 source lines; a count of all follows.
  --print none|file|printer   who may print (default none)
  --title TEXT                the title row, its characters mapped as a
                              heading's are (cut at 80 columns)
  --width N                   wrap width, 30 to 80 (default 78)
  --menu, --no-menu           the menu page (default: with two sections)
  --no-badges                 leave rows of badges out
)";

// Capitals in the path are folded, so README.MD counts; the tails passed in must be lower case.
bool IsMarkdownName(const std::string& path) {
    const auto endsWith = [&](const std::string& tail) {
        // A path that is nothing but the ending, such as ".md", has no name before it and does not
        // count.
        if (path.size() <= tail.size()) return false;
        for (size_t i = 0; i < tail.size(); ++i) {
            const char c = path[path.size() - tail.size() + i];
            if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != tail[i]) return false;
        }
        return true;
    };
    return endsWith(".md") || endsWith(".markdown");
}

std::string MarkdownTitleBytes(const std::string& title, std::vector<Diagnostic>& told) {
    constexpr size_t kTitleColumns = 80;
    // The title is mapped as a small source of its own, so positions in its warnings count from
    // the start of the title, not of a document.
    md::SourceText text(title);
    md::Run run;
    size_t from = 0;
    md::CharMapper chars(text, told);
    chars.Append(title, from, md::Style::kPlain, run);
    // Append only tallies transliterated letters by script; without this call their warnings would
    // never reach told.
    chars.TellScripts();
    std::string bytes;
    for (const md::Atom& a : run) {
        // Hidden links and hard breaks have no glyph, so their atoms must not put a byte into the
        // title row.
        if (a.target < 0 && !a.lineBreak) bytes += static_cast<char>(a.byte);
    }
    // A title of blanks alone finds no first character and becomes empty. For "  Hi " first is 2
    // and the last character is at 3, so two bytes are kept.
    const size_t first = bytes.find_first_not_of(' ');
    bytes = first == std::string::npos ? "" : bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
    // Measured after trimming and in mapped bytes, so outer blanks do not count, while a character
    // mapped to several bytes counts for each: an ellipsis takes three columns.
    if (bytes.size() > kTitleColumns) {
        DiagnosticSink(told).Warn("wide title", {1, 1},
                                  "the title is wider than 80 columns: the title row shows the first 80");
        bytes.resize(kTitleColumns);
    }
    return bytes;
}

// Returns 1 when the argument was taken, -1 when it was refused with the reason in why, and 0 when
// it is none of these options, leaving options untouched in the last two cases.
int TakeMarkdownOption(const std::string& arg, bool valueAttached,
                       const std::function<bool(std::string&)>& takeValue, MarkdownOptions& options,
                       std::string& why) {
    // A flag with a value attached is not taken here and ends in the 0 at the bottom, since flags
    // have no use for one.
    if (!valueAttached && (arg == "--markdown" || arg == "--menu" || arg == "--no-menu" || arg == "--no-badges")) {
        if (arg == "--markdown") options.always = true;
        // Both spellings set the same field, so the later one on the command line wins.
        if (arg == "--menu" || arg == "--no-menu") options.menu = arg == "--menu";
        if (arg == "--no-badges") options.badges = false;
        return 1;
    }
    std::string value;
    if (arg == "--print") {
        static const std::pair<const char*, char> kKinds[] = {{"none", '#'}, {"file", 'f'}, {"printer", 'p'}};
        // The result needs no check of its own: a value left empty matches none of the names and
        // gets the refusal below.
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
        if (!takeValue(value)) {
            why = "--title needs the title's text";
            return -1;
        }
        // Kept unmapped; MarkdownTitleBytes does the mapping and the cut.
        options.title = value;
        return 1;
    }
    if (arg == "--width") {
        takeValue(value);
        int width = 0;
        // 1000 marks a bad number and sticks, because once width reaches it no further digit is
        // read: "72" goes 7, 72, while "7x2" goes 7, 1000, 1000. The limit also keeps a long row
        // of digits from overflowing the int.
        for (char c : value) width = c >= '0' && c <= '9' && width < 1000 ? width * 10 + (c - '0') : 1000;
        if (value.empty() || width < kMinMarkdownWidth || width > 80) {
            why = "--width takes the columns to wrap at, from " + std::to_string(kMinMarkdownWidth) + " to 80";
            return -1;
        }
        // Stored only after the range check, so a refused value leaves the earlier width in place.
        options.width = width;
        return 1;
    }
    return 0;
}

}  // namespace docpack
