// The commands and their command line. Output files appear whole or not
// at all (output_file.h).
#include "commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "base.h"
#include "diagnostics.h"
#include "block_writer.h"
#include "extract.h"
#include "markdown.h"
#include "markup.h"
#include "host/cp437.h"
#include "host/version.h"
#include "markup_lint.h"
#include "output_file.h"
#include "source_kind.h"
#include "text/index.h"
#include "text_index.h"
#include "text_utils.h"
#include "web_page.h"

namespace docpack {

// Runs one docpack command from its argument list to an exit status. RunCommand parses the
// options, checks them against the command's row in kCommands and against the files named, and
// only then calls the handler. Every handler but the one for extract goes through Pack, which
// reads, converts and reports on the source. Build, patch and html then settle on a form, make the
// block and hand the finished bytes to Deliver, so an earlier failure leaves the output alone.
// Status 2 is a mistake on the command line or a base reader not found, 1 any other failure.
const char kHelp[] =
    R"(docpack: writes a document into a reader, so a broken one never reaches it.

  docpack build SOURCE -o BLOCK [colour options]
      a DocumentBlock file: classic (10,011 bytes), or large (64,016) when
      the text needs it or --large asks; docpack says when it is large
  docpack patch [READER] SOURCE -o OUTPUT [colour options]
      a copy of READER (a built reader) whose block holds SOURCE; every other
      byte and the file mode kept (an OUTPUT replaced keeps its own); SOURCE
      must fit READER's form. Without READER, the installed base reader of
      the form: lib/docreader/docreader or docreader-large beside docpack's
      bin/ folder (in a build tree: beside docpack)
  docpack extract FILE [-o SOURCE] [--raw]
      the source of a block, a reader or a web page; links go by name
  docpack check SOURCE [--raw]
      validate and report (the form, the room left in either), write nothing
  docpack html SOURCE -o PAGE.html [colour options] [--raw]
      one web page that reads SOURCE, offline too; its title the document's
  docpack --help | --version

  --status HEX --normal HEX --highlight HEX   the block's default colours
                                               (90, 1F, 1B); they win over
                                               colour markup in the source
  --large  a large block (64,000 bytes of text, 16,000 line ends), not the
           classic one (10,000 and 6,998) a text that fits it gets
  --raw    take SOURCE's bytes as they stand (only LF and CR LF become CR; no
           line end is added); with extract: write the text's bytes that way
  SOURCE and FILE may be - for standard input, and -o - is standard output
  (extract's default). Output files appear whole or not at all. A file
  replaced keeps its mode and owner; one that cp could not write (read-only,
  or another user's without write permission) is refused and left as it is.

Source format (UTF-8 text)
  Lines end with LF or CR LF (a lone CR too); each becomes CR. A missing final
  line end is added. The first line is the header line when it starts with
  '#' (no printing), 'f' (printer or file) or 'p' (printer only): the rest of
  it is the title. Otherwise it is body line 1.
  Every character of code page 437 becomes its byte: box drawing, shades,
  accented letters, arrows and the glyphs of bytes 1-31 and 127; typography
  it lacks becomes what Markdown makes of it (curly quotes straight, dashes
  - and ─, … three dots, a no-break space a blank). The glyphs of
  the reader's control codes cannot be shown in the body and are errors:
  ○ (tab: type a tab), ♪ (line end), ♥ ♦ ♠ ♣ ► ◄ (the attribute codes) and
  ☼ (the link code); in the title the reader shows ♥ ♦ ♣ ♠ ► ◄ ☼ as they are,
  so highlight and link markup there is an error.
  Markup:
    {u} {/u}  {b} {/b}  {i} {/i}   underline, bold, italic on and off (bytes
                                    3 4, 6 5, 16 17; highlighted on screen)
    {link 40}                       a link to body line 40
    {#name}                         an anchor naming the body line it is on
    {link #name}                    a link to that line (may point forward)
    {x8A}                           any byte, unchecked ({x0F} is a raw link
                                    code whose digits follow as text)
    {{                              a literal {   (a lone } is itself)
    {status 9F} {normal 1F} {highlight 1B}   the block's colours; no byte
    {end}                           the text ends here, without a final line
                                    end; the rest of the source is not read
  A digit right before a link ("3{link #find}", attribute markup may stand
  between) is a label: key 3 follows it while it is on the screen. The first
  nine links in body lines 1-99 are the menu picks Alt-1..Alt-9. With --raw
  every link code is checked as {link N} is.

Checks
  Errors (exit 1, nothing written), each as SOURCE:LINE:COLUMN: error: ...:
  text over 64,000 bytes, more than 16,000 line ends in the body (10,000 and
  6,998 for a classic READER), a character
  with no code page 437 byte, a control-code glyph, unknown markup or an open
  {, a link to an unknown anchor or to line 0 or past the last body line, a
  digit right after a link, an anchor defined twice, a header line over 255
  bytes or holding an anchor, highlight or link, the block marker inside
  the text. An unterminated last line ({end}) counts as a line end.
  Warnings (exit 0): a line or title wider than 80 columns (tabs as 8), more
  than nine links in body lines 1-99, a highlight left open at the end of its
  paragraph (a blank line) or of the text, or closed while one opened after
  it is still open ({u}{b}x{/u}), a colour of one hex digit (what it was
  read as), a colour whose text cannot be seen, or hardly, on its background
  (on a colour display, or a terminal of 8 colours); colour options too.
  The first 50 errors are shown, then the warnings: one of a kind in any 10
  source lines, 50 at most; a last line counts what was left out. A SOURCE
  that is UTF-16 or UTF-32 text, a program (ELF, MZ, PE) or binary (a NUL in
  its first 8 KB) is refused in one line saying which; --raw takes it as is.
  extract writes markup that build turns back into the same block byte for
  byte; colours other than the defaults come out as colour markup before
  {end} at the end of the source (with --raw: as a note on standard error).
  Each line a link leads to gets an anchor named from its first words
  ({#keys-and-moving-around}, line-N for a line without words), and the
  link goes by that name, so lines added above it keep the link; a link
  written with leading zeros keeps its number.

Exit status: 0 done, 1 bad input or an output that cannot be written (nothing
written), 2 bad command line (also patch without READER when there is no base
reader).
)";

namespace {

// What ParseOptions gathers; whether it suits the command is judged later, in RunCommand.
// colourGiven and markdownGiven record that an option was named, even where its value equals the
// default, because RunCommand refuses such options by their presence.
struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    // Unset means that no -o was given, which differs from -, standard output; Extract is the
    // handler that turns the one into the other.
    std::optional<std::string> output;
    PackOptions pack;
    bool colourGiven = false;
    MarkdownOptions markdown;
    std::vector<std::string> markdownGiven;  // the Markdown options named
    std::vector<std::string> warnings;       // about the options, told before the command runs
    bool large = false;                      // --large: a large block whatever the text's size
};

// A source is Markdown by its name, or by --markdown.
bool IsMarkdownSource(const CommandLine& cl, const std::string& path) {
    return cl.markdown.always || IsMarkdownName(path);
}

std::string DisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

// No source or reader comes near this; a device that never ends stops here.
constexpr size_t kMaxInput = 64u << 20;

// Reads all of fd; false with errno set (EFBIG past kMaxInput).
bool ReadAll(int fd, std::string& data) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // The limit is tested before the append, so data does not grow past kMaxInput: exactly 64
        // MiB passes, and one byte more sets EFBIG.
        if (data.size() + static_cast<size_t>(n) > kMaxInput) {
            errno = EFBIG;
            return false;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
}

// A file, a pipe or standard input, whole; anything else is refused with
// one line saying why.
bool ReadInput(const std::string& path, std::istream& in, std::string& data, std::ostream& err) {
    if (path == "-") {
        // errno is cleared first because a failing stream need not set it; the message adds a
        // reason only when there is one.
        errno = 0;
        try {
            data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.bad()) return true;
        } catch (const std::ios_base::failure&) {  // the stream's read failed: a folder, say
        }
        err << "docpack: cannot read standard input" << (errno ? std::string(": ") + std::strerror(errno) : "")
            << "\n";
        return false;
    }
    // A named pipe waits for its writer, as pipes do; nothing else may hold the open.
    struct stat named {};
    const bool pipe = stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling one, and O_CLOEXEC
    // keeps the descriptor out of programs started later. When stat failed above, pipe is false
    // and this open reports the error.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (pipe ? 0 : O_NONBLOCK));
    if (fd < 0) {
        err << "docpack: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    struct stat info {};
    const char* refusal = nullptr;
    // These tests ask the open descriptor and not the path, so they describe the very file that is
    // read below, even if the name has come to mean another one since.
    if (fstat(fd, &info) != 0) refusal = std::strerror(errno);
    else if (S_ISDIR(info.st_mode)) refusal = "it is a folder";
    else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) refusal = "it is a device, not a file";
    if (!refusal) {
        // The reason is turned into text before close runs, since close may set errno itself.
        if (!ReadAll(fd, data)) refusal = errno == EFBIG ? "it is over 64 MiB" : std::strerror(errno);
    }
    close(fd);
    if (refusal) err << "docpack: cannot read " << path << ": " << refusal << "\n";
    return refusal == nullptr;
}

int Usage(std::ostream& err, const std::string& message) {
    err << "docpack: " << message << " (docpack --help tells the commands)\n";
    return 2;
}

// Reads and checks the source for a block of at most the largest form.
bool Pack(const CommandLine& cl, const std::string& sourcePath, std::istream& in, BlockForm largest,
          PackResult& result, std::ostream& err) {
    std::string source;
    if (!ReadInput(sourcePath, in, source, err)) return false;
    // Bytes as they stand may be anything; text must be UTF-8.
    if (const std::string kind = cl.pack.raw ? "" : NoTextKind(source); !kind.empty()) {
        // Kinds whose name begins with UTF are text in another encoding and get advice on saving;
        // the others are only told that they are no document source.
        err << "docpack: " << DisplayName(sourcePath) << " is " << kind
            << (kind.compare(0, 3, "UTF") == 0 ? ", not UTF-8: save it as UTF-8" : ", not a document source")
            << "; nothing written\n";
        return false;
    }
    PackOptions pack = cl.pack;
    pack.largest = largest;
    if (IsMarkdownSource(cl, sourcePath)) {
        MarkdownOptions options = cl.markdown;
        options.colours = pack;
        // The name handed on is what follows the last slash: docs/guide.md gives guide.md. Without
        // a slash, npos + 1 wraps to 0 and the whole path is taken. Standard input has no name to
        // give.
        if (sourcePath != "-") options.name = sourcePath.substr(sourcePath.find_last_of('/') + 1);
        result = PackMarkdown(source, options);
    } else {
        result = PackSource(source, pack);
    }
    return Report(DisplayName(sourcePath), result.diagnostics, err);
}

// Says why a block is large: --large, a named reader of that form, or a text
// the classic form cannot hold. The classic form, the default, goes unsaid.
void SayForm(BlockForm form, const PackResult& r, const CommandLine& cl, const std::string& reader, std::ostream& err) {
    // The reasons are tried in order: --large, then a text that would fit a classic block, which
    // leaves the named reader as the cause, then bytes, then line ends. FitsForm tests just bytes
    // and line ends, so the last branch needs no test of its own. Build and Html can pass an empty
    // reader name because ChooseForm makes a fitting text large only for --large, which the first
    // branch takes.
    if (form != BlockForm::Large) return;
    err << "docpack: a large block";
    if (cl.large) {
        err << ", as --large asks\n";
    } else if (FitsForm(r.text, BlockForm::Classic)) {
        err << ", the form of " << reader << "\n";
    } else if (r.text.size() > kTextAreaSize) {
        err << ": the text is " << WithThousands(r.text.size()) << " bytes, more than the "
            << WithThousands(kTextAreaSize) << " of a classic one\n";
    } else {
        err << ": the body has " << WithThousands(BodyLineEnds(r.text)) << " line ends, more than the "
            << WithThousands(kMaxLineEnds) << " of a classic block\n";
    }
}

std::string VisibleText(const std::vector<uint8_t>& text, size_t from, size_t width) {
    std::string out;
    // Counts characters and not the bytes of out, since one code page 437 byte can become several
    // bytes of UTF-8. Attribute codes and link codes add nothing to it.
    size_t shown = 0;
    for (size_t i = from; i < text.size() && text[i] != kLineEnd && shown < width; ++i) {
        const uint8_t b = text[i];
        // The digits after a link code name its target and are not shown, so they are passed over
        // with it. The inner loop stops on the last digit because the outer one steps past it.
        if (b == kLinkCode) {
            while (i + 1 < text.size() && IsDigit(text[i + 1])) ++i;
        } else if (!IsAttributeCode(b)) {
            out += b == kTab ? std::string(" ") : cp437::Utf8(b);
            ++shown;
        }
    }
    const size_t end = out.find_last_not_of(' ');
    return end == std::string::npos ? "" : out.substr(0, end + 1);
}

// The title as row 1 shows it: every byte after the header byte as its
// glyph, attribute and link codes too, a tab as 8 blanks, cut before column
// 80 (which the reader writes as a blank); trailing blanks dropped.
std::string TitleRow(const std::vector<uint8_t>& text) {
    std::string out;
    size_t column = 1;
    // Index 0 is the header byte and is skipped, so the caller must know that the text has a
    // header, as PrintSummary does.
    for (size_t i = 1; i < text.size() && text[i] != kLineEnd && column < 80; ++i) {
        const size_t width = text[i] == kTab ? 8 : 1;
        // Columns count from 1 and stop before 80, so at most 79 are filled. The inner test cuts a
        // tab short as well: one at column 76 gives four blanks, 76 to 79.
        for (size_t k = 0; k < width && column < 80; ++k, ++column) out += text[i] == kTab ? " " : cp437::Utf8(text[i]);
    }
    const size_t end = out.find_last_not_of(' ');
    return end == std::string::npos ? "" : out.substr(0, end + 1);
}

// What a block of the form leaves free of the text: "6 bytes and 4,000 line
// ends", or by how much the text is over.
std::string RoomLeft(const std::vector<uint8_t>& text, BlockForm form) {
    const BlockLayout& layout = LayoutOf(form);
    const size_t ends = BodyLineEnds(text);
    // The sizes are unsigned, so both overruns are ruled out before the subtractions in the last
    // line, which would otherwise wrap. Bytes are tested first: a text over on both counts is
    // reported by its bytes alone. In an area of 10,000 bytes and 6,998 line ends, a text of 9,994
    // bytes and 2,998 line ends leaves 6 bytes and 4,000 line ends.
    if (text.size() > layout.textAreaSize) {
        return "none (" + WithThousands(text.size() - layout.textAreaSize) + " bytes over)";
    }
    if (ends > layout.maxLineEnds) return "none (" + WithThousands(ends - layout.maxLineEnds) + " line ends over)";
    return WithThousands(layout.textAreaSize - text.size()) + " bytes and " +
           WithThousands(layout.maxLineEnds - ends) + " line ends";
}

void PrintSummary(const std::string& name, const PackResult& r, BlockForm form, std::ostream& out) {
    const TextIndex index = IndexText(r.text);
    const BlockLayout& layout = LayoutOf(form);
    // The subtraction counts on a text that fits the form. Check calls Pack with the large form as
    // its limit and takes the form from ChooseForm before it comes here.
    out << name << ": " << r.text.size() << " of " << layout.textAreaSize << " bytes used, "
        << layout.textAreaSize - r.text.size() << " free\n";
    out << "form: " << FormName(form) << " block; room left in a classic block: "
        << RoomLeft(r.text, BlockForm::Classic) << ", in a large one: " << RoomLeft(r.text, BlockForm::Large)
        << "\n";
    if (index.hasHeader) {
        // The header byte is the first of the text. Only f and p are tested by name; whatever else
        // IndexText took for a header byte is told as no printing.
        const char kind = static_cast<char>(r.text[0]);
        out << "header: " << kind
            << (kind == 'f' ? " (printer or file)" : kind == 'p' ? " (printer only)" : " (no printing)")
            << ", title \"" << TitleRow(r.text) << "\"\n";
    } else {
        out << "header: none (no title, no printing)\n";
    }
    out << "body lines: " << index.lastLine << " (" << index.bodyLineEnds << " of " << layout.maxLineEnds
        << " line ends)\n";
    out << "colours: status " << Hex(r.colours.status) << ", normal " << Hex(r.colours.normal)
        << ", highlight " << Hex(r.colours.highlight) << "\n";
    out << "menu picks: " << index.menuPicks.size() << "\n";
    for (size_t n = 0; n < index.menuPicks.size(); ++n) {
        // menuPicks holds positions in links and not the links themselves, hence the two lookups.
        // n counts from 0, the keys from Alt-1.
        const LinkRef& link = index.links[index.menuPicks[n]];
        out << "  Alt-" << n + 1 << "  line " << link.target;
        // Only a valid link may index lineStarts: its target lies in 1 to lastLine, and line k
        // starts at entry k - 1. A target of 0 would wrap to a huge index.
        if (link.valid) out << "  " << VisibleText(r.text, index.lineStarts[link.target - 1], 50);
        out << "\n";
    }
    size_t raw = 0;
    for (const LinkRef& link : index.links) raw += link.valid ? 0 : 1;
    out << "links: " << index.links.size();
    if (raw > 0) out << " (" << raw << " raw, leading nowhere valid)";
    out << "\n";
    out << "anchors: " << r.anchors.size() << "\n";
    for (const Anchor& a : r.anchors) out << "  #" << a.name << "  line " << a.line << "\n";
}

// True when both names reach one existing file (through links too), so
// writing the one would destroy the other before it is read.
bool SameFile(const std::string& a, const std::string& b) {
    // A - is a stream and not a path. Device and inode together identify a file, so different
    // spellings of a path and hard links compare equal. stat fails for an output that does not
    // exist yet, which gives false: there is nothing to destroy.
    if (a == "-" || b == "-") return false;
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The output of a command: standard output for "-", else the file.
int Deliver(const std::string& path, const std::string& data, mode_t mode, std::ostream& out,
            std::ostream& err) {
    if (path == "-") {
        errno = 0;
        out << data;
        // Flushing pushes out what the stream still holds, so that a write failing late, on a full
        // disk say, is seen by the test below and reaches the exit status.
        out.flush();
        if (out) return 0;
        err << "docpack: cannot write standard output" << (errno ? std::string(": ") + std::strerror(errno) : "")
            << "\n";
        return 1;
    }
    return WriteOutput(path, data, mode, err) ? 0 : 1;
}

// The last word on a block before it is written: the reader's own start-up
// check, so docpack never writes a block the reader would refuse.
bool ReaderAccepts(const std::vector<uint8_t>& block, std::ostream& err) {
    const BlockProblem problem = ReaderCheck(block.data());
    if (problem == BlockProblem::None) return true;
    PString why;
    DescribeBlockProblem(problem, LayoutOf(FormOfBlock(block.data())), why);
    err << "docpack: the reader would refuse the block (" << std::string(why.Chars, why.Chars + why.Length)
        << "); nothing written\n";
    return false;
}

int Build(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    PackResult result;
    if (!Pack(cl, cl.operands[0], in, BlockForm::Large, result, err)) return 1;
    // The form can be chosen only now, because it depends on the converted text and not on the
    // source's length: {link 40} is nine bytes in the source but a link code and two digits in the
    // text.
    const BlockForm form = ChooseForm(result.text, cl.large);
    SayForm(form, result, cl, "", err);
    const std::vector<uint8_t> block = MakeBlock(result.text, result.colours, form);
    if (!ReaderAccepts(block, err)) return 1;
    return Deliver(*cl.output, std::string(block.begin(), block.end()), NewFileMode(), out, err);
}

// The base reader of each form, found beside docpack or in its share folder.
const char* BaseReaderName(BlockForm form) { return form == BlockForm::Large ? "docreader-large" : "docreader"; }

int Patch(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    // The source is the last operand whether or not a reader is named. With one operand readerPath
    // stays empty, which is what the code below takes as no reader given.
    const std::string& sourcePath = cl.operands.back();
    std::string readerPath = cl.operands.size() == 2 ? cl.operands[0] : "";
    std::string why;
    PackResult result;
    BlockForm form = BlockForm::Classic;
    if (readerPath.empty()) {
        // The likely slip with the short form: the reader given, the source left out.
        if (sourcePath != "-") {
            // Read here just to look for markers; Pack reads the source again. Standard input can
            // be read only once, so it goes without this check.
            std::string sourceData;
            if (!ReadInput(sourcePath, in, sourceData, err)) return 1;
            if (!FindMarkers(std::vector<uint8_t>(sourceData.begin(), sourceData.end())).empty()) {
                return Usage(err, sourcePath + " is a reader, not a source: docpack patch READER SOURCE -o OUTPUT");
            }
        }
        // The base reader of the form the text needs.
        if (!Pack(cl, sourcePath, in, BlockForm::Large, result, err)) return 1;
        // Packing comes before the search because the form of the text decides which base reader
        // to look for. With a named reader the order is reversed: its block is read first and sets
        // the limit for the text.
        form = ChooseForm(result.text, cl.large);
        if (!FindBaseReader(BaseReaderName(form), readerPath, why)) {
            err << "docpack: " << why << "; name the reader: docpack patch READER SOURCE -o OUTPUT\n";
            return 2;
        }
    }
    std::string readerData;
    if (!ReadInput(readerPath, in, readerData, err)) return 1;
    std::vector<uint8_t> reader(readerData.begin(), readerData.end());
    size_t offset = 0;
    BlockForm readerForm = BlockForm::Classic;
    std::vector<uint8_t> oldText;
    Colours oldColours;
    // The old text and colours are not used. ReadBlock is called for its range check, so that a
    // reader whose TextEnd is invalid is refused and not written over. It runs only after
    // LocateBlock has set offset.
    if (!LocateBlock(reader, offset, readerForm, why) ||
        !ReadBlock(reader.data() + offset, oldText, oldColours, why)) {
        err << "docpack: " << readerPath << ": " << why << "; nothing written\n";
        return 1;
    }
    if (cl.operands.size() == 2) {
        // A reader named holds one form: the text must fit its block.
        if (cl.large && readerForm == BlockForm::Classic) {
            err << "docpack: " << readerPath << " holds a classic block: --large needs a large reader ("
                << BaseReaderName(BlockForm::Large) << ", or DOCREAD.EXE on DOS); nothing written\n";
            return 1;
        }
        // Pack gets the large limit even when the reader is classic. A text too big for the
        // classic block then passes here and is met by the message below, which names the reader
        // and the way out.
        if (!Pack(cl, sourcePath, in, BlockForm::Large, result, err)) return 1;
        if (!FitsForm(result.text, readerForm)) {
            const size_t ends = BodyLineEnds(result.text);
            err << "docpack: the text is "
                << (result.text.size() > kTextAreaSize ? WithThousands(result.text.size()) + " bytes, more than the " +
                                                             WithThousands(kTextAreaSize)
                                                       : WithThousands(ends) + " line ends, more than the " +
                                                             WithThousands(kMaxLineEnds))
                << " of " << readerPath << "'s classic block: name a large reader (" << BaseReaderName(BlockForm::Large)
                << ", or DOCREAD.EXE on DOS), or none; nothing written\n";
            return 1;
        }
        // The reader decides, not ChooseForm: a short text still makes a large block for a large
        // reader, because the new block takes the place of the old one.
        form = readerForm;
    }
    SayForm(form, result, cl, readerPath, err);
    const std::vector<uint8_t> block = MakeBlock(result.text, result.colours, form);
    if (!ReaderAccepts(block, err)) return 1;
    // The copy goes over the old block in the buffer, from its offset on, so the bytes before and
    // after the new block stay as they were read and the length does not change.
    std::copy(block.begin(), block.end(), reader.begin() + static_cast<long>(offset));
    // The new block's bytes can join with the reader's bytes beside it into another marker, and
    // LocateBlock refuses a file that holds several. When the reader is itself a bare block the
    // sizes are equal and there are no bytes beside it, so the test is left out.
    if (reader.size() != block.size() && FindMarkers(reader).size() != 1) {
        err << "docpack: the patched copy of " << readerPath
            << " would hold a second marker next to its block; nothing written\n";
        return 1;
    }
    struct stat info {};
    // When the path cannot be asked for a mode, as when - stands for standard input and no file
    // has that name, the output gets that of a new file.
    if (stat(readerPath.c_str(), &info) != 0) info.st_mode = NewFileMode();
    // The mask keeps the permission, set-ID and sticky bits and drops the file type, which st_mode
    // carries too.
    return Deliver(*cl.output, std::string(reader.begin(), reader.end()), info.st_mode & 07777, out, err);
}

int Html(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    PackResult result;
    if (!Pack(cl, cl.operands[0], in, BlockForm::Large, result, err)) return 1;
    const BlockForm form = ChooseForm(result.text, cl.large);
    SayForm(form, result, cl, "", err);
    std::string page, why;
    if (!MakeWebPage(WebBasePage(form), MakeBlock(result.text, result.colours, form), page, why)) {
        err << "docpack: " << why << "; nothing written\n";
        return 1;
    }
    return Deliver(*cl.output, page, NewFileMode(), out, err);
}

int Extract(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string& path = cl.operands[0];
    std::string data;
    if (!ReadInput(path, in, data, err)) return 1;
    std::vector<uint8_t> block;
    std::string why;
    std::vector<uint8_t> text;
    Colours colours;
    if (!FindBlock(std::vector<uint8_t>(data.begin(), data.end()), block, why) ||
        !ReadBlock(block.data(), text, colours, why)) {
        err << "docpack: " << DisplayName(path) << ": " << why << "\n";
        return 1;
    }
    for (const std::string& concern : BlockConcerns(block.data())) {
        err << "docpack: " << DisplayName(path) << ": warning: " << concern << "\n";
    }
    // The source carries no form: build chooses it by the text's size.
    if (FormOfBlock(block.data()) == BlockForm::Large && FitsForm(text, BlockForm::Classic)) {
        // ChooseForm would make such a text classic, so without this note a rebuilt block could
        // differ from the one extracted.
        err << "docpack: note: a large block; build this with --large for the same block (its text fits a classic one)\n";
    }
    std::string source;
    if (cl.pack.raw) {
        if (!WriteRawSource(text, source, why)) {
            err << "docpack: " << DisplayName(path) << ": " << why << "\n";
            return 1;
        }
        // Raw bytes have no markup to carry colours, so any but the defaults, which Colours{}
        // holds, would be lost without this note. In the other branch WriteSource is given the
        // colours.
        if (!(colours == Colours{})) {
            err << "docpack: note: build this with --status " << Hex(colours.status) << " --normal "
                << Hex(colours.normal) << " --highlight " << Hex(colours.highlight) << "\n";
        }
    } else {
        source = WriteSource(text, colours);
    }
    return Deliver(cl.output.value_or("-"), source, NewFileMode(), out, err);
}

int Check(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    PackResult result;
    if (!Pack(cl, cl.operands[0], in, BlockForm::Large, result, err)) return 1;
    // The steps are those of Build up to the choice of form, so the form reported is the one build
    // would choose for the same source and options.
    PrintSummary(DisplayName(cl.operands[0]), result, ChooseForm(result.text, cl.large), out);
    return 0;
}

// Each command: the operands and options its command line takes, and its handler.
struct Command {
    const char* name;
    size_t mostOperands;
    size_t leastOperands;
    bool needsOutput;
    bool allowsOutput;
    bool allowsColours;
    const char* usage;
    int (*run)(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err);
};

// RunCommand finds the row by name and applies its limits before run is called, so the handlers
// use operands[0], and those that need an output use *cl.output, without tests of their own.
// Loosening a row means adding the test to its handler.
const Command kCommands[] = {
    {"build", 1, 1, true, true, true, "docpack build SOURCE -o BLOCK", Build},
    {"patch", 2, 1, true, true, true, "docpack patch [READER] SOURCE -o OUTPUT", Patch},
    {"extract", 1, 1, false, true, false, "docpack extract FILE [-o SOURCE] [--raw]", Extract},
    {"check", 1, 1, false, false, true, "docpack check SOURCE", Check},
    {"html", 1, 1, true, true, true, "docpack html SOURCE -o PAGE.html", Html},
};

// Parses args after the command; returns 0 or a usage exit status.
int ParseOptions(const std::vector<std::string>& args, CommandLine& cl, std::ostream& err) {
    std::string why;
    // args[0] is the command itself. i is shared with takeValue, which moves it past a value taken
    // from the next argument.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        // The split is at the first =, so --status=9F leaves --status in arg and 9F in value.
        // Options with a single dash are not split: -o=x is not read as -o.
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        const auto takeValue = [&](std::string& into) {
            if (value) {
                into = *value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // The next argument is taken as it stands, even when it begins with a dash; -o -
            // depends on that.
            into = args[++i];
            return true;
        };
        if (arg == "-o" || arg == "--output") {
            std::string path;
            if (!takeValue(path) || path.empty()) return Usage(err, arg + " needs a file name");
            cl.output = path;
        } else if (arg == "--status" || arg == "--normal" || arg == "--highlight") {
            std::string text;
            uint8_t colour = 0;
            if (!takeValue(text)) return Usage(err, arg + " needs a hex attribute, as 9F");
            if (!ParseHexByte(text, colour)) {
                return Usage(err, arg + " " + text + ": give the attribute as two hex digits, as 9F");
            }
            (arg == "--status" ? cl.pack.status : arg == "--normal" ? cl.pack.normal : cl.pack.highlight) = colour;
            cl.colourGiven = true;
            // substr(2) drops the dashes, so --status is named status. The warnings are kept and
            // not printed here, because a later argument may still end the run with a usage error.
            for (const std::string& w : ColourWarnings(arg.substr(2), text, colour, false)) cl.warnings.push_back(w);
        } else if (arg == "--raw" && !value) {
            cl.pack.raw = true;
        } else if (arg == "--large" && !value) {
            cl.large = true;
        } else if (const int taken = TakeMarkdownOption(arg, value.has_value(), takeValue, cl.markdown, why)) {
            // A negative result is an option that was recognised but not accepted, with the reason
            // in why; 0 passes arg on to the branches below. The option is recorded by name,
            // without its value, for the message in RunCommand.
            if (taken < 0) return Usage(err, why);
            cl.markdownGiven.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage(err, "unknown option " + args[i]);
        } else {
            cl.operands.push_back(arg);
        }
    }
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) return Usage(err, "no command given");
    // Help and version are looked for among all the arguments before any parsing, so they are
    // answered even on a line that would be refused otherwise; the first one found wins.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << kHelp << kMarkdownHelp;
            return 0;
        }
        if (a == "--version") {
            out << host::VersionLine("docpack") << "\n";
            return 0;
        }
    }
    CommandLine cl;
    cl.command = args[0];
    if (cl.command == "help") {
        out << kHelp << kMarkdownHelp;
        return 0;
    }
    if (const int status = ParseOptions(args, cl, err)) return status;

    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (cl.command == c.name) command = &c;
    }
    if (!command) return Usage(err, "unknown command " + cl.command);
    // After this test operands[0] exists for every command, since no row allows fewer than one
    // operand; the code below and the handlers count on it.
    if (cl.operands.size() > command->mostOperands || cl.operands.size() < command->leastOperands) return Usage(err, std::string("usage: ") + command->usage);
    if (command->needsOutput && !cl.output) return Usage(err, std::string("usage: ") + command->usage);
    if (!command->allowsOutput && cl.output) return Usage(err, cl.command + " writes nothing: drop -o");
    if (!command->allowsColours && cl.colourGiven) {
        return Usage(err, cl.command + " takes no colour options");
    }
    // In the table only extract is without colours, and it takes the form from the block it reads,
    // so --large would have nothing to decide.
    if (!command->allowsColours && cl.large) return Usage(err, cl.command + " takes no --large");
    // Both would read the same stream, and the second read would find it already at its end.
    if (cl.command == "patch" && cl.operands.size() == 2 && cl.operands[0] == "-" && cl.operands[1] == "-") {
        return Usage(err, "READER and SOURCE cannot both be standard input");
    }

    // patch takes READER SOURCE, or SOURCE alone with the installed base reader.
    const std::string& source = cl.operands[cl.command == "patch" && cl.operands.size() == 2 ? 1 : 0];
    // extract reads a block and not a source, so the name of its operand does not make it
    // Markdown, and a Markdown option given with it is refused by the next test.
    const bool markdown = cl.command != "extract" && IsMarkdownSource(cl, source);
    if (!markdown && !cl.markdownGiven.empty()) {
        return Usage(err, cl.markdownGiven.front() + " is for Markdown sources (.md, or --markdown)");
    }
    if (markdown && cl.pack.raw) return Usage(err, "--raw is for sources in docpack's own format, not Markdown");
    // patch may write over its READER (a reader patched in place), never over what it reads as text.
    if (cl.output && SameFile(*cl.output, source)) {
        return Usage(err, "-o " + *cl.output + " is " + (cl.command == "extract" ? "FILE" : "SOURCE") +
                              " itself, which the output would destroy: name another output");
    }

    // Held back until here, so that a command line refused above gives its one error and no
    // warnings.
    for (const std::string& w : cl.warnings) err << "docpack: warning: " << w << "\n";
    return command->run(cl, in, out, err);
}

}  // namespace docpack
