// Fuzz target: any bytes as a docpack source, marked up or --raw, or
// Markdown with any of its options, for a classic reader or a block of
// either form. Either every error names a line and column inside the source
// in one clear line, and the report shows them capped, or the block built
// passes the reader's block check, agrees with the reader's index, and its
// extracted source builds the same block again. Or any bytes as the text of
// a block of either form, or as a file to extract from: what extract writes
// builds that block again, byte for byte.
#include <sstream>
#include <string>
#include <vector>

#include "block_writer.h"
#include "extract.h"
#include "fuzz_check.h"
#include "markdown.h"
#include "markup.h"
#include "source_kind.h"
#include "text_index.h"
#include "text/index.h"
#include "web_page.h"

namespace {

// Input layout: a head of kHeadBytes, then the source, a block's text or a file.
// Byte 0: bit 0 --raw, bit 1 colour options from bytes 1-3, bit 2 the rest is
// a block's text (bit 3 clear) or a file to extract from (bit 3 set); without
// bit 2, bit 3 a Markdown source: bits 4-5 the header kind, bits 6-7 the menu
// (default, on, off), byte 1 the wrap width.
// Byte 4: bit 0 the text may fill a large block, as build takes it (clear: as
// patch into a classic reader does); bit 1 --large, and a block's text in a
// large block; bit 2 --no-badges; bit 3 the source's first line is the
// --title; bit 4 the source has a file name, the title when no heading is.
// A zero byte 4 is what the target took before it had one.
constexpr size_t kHeadBytes = 5;
constexpr char kName[] = "fuzz.md";

struct Choices {
    bool raw, colours, markdown, largest, large, noBadges, title, named;
};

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

// Every diagnostic in the source, or (line 0) in the title an option or the
// file's name gave; and the report as the command prints it: clean lines,
// the errors and warnings capped.
void CheckDiagnostics(const std::string& source, const docpack::PackResult& result, bool titleGiven) {
    const int lines = SourceLines(source);
    for (const docpack::Diagnostic& d : result.diagnostics) {
        FUZZ_CHECK(IsOneCleanLine(d.message), "not one clean line: %s", d.message.c_str());
        if (d.pos.line == 0 && titleGiven) continue;
        FUZZ_CHECK(d.pos.line >= 1 && d.pos.line <= lines, "line %d of a %d-line source: %s", d.pos.line, lines,
                   d.message.c_str());
        FUZZ_CHECK(d.pos.column >= 1, "column %d: %s", d.pos.column, d.message.c_str());
    }
    std::ostringstream report;
    const bool clean = docpack::Report(kName, result.diagnostics, report);
    FUZZ_CHECK(clean == !result.HasErrors(), "the report says %s", clean ? "no errors" : "errors");
    std::istringstream shown(report.str());
    size_t errors = 0, warnings = 0, counts = 0;
    for (std::string line; std::getline(shown, line);) {
        FUZZ_CHECK(IsOneCleanLine(line), "a report line that is not one clean line: %s", line.c_str());
        if (line.rfind("docpack: ", 0) == 0) {
            ++counts;
        } else {
            // The kind is the first label: a quoted heading may hold either.
            const size_t warning = line.find(": warning: "), error = line.find(": error: ");
            ++(warning < error ? warnings : errors);
        }
    }
    FUZZ_CHECK(errors <= docpack::kMaxErrorsShown && warnings <= docpack::kMaxWarningsShown && counts <= 2,
               "the report shows %zu errors, %zu warnings and %zu count lines", errors, warnings, counts);
}

// The block of an error-free source, in the form build would choose, as the
// reader takes it.
void CheckBlock(const docpack::PackResult& result, const Choices& c) {
    const BlockForm largest = c.largest ? BlockForm::Large : BlockForm::Classic;
    FUZZ_CHECK(docpack::FitsForm(result.text, largest), "a %zu-byte text was accepted for a %s block",
               result.text.size(), docpack::FormName(largest).c_str());
    const BlockForm form = docpack::ChooseForm(result.text, c.large);
    const std::vector<uint8_t> block = docpack::MakeBlock(result.text, result.colours, form);
    static DocumentIndex reader;
    const BlockProblem problem = CheckAndIndexBlock(reader, block.data());
    FUZZ_CHECK(problem == BlockProblem::None, "the reader refuses the %s block built: problem %d",
               docpack::FormName(form).c_str(), static_cast<int>(problem));
    FUZZ_CHECK(docpack::BlockConcerns(block.data()).empty(), "extract has concerns about a block build made");
    const docpack::TextIndex index = docpack::IndexText(result.text);
    FUZZ_CHECK(reader.LastLine == index.lastLine, "the reader sees %u lines, docpack %zu", reader.LastLine,
               index.lastLine);
    FUZZ_CHECK(reader.MenuPickCount == index.menuPicks.size(), "the reader sees %u menu picks, docpack %zu",
               reader.MenuPickCount, index.menuPicks.size());
    // The web page's title is the title row's, and HTML cannot end it.
    const std::string title = docpack::PageTitle(result.text);
    FUZZ_CHECK(title.find_first_of("<>") == std::string::npos, "the page title lets HTML through: %s", title.c_str());
}

docpack::PackOptions BuildOptions() {
    docpack::PackOptions options;
    options.largest = BlockForm::Large;
    return options;
}

// source -> block -> extracted source -> the same text and colours.
void CheckRoundTrip(const docpack::PackResult& result, bool raw, const docpack::PackOptions& options) {
    const std::string marked = docpack::WriteSource(result.text, result.colours);
    const docpack::PackResult again = docpack::PackSource(marked, BuildOptions());
    FUZZ_CHECK(!again.HasErrors(), "the extracted source does not build: %s",
               docpack::FormatDiagnostic("extracted", again.diagnostics.front()).c_str());
    FUZZ_CHECK(again.text == result.text, "the extracted source builds another text");
    FUZZ_CHECK(again.colours == result.colours, "the extracted source builds other colours");
    if (!raw) return;
    std::string rawSource, error;
    if (!docpack::WriteRawSource(result.text, rawSource, error)) return;  // a byte --raw cannot carry
    docpack::PackOptions rawOptions = options;
    rawOptions.largest = BlockForm::Large;
    const docpack::PackResult rawAgain = docpack::PackSource(rawSource, rawOptions);
    FUZZ_CHECK(!rawAgain.HasErrors(), "the --raw extract does not build: %s",
               docpack::FormatDiagnostic("extracted", rawAgain.diagnostics.front()).c_str());
    FUZZ_CHECK(rawAgain.text == result.text, "the --raw extract builds another text");
}

// A block someone else made: extract, then build.
void CheckExtract(const std::vector<uint8_t>& text, const docpack::Colours& colours, BlockForm form) {
    const std::vector<uint8_t> block = docpack::MakeBlock(text, colours, form);
    if (!docpack::BlockConcerns(block.data()).empty()) return;  // extract warns, build would refuse
    if (!docpack::FindMarkers(text).empty()) return;            // a marker in the text: build refuses it
    const docpack::PackResult again = docpack::PackSource(docpack::WriteSource(text, colours), BuildOptions());
    FUZZ_CHECK(!again.HasErrors(), "the extract of a block does not build: %s",
               docpack::FormatDiagnostic("extracted", again.diagnostics.front()).c_str());
    FUZZ_CHECK(again.text == text, "the extract of a block builds another text");
    FUZZ_CHECK(again.colours == colours, "the extract of a block builds other colours");
}

// Any file given to extract: its block, or one line saying why there is none.
void CheckExtractFile(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> block;
    std::string error;
    if (!docpack::FindBlock(file, block, error)) {
        FUZZ_CHECK(IsOneCleanLine(error), "no block, and not one clean line to say why: %s", error.c_str());
        return;
    }
    const BlockForm form = FormOfBlock(block.data());
    FUZZ_CHECK(block.size() == LayoutOf(form).blockSize, "a %s block of %zu bytes", docpack::FormName(form).c_str(),
               block.size());
    std::vector<uint8_t> text;
    docpack::Colours colours;
    if (!docpack::ReadBlock(block.data(), text, colours, error)) {
        FUZZ_CHECK(IsOneCleanLine(error), "an unreadable block, and not one clean line to say why: %s",
                   error.c_str());
        return;
    }
    CheckExtract(text, colours, form);
}

// A Markdown source with the options the head gives; a title given takes
// the source's first line, which stays as a blank one so that places keep
// their line numbers.
docpack::PackResult PackMarkdown(const uint8_t* data, std::string& source, const docpack::PackOptions& colours,
                                 const Choices& c) {
    docpack::MarkdownOptions options;
    options.header = "#fp#"[data[0] >> 4 & 3];
    if ((data[0] >> 6 & 3) == 1) options.menu = true;
    if ((data[0] >> 6 & 3) == 2) options.menu = false;
    options.width = docpack::kMinMarkdownWidth + data[1] % (80 - docpack::kMinMarkdownWidth + 1);
    options.colours = colours;
    options.badges = !c.noBadges;
    options.always = true;
    if (c.named) options.name = kName;
    if (c.title) {
        const size_t end = source.find('\n');
        options.title = source.substr(0, end);
        source = end == std::string::npos ? std::string() : source.substr(end);
    }
    return docpack::PackMarkdown(source, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeadBytes) return 0;
    const Choices c = {(data[0] & 1) != 0,  (data[0] & 2) != 0,  (data[0] & 8) != 0,  (data[4] & 1) != 0,
                       (data[4] & 2) != 0,  (data[4] & 4) != 0,  (data[4] & 8) != 0,  (data[4] & 16) != 0};
    const uint8_t* rest = data + kHeadBytes;
    const size_t length = size - kHeadBytes;
    if (data[0] & 4) {
        if (c.markdown) {
            CheckExtractFile(std::vector<uint8_t>(rest, rest + length));
            return 0;
        }
        const BlockForm form = c.large ? BlockForm::Large : BlockForm::Classic;
        const size_t room = LayoutOf(form).textAreaSize;
        docpack::Colours colours;
        colours.status = data[1];
        colours.normal = data[2];
        colours.highlight = data[3];
        CheckExtract(std::vector<uint8_t>(rest, rest + (length < room ? length : room)), colours, form);
        return 0;
    }
    docpack::PackOptions options;
    options.raw = c.raw;
    options.largest = c.largest ? BlockForm::Large : BlockForm::Classic;
    if (c.colours) {
        options.status = data[1];
        options.normal = data[2];
        options.highlight = data[3];
    }
    std::string source(reinterpret_cast<const char*>(rest), length);
    // The commands refuse what is no text before packing it; the packer
    // still takes any bytes, as it does past the bytes that test looks at.
    if (!c.raw) {
        const std::string kind = docpack::NoTextKind(source);
        FUZZ_CHECK(kind.empty() || IsOneCleanLine(kind), "what is no text is told as: %s", kind.c_str());
    }
    const docpack::PackResult result =
        c.markdown ? PackMarkdown(data, source, options, c) : docpack::PackSource(source, options);
    CheckDiagnostics(source, result, c.markdown && (c.title || c.named));
    if (result.HasErrors()) {
        FUZZ_CHECK(result.text.empty(), "a source with errors still gave a text");
        return 0;
    }
    CheckBlock(result, c);
    CheckRoundTrip(result, c.raw && !c.markdown, options);
    return 0;
}
