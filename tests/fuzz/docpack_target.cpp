// Fuzz target: any bytes as a docpack source, marked up or --raw, with or
// without colour options. Either every error names a line and column inside
// the source in one clear line, or the block built passes the reader's block
// check, agrees with the reader's index, and its extracted source builds the
// same block again. The same for Markdown sources with any layout options.
// Or any bytes as the text of a block: what extract writes builds that block
// again, byte for byte.
#include <string>
#include <vector>

#include "block_writer.h"
#include "extract.h"
#include "fuzz_check.h"
#include "markdown.h"
#include "markup.h"
#include "text_index.h"
#include "text/index.h"

namespace {

// Lines of the source as the source reader counts them (LF, CR LF or CR end one).
int SourceLines(const std::string& source) {
    int lines = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\n' || (source[i] == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

// One printable line: no control character, C1 control or Unicode line break.
bool IsOneCleanLine(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        if (b < 0x20 || b == 0x7F) return false;
        if (b == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) < 0xA0) return false;
        if (b == 0xE2 && text.compare(i, 2, "\xE2\x80") == 0 && i + 2 < text.size() &&
            (static_cast<uint8_t>(text[i + 2]) == 0xA8 || static_cast<uint8_t>(text[i + 2]) == 0xA9))
            return false;
    }
    return !text.empty();
}

void CheckDiagnostics(const std::string& source, const docpack::PackResult& result) {
    const int lines = SourceLines(source);
    for (const docpack::Diagnostic& d : result.diagnostics) {
        FUZZ_CHECK(d.pos.line >= 1 && d.pos.line <= lines, "line %d of a %d-line source: %s", d.pos.line, lines,
                   d.message.c_str());
        FUZZ_CHECK(d.pos.column >= 1, "column %d: %s", d.pos.column, d.message.c_str());
        FUZZ_CHECK(IsOneCleanLine(d.message), "not one clean line: %s", d.message.c_str());
    }
}

// The block of an error-free source, as the reader takes it.
void CheckBlock(const docpack::PackResult& result) {
    const std::vector<uint8_t> block = docpack::MakeBlock(result.text, result.colours);
    FUZZ_CHECK(result.text.size() <= docpack::kTextAreaSize, "a %zu-byte text was accepted", result.text.size());
    static DocumentIndex reader;
    const BlockProblem problem = CheckAndIndexBlock(reader, block.data());
    FUZZ_CHECK(problem == BlockProblem::None, "the reader refuses the block built: problem %d",
               static_cast<int>(problem));
    FUZZ_CHECK(docpack::BlockConcerns(block.data()).empty(), "extract has concerns about a block build made");
    const docpack::TextIndex index = docpack::IndexText(result.text);
    FUZZ_CHECK(reader.LastLine == index.lastLine, "the reader sees %u lines, docpack %zu", reader.LastLine,
               index.lastLine);
    FUZZ_CHECK(reader.MenuPickCount == index.menuPicks.size(), "the reader sees %u menu picks, docpack %zu",
               reader.MenuPickCount, index.menuPicks.size());
}

// source -> block -> extracted source -> the same text and colours.
void CheckRoundTrip(const docpack::PackResult& result, bool raw, const docpack::PackOptions& options) {
    const std::string marked = docpack::WriteSource(result.text, result.colours);
    const docpack::PackResult again = docpack::PackSource(marked, {});
    FUZZ_CHECK(!again.HasErrors(), "the extracted source does not build: %s",
               docpack::FormatDiagnostic("extracted", again.diagnostics.front()).c_str());
    FUZZ_CHECK(again.text == result.text, "the extracted source builds another text");
    FUZZ_CHECK(again.colours == result.colours, "the extracted source builds other colours");
    if (!raw) return;
    std::string rawSource, error;
    if (!docpack::WriteRawSource(result.text, rawSource, error)) return;  // a byte --raw cannot carry
    docpack::PackOptions rawOptions = options;
    const docpack::PackResult rawAgain = docpack::PackSource(rawSource, rawOptions);
    FUZZ_CHECK(!rawAgain.HasErrors(), "the --raw extract does not build: %s",
               docpack::FormatDiagnostic("extracted", rawAgain.diagnostics.front()).c_str());
    FUZZ_CHECK(rawAgain.text == result.text, "the --raw extract builds another text");
}

// A block someone else made: extract, then build.
void CheckExtract(const std::vector<uint8_t>& text, const docpack::Colours& colours) {
    const std::vector<uint8_t> block = docpack::MakeBlock(text, colours);
    if (!docpack::BlockConcerns(block.data()).empty()) return;  // extract warns, build would refuse
    if (!docpack::FindMarkers(text).empty()) return;            // a marker in the text: build refuses it
    const docpack::PackResult again = docpack::PackSource(docpack::WriteSource(text, colours), {});
    FUZZ_CHECK(!again.HasErrors(), "the extract of a block does not build: %s",
               docpack::FormatDiagnostic("extracted", again.diagnostics.front()).c_str());
    FUZZ_CHECK(again.text == text, "the extract of a block builds another text");
    FUZZ_CHECK(again.colours == colours, "the extract of a block builds other colours");
}

}  // namespace

// A Markdown source: byte 0 bits 4-5 the header kind, bits 6-7 the menu
// (default, on, off), byte 1 the wrap width.
docpack::PackResult PackMarkdown(const uint8_t* data, const std::string& source, const docpack::PackOptions& colours) {
    docpack::MarkdownOptions options;
    options.header = "#fp#"[data[0] >> 4 & 3];
    if ((data[0] >> 6 & 3) == 1) options.menu = true;
    if ((data[0] >> 6 & 3) == 2) options.menu = false;
    options.width = docpack::kMinMarkdownWidth + data[1] % (80 - docpack::kMinMarkdownWidth + 1);
    options.colours = colours;
    options.always = true;
    return docpack::PackMarkdown(source, options);
}

// Byte 0: bit 0 --raw, bit 1 colour options from bytes 1-3, bit 2 the rest
// is a block's text rather than a source, bit 3 a Markdown source.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    if (data[0] & 4) {
        const size_t length = size - 4 < docpack::kTextAreaSize ? size - 4 : docpack::kTextAreaSize;
        docpack::Colours colours;
        colours.status = data[1];
        colours.normal = data[2];
        colours.highlight = data[3];
        CheckExtract(std::vector<uint8_t>(data + 4, data + 4 + length), colours);
        return 0;
    }
    docpack::PackOptions options;
    options.raw = data[0] & 1;
    if (data[0] & 2) {
        options.status = data[1];
        options.normal = data[2];
        options.highlight = data[3];
    }
    const std::string source(reinterpret_cast<const char*>(data + 4), size - 4);
    const bool markdown = data[0] & 8;
    const docpack::PackResult result =
        markdown ? PackMarkdown(data, source, options) : docpack::PackSource(source, options);
    CheckDiagnostics(source, result);
    if (result.HasErrors()) {
        FUZZ_CHECK(result.text.empty(), "a source with errors still gave a text");
        return 0;
    }
    CheckBlock(result);
    CheckRoundTrip(result, options.raw && !markdown, options);
    return 0;
}
