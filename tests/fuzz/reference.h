// A document block read straight from its layout rules, without the reader's
// code: the verdict on a block, its lines, rows as the screen shows them and
// the bytes an export of a range holds, for the fuzz targets to compare with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

constexpr size_t kBlockBytes = 10011;
constexpr size_t kTextAreaBytes = 10000;
constexpr size_t kMaxLineEnds = 6998;

// The two block forms as their layouts give them. Which form a block has is
// the reader's one test (FormOfBlock in document/block.h); the rest is read
// here from the layout alone.
struct Form {
    size_t blockBytes;
    uint8_t markerLength;
    size_t textOffset;     // of text position 1
    size_t textAreaBytes;
    size_t maxLineEnds;
    size_t colourOffset;   // status, normal, highlight
};
constexpr Form kClassic = {kBlockBytes, 5, 8, kTextAreaBytes, kMaxLineEnds, 10008};
constexpr Form kLarge = {64016, 7, 16, 64000, 16000, 10};

// The form of the block at `block` (at least kClassic.blockBytes long).
const Form& FormOf(const uint8_t* block);

enum class Verdict { Sound, NoText, TooLong, OpenHeader, TooManyLines };

// What a reader must do with a block: the limits its index relies on.
Verdict Judge(const uint8_t* block);

struct RefDoc {
    std::vector<uint8_t> text;        // text[p] for positions 1 .. endPos (text[0] unused)
    uint16_t endPos = 0;
    uint8_t headerByte = 0;           // '#', 'f' or 'p'; 0 without a header line
    uint16_t bodyStart = 1;
    uint16_t lastLine = 0;
    std::vector<uint16_t> lineStart;  // [k]: start of body line k; [lastLine + 1]: where a further line starts
    std::vector<uint16_t> picks;      // link code positions of the menu picks
    uint8_t At(uint32_t p) const { return p >= 1 && p <= endPos ? text[p] : 13; }
};

// The document of a block Judge calls sound; a text without a final CR is
// read as if one followed it.
RefDoc ReadDoc(const uint8_t* block);

// A block of the form: text behind TextEnd and the marker, blanks after it,
// the colours in their place.
std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, uint8_t status, uint8_t normal, uint8_t highlight,
                               const Form& form = kClassic);

// Row 1 (the title, column 80 blank) and a document row for body line k
// (80 blanks past the last line), as characters.
std::string TitleRow(const RefDoc& doc);
std::string LineRow(const RefDoc& doc, uint32_t line);

// The file bytes of an export of positions from .. to; attribute codes kept
// when styleCodes.
std::string Export(const RefDoc& doc, uint32_t from, uint32_t to, bool styleCodes);
// The printer bytes of a whole job over from .. to: the page-length command,
// page headers, form feeds and the blank lines that fill the last page, with
// attribute codes as Epson sequences when printerCodes.
std::string PrinterJob(const RefDoc& doc, uint32_t from, uint32_t to, uint8_t pageLength, bool printerCodes);
// The export ranges: the whole body, and the lines of a screen whose bottom line is bottom.
void WholeRange(const RefDoc& doc, uint32_t& from, uint32_t& to);
void ScreenRange(const RefDoc& doc, uint32_t bottom, uint32_t& from, uint32_t& to);

}  // namespace fuzz
