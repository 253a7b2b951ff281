// Fuzz target: the reader itself on the simulated PC, over any sound block,
// driven by any key sequence (weighted toward the keys it knows and toward
// typing into its prompts), on each display adapter, with the printer's
// status, the disk's room and an old export file drawn from the input.
// Checked at every key read of the key loop: the screen is the page the block
// gives for the bottom line shown, that line is one the index holds, and row
// 25 is the status row; every export and printer job that completes is the
// range computed from the block; the run ends within a bound of platform
// operations.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/sim/sim.h"
#include "reference.h"
#include "support/files.h"

namespace {

// Input layout: a fixed head, the text, then the keys.
struct Head {
    sim::Adapter adapter;
    sim::PrinterStatus printer;
    bool colourParam;
    bool oldExport;       // OUTFILE is there before the run
    long long diskRoom;   // bytes the disk accepts; -1 no limit
    std::string param;
    uint8_t colours[3];   // status, normal, highlight
    size_t textLength;
    const fuzz::Form* form;
};
constexpr size_t kHeadBytes = 8;
constexpr size_t kMaxKeys = 300;
// Platform operations a key may take at most (a whole-document print job on
// CGA stays far below it); a run gets this much per key and one start-up.
constexpr uint64_t kOpsPerKey = 2000000;
constexpr int kLastCell = 3998;  // page offset of row 25, column 80

Head ReadHead(const uint8_t* d) {
    static const sim::Adapter kAdapters[] = {sim::Adapter::Mda, sim::Adapter::Cga, sim::Adapter::Ega,
                                             sim::Adapter::Vga};
    static const sim::PrinterStatus kPrinters[] = {sim::PrinterStatus::Ready, sim::PrinterStatus::Busy,
                                                   sim::PrinterStatus::Offline, sim::PrinterStatus::PaperOut,
                                                   sim::PrinterStatus::Error};
    Head h;
    h.adapter = kAdapters[d[0] & 3];
    h.printer = (d[0] >> 2 & 7) < 5 ? kPrinters[d[0] >> 2 & 7] : sim::PrinterStatus::Ready;
    h.colourParam = d[0] & 0x20;
    h.oldExport = d[0] & 0x40;
    h.diskRoom = d[0] & 0x80 ? d[1] * 61LL : -1;
    h.param = d[2] < 230 ? std::to_string(d[2] % 23) : d[2] < 250 ? "$" + std::to_string(d[2] - 230) : " 1x";
    h.colours[0] = d[3];
    h.colours[1] = d[4];
    h.colours[2] = d[5];
    // Lengths up to 10,000 make a classic block; a larger number n stands
    // for a large block of 2 (n - 10,001) bytes modulo 64,001: every even
    // length up to 64,000, and the odd ones up to 47,067.
    const size_t length = d[6] | d[7] << 8;
    h.form = length <= fuzz::kTextAreaBytes ? &fuzz::kClassic : &fuzz::kLarge;
    h.textLength = length <= fuzz::kTextAreaBytes
                       ? length
                       : (length - fuzz::kTextAreaBytes - 1) * 2 % (fuzz::kLarge.textAreaBytes + 1);
    return h;
}

// Keys the reader knows, typing for its prompts, and answers to its
// questions: one input byte below 0xC0 picks one of these.
const sim::SimKey kKnownKeys[] = {
    {80, true}, {80, true}, {72, true}, {72, true}, {81, true}, {81, true}, {73, true}, {71, true}, {79, true},
    {132, true}, {118, true}, {86, true}, {59, true}, {32, false}, {27, false}, {27, false}, {13, false},
    {13, false}, {13, false}, {8, false}, {75, true}, {77, true}, {82, true}, {83, true}, {71, true}, {79, true},
    {'f', false}, {'F', false}, {'r', false}, {'R', false}, {'p', false}, {'P', false}, {'F', false}, {'P', false},
    {'y', false}, {'Y', false}, {'n', false}, {'N', false}, {'s', false}, {'S', false}, {'w', false}, {'W', false},
    {'1', false}, {'2', false}, {'3', false}, {'4', false}, {'5', false}, {'6', false}, {'7', false}, {'8', false},
    {'9', false}, {'0', false}, {'e', false}, {'a', false}, {'x', false}, {'~', false}, {'$', false}, {'-', false},
    {'+', false}, {'.', false}, {'/', false}, {'O', false}, {'U', false}, {'T', false}, {'I', false}, {'L', false},
    {120, true}, {121, true}, {122, true}, {123, true}, {124, true}, {125, true}, {126, true}, {127, true},
    {128, true}, {129, true}, {88, true}, {89, true}, {90, true},
};
constexpr size_t kKnownKeyCount = sizeof kKnownKeys / sizeof kKnownKeys[0];

// Key bytes: below 0xC0 a known key; 0xC0-0xDF the next byte as a plain key;
// 0xE0-0xEF the next byte as an extended key's scan code; 0xF0-0xFD: the key
// after it is typed ahead; 0xFE a click on the cell of the next two bytes
// (a column, 1 + the byte % 80, and a row, 1 + the byte % 25); 0xFF Ctrl-Break.
constexpr uint8_t kClickByte = 0xFE;
std::vector<sim::SimKey> ReadKeys(const uint8_t* d, size_t size) {
    std::vector<sim::SimKey> keys;
    bool ahead = false;
    for (size_t i = 0; i < size && keys.size() < kMaxKeys; ++i) {
        sim::SimKey key;
        const uint8_t b = d[i];
        if (b < 0xC0) {
            key = kKnownKeys[b % kKnownKeyCount];
        } else if (b < 0xF0) {
            if (++i == size) break;
            key.code = d[i];
            key.extended = b >= 0xE0;
        } else if (b == kClickByte) {
            if (i + 2 >= size) break;
            key.code = kPointerScanCode;
            key.extended = true;
            key.cell = static_cast<uint16_t>((1 + d[i + 1] % kPageColumns) | (1 + d[i + 2] % kPageRows) << 8);
            i += 2;
        } else if (b < 0xFF) {
            ahead = true;
            continue;
        } else {
            key.ctrlBreak = true;
        }
        key.typeAhead = ahead;
        ahead = false;
        keys.push_back(key);
    }
    return keys;
}

// FUZZ_TRACE=1 describes a run on standard error, to follow a saved input.
bool Tracing() {
    static const bool tracing = std::getenv("FUZZ_TRACE") != nullptr;
    return tracing;
}

// The keys as docsim --keys tokens.
void TraceKeys(const std::vector<sim::SimKey>& keys) {
    for (const sim::SimKey& key : keys) {
        if (key.ctrlBreak) std::fprintf(stderr, "%sCtrl-Break ", key.typeAhead ? "+" : "");
        else if (key.cell) std::fprintf(stderr, "%s--click %u,%u ", key.typeAhead ? "+" : "", key.cell & 0xFF, key.cell >> 8);
        else if (key.extended) std::fprintf(stderr, "%sext:%u ", key.typeAhead ? "+" : "", key.code);
        else std::fprintf(stderr, "%s0x%02X ", key.typeAhead ? "+" : "", key.code);
    }
    std::fprintf(stderr, "\n");
}

// Where a job's output leaves one it might have been.
void TraceDifference(const std::string& got, const std::string& expected, int range, int codes) {
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    std::fprintf(stderr, "%s range, codes %s: %zu bytes, expected %zu, differ from byte %zu\n",
                 range ? "screen" : "whole", codes ? "on" : "off", got.size(), expected.size(), at);
}

// The export folder, emptied before each run; removed when the process ends.
const support::TempDir& ExportFolder() {
    static const support::TempDir folder("reading-fuzz");
    return folder;
}

std::string RowOf(const uint8_t* page, int row) {
    std::string text;
    for (int column = 0; column < 80; ++column) text += static_cast<char>(page[((row - 1) * 80 + column) * 2]);
    return text;
}

uint8_t AttrOf(const uint8_t* page, int column, int row) { return page[((row - 1) * 80 + column - 1) * 2 + 1]; }

// Whether a row of the page shows these 80 characters.
bool Shows(const uint8_t* page, int row, const std::string& text) {
    for (int column = 0; column < 80; ++column) {
        if (page[((row - 1) * 80 + column) * 2] != static_cast<uint8_t>(text[column])) return false;
    }
    return true;
}

// The status row for a bottom line, as the key loop leaves it.
std::string StatusRow(const fuzz::RefDoc& doc, uint32_t bottom) {
    std::string row(17, ' ');
    row += "<F>ind, <R>epeat, F1: Help, \x18/\x19,PgUp/Dn,Hm/End, Esc: quit L:  ";
    if (doc.headerByte == 'f' || doc.headerByte == 'p') row.replace(8, 9, "<P>rint, ");
    row.replace(0, 7, bottom < doc.lastLine ? " More.." : " End   ");
    std::string number = std::to_string(bottom);
    row.replace(75, 4, std::string(4 - number.size(), ' ') + number);
    row += ' ';
    return row;
}

struct Checker {
    explicit Checker(const fuzz::RefDoc& d) : doc(d) {}

    const fuzz::RefDoc& doc;
    std::vector<std::string> rows;  // reference rows by line (0: the title), each made when first needed

    const std::string& Row(uint32_t line) {
        if (rows.empty()) rows.resize(doc.lastLine + 24u);
        if (rows[line].empty()) rows[line] = line == 0 ? fuzz::TitleRow(doc) : fuzz::LineRow(doc, line);
        return rows[line];
    }
    bool typedAhead = false;
    long bottom = 23;      // the bottom line at the last key-loop key read (the first page's, before one)
    int keyLoopWaits = 0;
    int exports = 0;
    int printerJobs = 0;
    bool mayStopAtPause = false;  // an N among the keys can end a job at a page break

    // The key loop's wait, or its taking a typed-ahead key: the position
    // indicator it shows just before it reads a key ends with a blank in row
    // 25's last cell; no other key read follows a store there.
    void Wait(const sim::WaitView& view) {
        if (Tracing())
            std::fprintf(stderr, "%s: key %d, last store at %d, key %zu next, row 25 \"%s\"\n",
                         view.waited ? "wait" : "key taken", view.key, view.lastStore, view.nextKey,
                         RowOf(view.page, 25).c_str());
        if (!view.key || view.lastStore != kLastCell) return;
        ++keyLoopWaits;
        const std::string status = RowOf(view.page, 25);
        const std::string shown = status.substr(75, 4);
        const long b = std::strtol(shown.c_str(), nullptr, 10);
        FUZZ_CHECK(b >= 23 && b - 22 <= (doc.lastLine ? doc.lastLine : 1),
                   "bottom line %ld shown, outside the index (%u lines)", b, doc.lastLine);
        FUZZ_CHECK(status == StatusRow(doc, static_cast<uint32_t>(b)), "row 25 at the key loop is \"%s\"",
                   status.c_str());
        for (int column = 2; column <= 80; ++column)
            FUZZ_CHECK(AttrOf(view.page, column, 25) == AttrOf(view.page, 1, 25),
                       "row 25 column %d in another attribute", column);
        if (doc.headerByte)
            FUZZ_CHECK(Shows(view.page, 1, Row(0)), "row 1 is \"%s\"", RowOf(view.page, 1).c_str());
        for (int row = 2; row <= 24; ++row) {
            const uint32_t line = static_cast<uint32_t>(b - 24 + row);
            FUZZ_CHECK(Shows(view.page, row, Row(line)), "row %d (line %u, bottom %ld) is \"%s\", expected \"%s\"",
                       row, line, b, RowOf(view.page, row).c_str(), Row(line).c_str());
        }
        bottom = b;
    }

    // Whether got is what a job gives for either range, codes kept or not;
    // prefix: it is the start of one of those.
    template <typename Job>
    bool IsAJob(const std::string& got, Job job, bool& prefix) const {
        uint32_t from[2], to[2];
        fuzz::WholeRange(doc, from[0], to[0]);
        fuzz::ScreenRange(doc, static_cast<uint32_t>(bottom), from[1], to[1]);
        prefix = false;
        for (int range = 0; range < 2; ++range) {
            for (int codes = 0; codes < 2; ++codes) {
                const std::string expected = job(from[range], to[range], codes != 0);
                if (got == expected) return true;
                if (Tracing()) TraceDifference(got, expected, range, codes);
                prefix = prefix || expected.compare(0, got.size(), got) == 0;
            }
        }
        return false;
    }

    // A closed export holds one of the job's possible ranges, whole unless
    // a write fell short or a typed-ahead key may have cancelled the job.
    void FileClosed(const std::string& name, const std::string& path, bool complete) {
        const std::string written = support::ReadFile(path);
        bool prefix = false;
        const auto job = [&](uint32_t from, uint32_t to, bool codes) { return fuzz::Export(doc, from, to, codes); };
        if (IsAJob(written, job, prefix)) {
            ++exports;
            return;
        }
        FUZZ_CHECK(prefix && (!complete || typedAhead), "%s holds %zu bytes that no export of the block gives%s",
                   name.c_str(), written.size(), prefix ? " in full" : "");
    }

    // A printer job sends one of its possible ranges, with the page length it
    // names first, whole unless a typed-ahead key or an N at the pause ended
    // it. An export to a printer's name (PRN, LPT1) sends a file's bytes.
    void PrinterClosed(const std::string& printed) {
        if (printed.empty()) return;  // opened for reading, or the printer took nothing
        bool exportPrefix = false, jobPrefix = false;
        const auto exportJob = [&](uint32_t from, uint32_t to, bool codes) { return fuzz::Export(doc, from, to, codes); };
        if (IsAJob(printed, exportJob, exportPrefix)) {
            ++exports;
            return;
        }
        if (printed.size() >= 3 && printed.compare(0, 2, "\x1b" "C") == 0) {
            const uint8_t pageLength = static_cast<uint8_t>(printed[2]);
            FUZZ_CHECK(exportPrefix || (pageLength >= 13 && pageLength <= 199), "page length %u", pageLength);
            const auto printerJob = [&](uint32_t from, uint32_t to, bool codes) {
                return fuzz::PrinterJob(doc, from, to, pageLength, codes);
            };
            if (IsAJob(printed, printerJob, jobPrefix)) {
                ++printerJobs;
                return;
            }
        }
        FUZZ_CHECK((exportPrefix || jobPrefix) && (typedAhead || mayStopAtPause),
                   "LPT1 took %zu bytes that no print or export of the block gives%s", printed.size(),
                   exportPrefix || jobPrefix ? " in full" : "");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeadBytes) return 0;
    const Head head = ReadHead(data);
    const size_t textLength = head.textLength < size - kHeadBytes ? head.textLength : size - kHeadBytes;
    const std::vector<uint8_t> text(data + kHeadBytes, data + kHeadBytes + textLength);
    const std::vector<uint8_t> block =
        fuzz::MakeBlock(text, head.colours[0], head.colours[1], head.colours[2], *head.form);
    if (fuzz::Judge(block.data()) != fuzz::Verdict::Sound) return 0;  // the block target's ground
    const fuzz::RefDoc doc = fuzz::ReadDoc(block.data());

    sim::SimConfig config;
    config.adapter = head.adapter;
    config.block = block;
    if (head.colourParam) config.params = {head.param};
    config.keys = ReadKeys(data + kHeadBytes + textLength, size - kHeadBytes - textLength);
    if (Tracing()) TraceKeys(config.keys);
    config.dir = ExportFolder().path;
    config.printer = head.printer;
    config.fullAfter = head.diskRoom;
    config.opLimit = kOpsPerKey;
    config.runLimit = kOpsPerKey * (config.keys.size() + 1);

    ExportFolder().Empty();
    if (head.oldExport) std::ofstream(config.dir + "/OUTFILE") << "an earlier export\r\n";
    Checker checker(doc);
    for (const sim::SimKey& key : config.keys) {
        checker.typedAhead = checker.typedAhead || key.typeAhead;
        checker.mayStopAtPause = checker.mayStopAtPause || key.code == 'n' || key.code == 'N';
    }
    config.onWait = [&](const sim::WaitView& view) { checker.Wait(view); };
    config.onFileClosed = [&](const std::string& name, const std::string& path, bool complete) {
        checker.FileClosed(name, path, complete);
    };
    config.onPrinterClosed = [&](const std::string& printed) { checker.PrinterClosed(printed); };

    const sim::SimResult result = sim::Run(config);
    if (Tracing())
        std::fprintf(stderr, "%d key loop waits, %d exports, %d printer jobs, %llu operations, %s\n",
                     checker.keyLoopWaits, checker.exports, checker.printerJobs,
                     static_cast<unsigned long long>(result.operations),
                     result.ended ? "ended" : "waiting");
    FUZZ_CHECK(result.fault.empty(), "simulator fault: %s", result.fault.c_str());
    FUZZ_CHECK(result.ended || result.waiting, "the run neither ended nor waited");
    FUZZ_CHECK(!result.ended || result.exitCode == 0, "exit code %d", result.exitCode);
    if (result.ended && checker.keyLoopWaits > 0) {
        // The exit leaves a blank screen in the start-up attribute and the cursor shown.
        for (int cell = 0; cell < 2000; ++cell)
            FUZZ_CHECK(result.page[cell * 2] == ' ' && result.page[cell * 2 + 1] == 0x07,
                       "cell %d not cleared at the exit", cell);
        FUZZ_CHECK(result.cursorVisible, "the cursor stays hidden after the exit");
    }
    return 0;
}
