// Laying out runs of styled characters: wrapping to a width, aligning,
// tables drawn with box characters, and the bytes a finished line becomes.
#pragma once

#include <functional>
#include <vector>

#include "markdown_text.h"

namespace docpack::md {

// Visible columns (hidden links and hard breaks take none).
int Columns(const Run& run);

// Drops blanks at the end.
void TrimRight(Run& run);

// Drops hard breaks and blanks at both ends.
void TrimBreaks(Run& run);

// Lines of at most width columns: breaks at blanks (the blanks at a break
// go) and at hard breaks; a word wider than the width is cut into pieces,
// and an address wider than the width stands alone on its rows. Text
// without a glyph gives one empty line.
std::vector<Run> Wrap(const Run& run, int width);

// A code line in rows of at most room columns: each row that does not end
// the line ends in → instead of its last column, and the rows after the
// first are indented by hang blanks; every character is kept.
std::vector<Run> WrapCode(const Run& line, int room, int hang);

// The longest word, in columns.
int WidestWord(const Run& run);

// run padded with blanks to width: 'l'eft, 'c'entre or 'r'ight.
Run Aligned(const Run& run, int width, char align);

// Every plain character of the run in style.
void Restyle(Run& run, Style style);

struct Table {
    std::vector<char> align;            // per column: 'l', 'c', 'r'
    std::vector<std::vector<Run>> rows;  // rows[0] is the header
    SourcePos pos;
};

// The table in lines of at most width columns, its cells wrapped; false
// when even the widest word of each column would not fit.
bool DrawTable(const Table& table, int width, std::vector<Run>& lines);

// The bytes of one line: glyphs, a style's on and off codes around each
// stretch (every line closes what it opens), hidden links as the link code
// and the line number lineOf gives, a separating code where a digit would
// run into a link's number, and a tab for each 8 blanks in a row.
std::vector<uint8_t> Encode(const Run& run, const std::function<size_t(int)>& lineOf);

}  // namespace docpack::md
