// Wrapping, alignment, tables and the bytes of a finished Markdown line.
#include "markdown_layout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "block_writer.h"

namespace docpack::md {

namespace {

// Whether the atom takes a column. Link atoms and hard breaks take none, and all the width counts
// here rest on this.
bool Shows(const Atom& a) { return a.target < 0 && !a.lineBreak; }

// A run cut at blanks and hard breaks: words, and what stands between them.
struct Piece {
    Run atoms;
    bool isGap = false;    // blanks between words
    bool isBreak = false;  // a hard line break
};

// Cuts where the kind of atom changes: "ab c" gives a word, a gap and a word. Each hard break is a
// piece of its own without atoms, so two in a row stay two.
std::vector<Piece> Pieces(const Run& run) {
    std::vector<Piece> pieces;
    for (const Atom& a : run) {
        if (a.lineBreak) {
            pieces.push_back({{}, false, true});
            continue;
        }
        // A link atom always goes with a word, even next to blanks, since Wrap throws gaps away at
        // line ends and the link would be lost with them.
        const bool gap = a.space && a.target < 0;
        if (pieces.empty() || pieces.back().isBreak || pieces.back().isGap != gap) {
            pieces.push_back({{}, gap, false});
        }
        pieces.back().atoms.push_back(a);
    }
    return pieces;
}

// A negative count gives no blanks, so callers need not check their subtraction.
Run Blanks(int count, SourcePos pos) {
    Atom blank;
    blank.pos = pos;
    return Run(static_cast<size_t>(std::max(0, count)), blank);
}

// The highlight is written with the italic codes. Plain ends up there as well, so callers must
// test for it first.
uint8_t OnCode(Style s) {
    return s == Style::kBold ? kBoldOn : s == Style::kUnderline ? kUnderlineOn : kItalicOn;
}
uint8_t OffCode(Style s) {
    return s == Style::kBold ? kBoldOff : s == Style::kUnderline ? kUnderlineOff : kItalicOff;
}

// Where rows of a long address start: after a '/' or another separator
// when one stands in the last third of the row, else at the full width.
std::vector<size_t> AddressCuts(const Run& atoms, int width) {
    // The result holds the index of the first atom of each row after the first. With width 9,
    // "abcdef/ghijk" is full at i; the separator ended 2 atoms back, within 9 / 3, so the cut
    // falls before g.
    std::vector<size_t> cuts;
    int used = 0;
    size_t lastSeparator = 0;  // the atom after the row's last separator
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!Shows(atoms[i])) continue;
        if (used == width) {
            const size_t rowStart = cuts.empty() ? 0 : cuts.back();
            // A separator counts only if it stands in this row; one from before would give an
            // empty row or cut at the same place again.
            const size_t at = lastSeparator > rowStart && i - lastSeparator <= static_cast<size_t>(width / 3)
                                  ? lastSeparator : i;
            cuts.push_back(at);
            used = 0;
            // Atoms after the separator move to the new row, so they are counted into it.
            for (size_t k = at; k < i; ++k) used += Shows(atoms[k]) ? 1 : 0;
        }
        ++used;
        // strchr also finds the terminating zero of its list, hence the second test for a zero
        // byte.
        if (std::strchr("/?&#-._=+", atoms[i].byte) && atoms[i].byte) lastSeparator = i + 1;
    }
    return cuts;
}

}  // namespace

int Columns(const Run& run) {
    return static_cast<int>(std::count_if(run.begin(), run.end(), Shows));
}

void TrimBreaks(Run& run) {
    // A link atom is not idle, so trimming stops there and the link is kept.
    const auto idle = [](const Atom& a) { return a.lineBreak || (Shows(a) && a.byte == ' '); };
    size_t first = 0;
    while (first < run.size() && idle(run[first])) ++first;
    run.erase(run.begin(), run.begin() + static_cast<long>(first));
    while (!run.empty() && idle(run.back())) run.pop_back();
}

void TrimRight(Run& run) {
    // Stops at a link or a hard break as well as at a character; blanks go whatever their style.
    size_t end = run.size();
    while (end > 0 && Shows(run[end - 1]) && run[end - 1].byte == ' ') --end;
    run.resize(end);
}

std::vector<Run> Wrap(const Run& run, int width) {
    // Fills each line with as many words as fit. At least one line comes back, if only an empty
    // one, and a width below 1 counts as 1 so that cutting a long word makes progress.
    width = std::max(1, width);
    std::vector<Run> lines(1);
    int used = 0;
    bool alone = false;  // the last word was an address that took rows of its own
    Run gap;
    const auto newLine = [&] {
        TrimRight(lines.back());
        lines.emplace_back();
        used = 0;
        // The waiting gap is dropped with the old line, so no line starts with the blanks that
        // stood at the break.
        gap.clear();
        alone = false;
    };
    for (const Piece& piece : Pieces(run)) {
        if (piece.isBreak) {
            newLine();
            continue;
        }
        if (piece.isGap) {
            // Blanks wait here until the next word is known to fit; at the start of a line they
            // are dropped.
            if (used > 0) gap = piece.atoms;
            continue;
        }
        const int columns = Columns(piece.atoms);
        const bool longAddress = columns > width && std::any_of(piece.atoms.begin(), piece.atoms.end(),
                                                                 [](const Atom& a) { return a.address; });
        // With width 10, 4 columns used and a gap of 1, a word of 5 still fits and one of 6 moves
        // down. A long address starts on a line of its own, and the word after it does too.
        if (used > 0 && (alone || longAddress || used + Columns(gap) + columns > width)) newLine();
        if (used > 0) {
            lines.back().insert(lines.back().end(), gap.begin(), gap.end());
            used += Columns(gap);
        }
        gap.clear();
        const std::vector<size_t> cuts = longAddress ? AddressCuts(piece.atoms, width) : std::vector<size_t>{};
        size_t nextCut = 0;
        for (size_t i = 0; i < piece.atoms.size(); ++i) {
            const Atom& a = piece.atoms[i];
            // An address is cut at the places chosen beforehand, another long word whenever the
            // line is full. Link atoms take no column and so stay on the full line.
            const bool cut = longAddress ? nextCut < cuts.size() && cuts[nextCut] == i : Shows(a) && used == width;
            if (cut) {  // a word wider than the line
                newLine();
                ++nextCut;
            }
            lines.back().push_back(a);
            if (Shows(a)) ++used;
        }
        // Set after the loop, because newLine clears it at every cut.
        alone = longAddress;
    }
    TrimRight(lines.back());
    return lines;
}

std::vector<Run> WrapCode(const Run& line, int room, int hang) {
    std::vector<Run> rows(1);
    int used = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const Atom& a = line[i];
        // The last column is kept for the arrow unless the rest fits in it. With room 10, a line
        // of 10 columns stays whole, while one of 12 shows 9 and the arrow, then 3 after the hang.
        // The hang must be less than room - 1, or later rows would no longer be cut.
        if (Shows(a) && used == room - 1 && Columns(Run(line.begin() + static_cast<long>(i), line.end())) > 1) {
            Atom arrow = a;
            arrow.byte = 0x1A;  // →
            arrow.style = Style::kPlain;
            arrow.space = false;
            rows.back().push_back(arrow);
            rows.emplace_back(static_cast<size_t>(hang), Atom{});
            for (Atom& blank : rows.back()) blank.pos = a.pos;
            used = hang;
        }
        rows.back().push_back(a);
        if (Shows(a)) ++used;
    }
    return rows;
}

int WidestWord(const Run& run) {
    int widest = 0;
    for (const Piece& piece : Pieces(run)) {
        // Gaps and breaks are left out, so this is the narrowest width that cuts no word; an empty
        // run gives 0.
        if (!piece.isGap && !piece.isBreak) widest = std::max(widest, Columns(piece.atoms));
    }
    return widest;
}

Run Aligned(const Run& run, int width, char align) {
    const int spare = std::max(0, width - Columns(run));
    const SourcePos pos = run.empty() ? SourcePos{} : run.front().pos;
    // When centred, an odd blank goes to the right: 7 columns in a width of 10 get 1 before and 2
    // after. Any letter but 'r' and 'c' aligns left, and a run wider than the width is returned as
    // it is.
    const int before = align == 'r' ? spare : align == 'c' ? spare / 2 : 0;
    Run out = Blanks(before, pos);
    out.insert(out.end(), run.begin(), run.end());
    const Run after = Blanks(spare - before, pos);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void Restyle(Run& run, Style style) {
    for (Atom& a : run) {
        // Only plain atoms change, so code in a header cell keeps its highlight instead of turning
        // bold.
        if (a.style == Style::kPlain) a.style = style;
    }
}

namespace {

// A rule across the columns: left, fill, joint, right as code page 437 bytes.
Run TableRule(const std::vector<int>& widths, const char* box, SourcePos pos) {
    std::string bytes(1, box[0]);
    for (size_t c = 0; c < widths.size(); ++c) {
        // The 2 are the blanks on either side of a cell's text, which DrawTable writes; widths of
        // 3 and 5 make a rule of 1 + 5 + 1 + 7 + 1 = 15 columns.
        bytes += std::string(static_cast<size_t>(widths[c]) + 2, box[1]);
        bytes += c + 1 < widths.size() ? box[2] : box[3];
    }
    Run rule;
    CharMapper::AppendBytes(bytes, pos, Style::kPlain, rule);
    return rule;
}

// Column widths within the room; false when the widest words do not fit.
bool ColumnWidths(const Table& table, int room, std::vector<int>& widths) {
    const size_t columns = table.align.size();
    // natural is the width at which a cell wraps only at its hard breaks, least the one that cuts
    // no word. Both start at 1, so an empty column still has a width.
    std::vector<int> natural(columns, 1), least(columns, 1);
    for (const std::vector<Run>& row : table.rows) {
        for (size_t c = 0; c < columns && c < row.size(); ++c) {
            // The huge width leaves only hard breaks to split the cell.
            for (const Run& line : Wrap(row[c], 1 << 20)) natural[c] = std::max(natural[c], Columns(line));
            least[c] = std::max(least[c], WidestWord(row[c]));
        }
    }
    const auto sum = [](const std::vector<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        return s;
    };
    if (sum(natural) <= room) {
        widths = natural;
        return true;
    }
    // Long words (addresses, options) are cut rather than the table lost,
    // but no column is cut narrower than this.
    constexpr int kLeastCut = 8;
    // The widest column gives up one at a time, so long words shrink first: 30 and 5 in a room of
    // 25 become 20 and 5. Afterwards least fits the room, which the steps below rely on.
    while (sum(least) > room) {
        const auto widest = std::max_element(least.begin(), least.end());
        if (*widest <= kLeastCut) return false;
        --*widest;
    }
    // Columns whose text fits a fair share of the room keep it on one line;
    // the others share what is left.
    widths.assign(columns, 0);
    // A width of 0 means undecided. With room 40 and natural widths 5, 10 and 60, the first two
    // fit their share and are settled, and 25 is left for the third. Each settled column can raise
    // the share of the others, so the passes repeat until one settles nothing.
    int left = room;
    for (bool settled = false; !settled;) {
        settled = true;
        size_t open = 0;
        for (size_t c = 0; c < columns; ++c) open += widths[c] == 0 ? 1 : 0;
        for (size_t c = 0; c < columns && open > 0; ++c) {
            if (widths[c] == 0 && natural[c] <= left / static_cast<int>(open)) {
                widths[c] = natural[c];
                left -= natural[c];
                settled = false;
            }
        }
    }
    int needed = 0, wanted = 0;
    for (size_t c = 0; c < columns; ++c) {
        needed += widths[c] == 0 ? least[c] : 0;
        wanted += widths[c] == 0 ? natural[c] : 0;
    }
    if (needed > left) {
        widths = least;  // the short columns give up their room
    } else {
        for (size_t c = 0; c < columns; ++c) {
            // Shares go by natural width: 30 left for columns of 40 and 20 gives 20 and 10.
            if (widths[c] == 0) widths[c] = std::max(least[c], left * natural[c] / std::max(1, wanted));
        }
        // Shares rounded up to a column's widest word may overshoot the room.
        while (sum(widths) > room) {
            size_t widest = 0;
            for (size_t c = 0; c < columns; ++c) {
                // Takes from the column furthest above its least width. One above it exists as
                // long as the sum exceeds the room, because the least widths fit, so no column
                // falls below its own.
                if (widths[c] - least[c] > widths[widest] - least[widest]) widest = c;
            }
            --widths[widest];
        }
    }
    left = room - sum(widths);
    // Each spare column goes where the cell text lacks the most room.
    for (; left > 0; --left) {
        size_t best = columns;
        for (size_t c = 0; c < columns; ++c) {
            if (widths[c] < natural[c] && (best == columns || natural[c] - widths[c] > natural[best] - widths[best])) {
                best = c;
            }
        }
        // Every column already has its natural width, so the table stays narrower than the room.
        if (best == columns) break;
        ++widths[best];
    }
    return true;
}

}  // namespace

bool DrawTable(const Table& table, int width, std::vector<Run>& lines) {
    const size_t columns = table.align.size();
    if (columns == 0) return true;
    std::vector<int> widths;
    // The frame takes one side at the left, then two blanks and a side for each column: with width
    // 78 and two columns, 71 are left for text. On failure nothing has been added to lines.
    if (!ColumnWidths(table, width - 1 - 3 * static_cast<int>(columns), widths)) return false;
    // Rows after the header get rules between them only when one of them wraps.
    std::vector<std::vector<std::vector<Run>>> cells;
    bool tall = false;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        std::vector<std::vector<Run>> row;
        size_t height = 1;
        for (size_t c = 0; c < columns; ++c) {
            // A short row is filled up with empty cells; cells beyond the table's columns are not
            // drawn.
            Run cell = c < table.rows[r].size() ? table.rows[r][c] : Run{};
            // The first row is the header and takes bold before wrapping.
            if (r == 0) Restyle(cell, Style::kBold);
            row.push_back(Wrap(cell, widths[c]));
            height = std::max(height, row.back().size());
        }
        if (r > 0 && height > 1) tall = true;
        cells.push_back(row);
    }
    const char kTop[] = "\xDA\xC4\xC2\xBF", kHead[] = "\xC6\xCD\xD8\xB5", kBetween[] = "\xC3\xC4\xC5\xB4",
               kBottom[] = "\xC0\xC4\xC1\xD9";
    lines.push_back(TableRule(widths, kTop, table.pos));
    for (size_t r = 0; r < cells.size(); ++r) {
        if (r == 1) lines.push_back(TableRule(widths, kHead, table.pos));
        if (r > 1 && tall) lines.push_back(TableRule(widths, kBetween, table.pos));
        size_t height = 1;
        for (const auto& cell : cells[r]) height = std::max(height, cell.size());
        for (size_t k = 0; k < height; ++k) {
            Run line;
            CharMapper::AppendBytes("\xB3", table.pos, Style::kPlain, line);
            for (size_t c = 0; c < columns; ++c) {
                // Cells that wrap into fewer lines than the tallest in the row are blank below
                // their text, so the sides stay in line.
                const Run text = k < cells[r][c].size() ? cells[r][c][k] : Run{};
                CharMapper::AppendBytes(" ", table.pos, Style::kPlain, line);
                const Run cell = Aligned(text, widths[c], table.align[c]);
                line.insert(line.end(), cell.begin(), cell.end());
                CharMapper::AppendBytes(" \xB3", table.pos, Style::kPlain, line);
            }
            lines.push_back(line);
        }
    }
    lines.push_back(TableRule(widths, kBottom, table.pos));
    return true;
}

std::vector<uint8_t> Encode(const Run& given, const std::function<size_t(int)>& lineOf) {
    // Works on a copy without blanks at the end. Style codes are written only where the style
    // changes, with open holding the one in force.
    Run run = given;
    TrimRight(run);
    std::vector<uint8_t> out;
    Style open = Style::kPlain;
    bool afterLink = false;
    for (size_t i = 0; i < run.size(); ++i) {
        const Atom& a = run[i];
        if (a.lineBreak) continue;
        if (a.target >= 0) {
            // A link before its text: the text's style opens first, so the
            // text is the link's up to where its style ends.
            size_t next = i + 1;
            while (next < run.size() && run[next].lineBreak) ++next;
            if (a.leads && next < run.size() && run[next].target < 0 && run[next].style != open) {
                if (open != Style::kPlain) out.push_back(OffCode(open));
                if (run[next].style != Style::kPlain) out.push_back(OnCode(run[next].style));
                open = run[next].style;
            }
            out.push_back(kLinkCode);
            // The line number follows the link code as plain decimal digits, with nothing to mark
            // its end.
            for (char c : std::to_string(lineOf(a.target))) out.push_back(static_cast<uint8_t>(c));
            afterLink = true;
            continue;
        }
        if (a.style != open) {
            if (open != Style::kPlain) out.push_back(OffCode(open));
            if (a.style != Style::kPlain) out.push_back(OnCode(a.style));
            open = a.style;
        } else if (afterLink && IsDigit(a.byte)) {
            out.push_back(open == Style::kPlain ? static_cast<uint8_t>(kItalicOff) : OnCode(open));
        }
        afterLink = false;
        // The reader shows a tab as 8 blanks wherever it stands: 1 byte for 8.
        size_t blanks = 0;
        // Counts blanks of one style only, up to the next link or break, so no code or link is
        // skipped: 19 blanks become 2 tabs and 3 blanks.
        while (i + blanks < run.size() && run[i + blanks].byte == ' ' && run[i + blanks].style == a.style &&
               run[i + blanks].target < 0 && !run[i + blanks].lineBreak) {
            ++blanks;
        }
        if (blanks >= 8) {
            out.insert(out.end(), blanks / 8, kTab);
            out.insert(out.end(), blanks % 8, ' ');
            // One less than the count, as the loop's own step passes the last blank.
            i += blanks - 1;
            continue;
        }
        out.push_back(a.byte);
    }
    // A style still open is closed, so each line's codes are complete in themselves.
    if (open != Style::kPlain) out.push_back(OffCode(open));
    return out;
}

}  // namespace docpack::md
