// Blocks from texts, the block of a file, and the reader's check of one.
#include "block_writer.h"

#include "host/block_file.h"

namespace docpack {

// Works on blocks of two forms, classic and large, whose sizes and offsets come from a layout
// looked up by form. A text's byte count and its body's line ends decide the form, blockfile
// builds the block, and reading one back takes the form from the block itself. The LocateBlock
// without a form calls the other and drops what it says of the form. ReadBlock and LocateBlock
// give a reason when they fail and leave their other outputs as they were.
BlockForm ChooseForm(const std::vector<uint8_t>& text, bool large) {
    return large || !FitsForm(text, BlockForm::Classic) ? BlockForm::Large : BlockForm::Classic;
}

bool FitsForm(const std::vector<uint8_t>& text, BlockForm form) {
    const BlockLayout& layout = LayoutOf(form);
    return text.size() <= layout.textAreaSize && BodyLineEnds(text) <= layout.maxLineEnds;
}

size_t BodyLineEnds(const std::vector<uint8_t>& text) {
    size_t p = 0;
    // The header's CR is skipped, as the limit is on the body alone: #T CR a CR b counts 2, one
    // for the CR after a and one for the open last line.
    if (!text.empty() && IsHeaderByte(text[0])) {
        while (p < text.size() && text[p] != kLineEnd) ++p;
        if (p < text.size()) ++p;
    }
    size_t ends = 0;
    for (size_t i = p; i < text.size(); ++i) ends += text[i] == kLineEnd ? 1 : 0;
    return ends + (EndsWithOpenLine(text.data() + p, text.size() - p) ? 1 : 0);
}

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& text, const Colours& colours, BlockForm form) {
    return blockfile::Build(form, text.data(), text.size(), colours.status, colours.normal, colours.highlight);
}

bool ReadBlock(const uint8_t* block, std::vector<uint8_t>& text, Colours& colours,
               std::string& error) {
    const BlockLayout& layout = LayoutOf(FormOfBlock(block));
    const size_t textEnd = ReadTextEnd(block);
    // The upper bound is that of the block's own form. TextEnd is the text's length plus one, so 1
    // is an empty text, and a zero would put the end of the copy below before its start.
    if (textEnd < 1 || textEnd > layout.maxTextEnd) {
        error = "TextEnd is " + std::to_string(textEnd) + ", outside 1.." + std::to_string(layout.maxTextEnd) +
                ": not a valid document block";
        return false;
    }
    text.assign(block + layout.textAreaOffset, block + layout.textAreaOffset + textEnd - 1);
    // The three colours are consecutive bytes: status, normal, highlight.
    colours.status = block[layout.colourOffset];
    colours.normal = block[layout.colourOffset + 1u];
    colours.highlight = block[layout.colourOffset + 2u];
    return true;
}

std::vector<size_t> FindMarkers(const std::vector<uint8_t>& data) { return blockfile::FindMarkers(data); }

bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, std::string& error) {
    BlockForm form = BlockForm::Classic;
    return LocateBlock(file, offset, form, error);
}

bool LocateBlock(const std::vector<uint8_t>& file, size_t& offset, BlockForm& form, std::string& error) {
    const blockfile::Location at = blockfile::Locate(file);
    switch (at.found) {
        case blockfile::Found::Block:
            offset = at.offset;
            form = at.form;
            return true;
        case blockfile::Found::NoMarker:
            error = "no document block in it (no marker: length byte 5 and ZZZZZ, or 7 and ZZZZZZZ)";
            return false;
        case blockfile::Found::SeveralMarkers:
            error = std::to_string(at.markers) +
                    " document block markers in it; a built reader holds exactly one";
            return false;
        case blockfile::Found::NoRoom:
            error = "its marker has no room for a whole block around it";
            return false;
    }
    return false;
}

BlockProblem ReaderCheck(const uint8_t* block) {
    // The index goes away with the call; only the verdict is returned.
    DocumentIndex index;
    return CheckAndIndexBlock(index, block);
}

std::string FormName(BlockForm form) { return form == BlockForm::Large ? "large" : "classic"; }

}  // namespace docpack
