// docsim: runs the reader headless on the simulated PC and prints its screens.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/block_file.h"
#include "host/version.h"
#include "platform/sim/sim.h"

namespace {

// Printed as it stands by --help. Nothing ties it to ParseArguments, so a changed option or exit
// status has to be changed here as well.
const char kUsage[] =
    "docsim [options] FILE [PARAM...]\n"
    "  FILE           a DocumentBlock of either form: a file of exactly 10,011 bytes\n"
    "                 (classic) or 64,016 (large), or any file that holds one (a\n"
    "                 built reader), found by its marker: length byte 5 and \"ZZZZZ\"\n"
    "                 (classic) or 7 and \"ZZZZZZZ\" (large), with TextEnd in the 2\n"
    "                 bytes before\n"
    "  PARAM...       the reader's own command-line parameters (none, one or more)\n"
    "  --display KIND vga (default), ega, cga or mda: the adapter the simulated\n"
    "                 BIOS and ports answer as\n"
    "  --keys TOKENS  the keys typed, in order, as one argument (see below)\n"
    "  --attrs        after the text of each screen, its attribute bytes: 25 lines\n"
    "                 of 80 two-digit upper-case hex numbers separated by blanks\n"
    "  --every        print the screen at every wait (each key read, each delay),\n"
    "                 not only at the end\n"
    "  --raw PATH     also write the final screen's 4,000 bytes (character,\n"
    "                 attribute per cell) to PATH\n"
    "  --log          print the recorded events, one a line, in order:\n"
    "                   out 3D8 09         a port write (port and value in hex)\n"
    "                   int10 1003 bl=00   a blink request (bl in hex)\n"
    "                   cursor 6 7         a cursor shape set (start and end line)\n"
    "                   bell               character 7 written to standard output\n"
    "                   delay 2000         a delay in ms\n"
    "  --dir DIR      the folder that stands for the current disk directory\n"
    "                 (default: the current directory)\n"
    "  --printer S    ready (default), busy, offline, paperout or error\n"
    "  --lpt1 PATH    the file that receives every byte sent to LPT1\n"
    "  --full-after N the disk takes N bytes of file output, then every write fails\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Keys, separated by blanks: one character is that plain key; \"text\" types\n"
    "each character (\\\" and \\\\ inside); 0xNN is the plain key with code NN;\n"
    "ext:N the extended key with scan code N; names: Esc Enter Backspace Tab Space\n"
    "Up Down Left Right PgUp PgDn Home End Ins Del F1..F10 Shift-F1..Shift-F10\n"
    "Ctrl-F1..Ctrl-F10 Alt-F1..Alt-F10 Ctrl-PgUp Ctrl-PgDn Alt-0..Alt-9\n"
    "Alt-A..Alt-Z Ctrl-Break; --click COL,ROW a click of the pointer at that cell\n"
    "(column 1..80, row 1..25). A token prefixed with + is typed ahead: pending\n"
    "as soon as the key before it has been read.\n"
    "\n"
    "Exit status: 0 when the run ended (the reader ended or waited for a key that\n"
    "was not given), 2 for bad usage or input or an output that cannot be written,\n"
    "3 when the simulator caught a fault of the program.\n";

// Returns the status for bad usage, input or output, so a caller can report and end in one
// statement.
int Refuse(const std::string& message) {
    std::cerr << "docsim: " << message << "\n";
    return 2;
}

// The status to end with once standard output has taken everything: a
// screen lost on a full disk must not look like a run that went well.
int Flushed(int status) {
    // Cleared first so that a reason left by some earlier call is not reported as this one's. The
    // ferror test also catches a write that failed before the flush, when the flush itself may
    // have nothing left to do.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    return Refuse(std::string("cannot write standard output") + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

bool ParsePrinter(const std::string& name, sim::PrinterStatus& status) {
    static const struct { const char* name; sim::PrinterStatus status; } kStates[] = {
        {"ready", sim::PrinterStatus::Ready},       {"busy", sim::PrinterStatus::Busy},
        {"offline", sim::PrinterStatus::Offline},   {"paperout", sim::PrinterStatus::PaperOut},
        {"error", sim::PrinterStatus::Error}};
    for (const auto& state : kStates)
        if (name == state.name) {
            status = state.status;
            return true;
        }
    return false;
}

bool ParseCount(const std::string& text, long long& value) {
    // Digits only, so no sign or blank gets through, and at most 15 of them, which long long can
    // hold: std::stoll therefore cannot throw here.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoll(text);
    return true;
}

bool IsFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads the file in one go: built readers are over a megabyte. A folder or an
// unreadable file is refused like a missing one.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    struct stat info {};
    // Tested on the open handle, because on some systems fopen succeeds on a folder when reading.
    bool failed = fstat(fileno(in), &info) != 0 || S_ISDIR(info.st_mode);
    if (!failed && S_ISREG(info.st_mode)) {
        // Sized once from the file's length, then cut back to what fread delivered, so a file that
        // shrank in between leaves no zero bytes at the end.
        bytes.resize(static_cast<size_t>(info.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    }
    // Pipes and a file that grew while read: whatever remains.
    uint8_t chunk[65536];
    // Runs for regular files too, where it normally gets 0 at once. A file that reports size 0 but
    // has content is read entirely here.
    size_t got = 0;
    while (!failed && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // Has to come before fclose, after which the stream can no longer be asked. A read error makes
    // the whole call fail, though bytes may already hold part of the file.
    failed = failed || std::ferror(in) != 0;
    std::fclose(in);
    return !failed;
}

// Fills config from the options; FILE is returned in file. Returns -1 to go
// on, or the exit status to end with.
int ParseArguments(int argc, char** argv, sim::SimConfig& config, std::string& file, std::string& rawPath) {
    // Shared by both loops: when the options end, i stands at FILE, and what follows it belongs to
    // the reader.
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << host::VersionLine("docsim") << "\n";
            return 0;
        }
        // Ends the options explicitly, so that a FILE whose name begins with a dash can be given.
        if (arg == "--") {
            ++i;
            break;
        }
        // The first argument that is no option ends the options, and a lone "-" counts as such. In
        // "docsim FILE --log" the --log therefore goes to the reader as a parameter.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--attrs") config.attrs = true;
        else if (arg == "--every") config.every = true;
        else if (arg == "--log") config.log = true;
        else {
            static const char* const kWithValue[] = {"--display", "--keys", "--raw", "--dir",
                                                     "--printer", "--lpt1", "--full-after"};
            // The name is checked before its value is looked for, so an unknown option in last
            // place is reported as unknown and not as lacking a value.
            bool known = false;
            for (const char* name : kWithValue) known = known || arg == name;
            if (!known) return Refuse("unknown option " + arg + " (see docsim --help)");
            if (i + 1 >= argc) return Refuse("option " + arg + " needs a value");
            // Whatever comes next is the value, even with a dash in front: "--raw --log" names a
            // file "--log" and turns no logging on. The increment makes the loop step over it.
            std::string value = argv[++i];
            std::string error;
            long long count = 0;
            if (arg == "--display" && !sim::ParseAdapter(value.c_str(), config.adapter))
                return Refuse("bad --display " + value + ": use vga, ega, cga or mda");
            if (arg == "--keys" && !sim::ParseKeys(value, config.keys, error)) return Refuse(error);
            if (arg == "--raw") rawPath = value;
            if (arg == "--dir") {
                // Checked while parsing, so a wrong folder is refused before FILE is read or
                // anything runs.
                if (!IsFolder(value)) return Refuse("--dir " + value + " is not a folder");
                config.dir = value;
            }
            if (arg == "--printer" && !ParsePrinter(value, config.printer))
                return Refuse("bad --printer " + value + ": use ready, busy, offline, paperout or error");
            if (arg == "--lpt1") config.lpt1Path = value;
            if (arg == "--full-after") {
                if (!ParseCount(value, count)) return Refuse("bad --full-after " + value + ": a byte count");
                config.fullAfter = count;
            }
        }
    }
    if (i >= argc) return Refuse("no FILE given (see docsim --help)");
    file = argv[i++];
    for (; i < argc; ++i) config.params.push_back(argv[i]);
    // Lies outside the exit statuses, which start at 0, so main can tell "go on" from a finished
    // --help.
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    sim::SimConfig config;
    std::string file, rawPath;
    int status = ParseArguments(argc, argv, config, file, rawPath);
    // Help and version text also goes through the flush check. It was written with std::cout,
    // which by default shares its output with stdout, so flushing stdout covers it.
    if (status >= 0) return Flushed(status);

    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) return Refuse("cannot read " + file);
    std::string error;
    if (!blockfile::Find(bytes, config.block, error)) return Refuse(file + ": " + error);
    if (!config.lpt1Path.empty()) {
        // Tries the path before the run, so a bad one is refused before any screen is printed.
        // Append mode creates a missing file but leaves the content of an existing one alone.
        std::ofstream probe(config.lpt1Path, std::ios::binary | std::ios::app);
        if (!probe) return Refuse("cannot write --lpt1 " + config.lpt1Path);
    }

    sim::SimResult result = sim::Run(config);
    // Written before the fault is looked at, so the output gathered up to a fault is still
    // printed. The explicit length lets zero bytes through.
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    status = result.fault.empty() ? 0 : 3;
    // status is 0 or 3 here and Flushed gives 2 on failure, so any difference means that the
    // output was lost and the reason already reported.
    if (Flushed(status) != status) return 2;
    // From here on a refusal returns 2 even when the run ended in a fault, so an output file that
    // cannot be written hides status 3.
    if (!rawPath.empty()) {
        std::ofstream raw(rawPath, std::ios::binary | std::ios::trunc);
        // sizeof gives the full screen only while page is an array member; with a pointer it would
        // be the pointer's own size.
        raw.write(reinterpret_cast<const char*>(result.page), sizeof result.page);
        if (!raw) return Refuse("cannot write --raw " + rawPath);
    }
    // The screens stand; the printer's bytes did not all reach their file.
    if (!result.lpt1FileError.empty())
        return Refuse("cannot write --lpt1 " + config.lpt1Path + ": " + result.lpt1FileError);
    return status;
}
