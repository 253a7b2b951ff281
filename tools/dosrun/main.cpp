// dosrun: runs a DOS .COM in DOSBox, headless, types a key script into it by
// docsim's rules and prints its final screen as docsim does.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "feed_files.h"
#include "platform/sim/sim.h"

// KEYFEED.COM, the DOS side, built into this tool (keyfeed_image.cpp).
extern const unsigned char kKeyFeedImage[];
extern const unsigned kKeyFeedImageSize;

namespace {

// The limits in this text are typed in by hand, so it has to change along with the code: the 60
// and 20 seconds are those of the default in ParseArguments, and the exit statuses 2 and 3 are
// those of Refuse and main.
const char kUsage[] =
    "dosrun [options] PROGRAM.COM [PARAM...]\n"
    "  PROGRAM.COM     the DOS program to run (a .COM image, or an .EXE: MZ first, any size); PARAM... its\n"
    "                  command-line parameters, each after a blank as DOS passes them: 126 characters in\n"
    "                  all at most\n"
    "  --machine KIND  vga (default; DOSBox machine=vgaonly), ega, cga or mda (machine=hercules)\n"
    "  --keys TOKENS   the keys typed, in order, as one argument: docsim's key tokens (docsim --help)\n"
    "  --attrs         after the text of the screen, its attribute bytes, as docsim prints them\n"
    "  --raw PATH      also write the final screen's 4,000 bytes (character, attribute per cell) to PATH\n"
    "  --dir DIR       the folder mounted as the current DOS directory, C: (default: the current directory);\n"
    "                  files the program writes land there\n"
    "  --batch FILE    several runs in one DOSBox start: one a line, the key tokens, then optionally a tab\n"
    "                  and the parameters as typed after a program's name (they replace PARAM...), and a\n"
    "                  tab and another program to run than PROGRAM.COM; empty lines and lines starting with\n"
    "                  # are skipped; each run's output starts with \"=== N\"\n"
    "  --timeout SECS  the limit for the whole DOSBox start (default 60, and 20 more per run of a batch)\n"
    "  --help          this text\n"
    "\n"
    "Keys are typed as docsim types them: at the program's idle moments (a key read with none waiting, or\n"
    "a second key test in a row), a + token as soon as the key before it was read. The final screen is the\n"
    "one at the first idle moment after the last key (the run then ends through the program's Ctrl-Break\n"
    "exit: \"waiting\"), or the last one when the program ended (\"exit N\"). A --click COL,ROW is the left\n"
    "button of a mouse, pressed and let go on that cell, which the driver stands in for at INT 33h: a program\n"
    "that asks the mouse (the large reader) takes it, any other never sees it.\n"
    "\n"
    "Needs dosbox. Exit status: 0 when every run ended or waited, 2 for bad usage or input, 3 when DOSBox\n"
    "failed, ran out of time or a program could not be started.\n";

// A .COM is loaded into one 64 KB segment behind the 256 bytes of its program segment prefix, so
// 0x10000 - 0x100 = 0xFF00 bytes are the most it can have. The limit is not applied to images that
// start with MZ.
constexpr size_t kMaxComBytes = 0xFF00;

// Made by AddRun alone, which holds the number of keys to feed::kMaxKeys; its callers pass a tail
// that is empty or that TailOf has checked.
struct Run {
    std::vector<sim::SimKey> keys;
    std::string tail;    // the program's command tail, as DOS keeps it
    size_t program = 0;  // in Options::programs
};

struct Options {
    // Already in DOSBox's spelling, since Config writes it out unchanged; ParseMachine translates
    // what the user typed.
    std::string machine = "vgaonly";
    bool attrs = false;
    std::string rawPath;
    std::string dir = ".";
    // The position in this list is also the number in the file name P<n>.COM in the work folder,
    // so entries must not be reordered once a Run refers to them.
    std::vector<std::string> programs;  // PROGRAM.COM first, then those a batch names
    // 0 means that no --timeout was given; ParseArguments puts the default in its place before it
    // returns -1.
    int timeout = 0;
    std::vector<Run> runs;
};

// Returns the status for bad usage or input, so that a caller can report and leave in one
// statement.
int Refuse(const std::string& message) {
    std::cerr << "dosrun: " << message << "\n";
    return 2;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An empty file counts as read and gives empty data, so callers that need content have to test for
// it themselves.
bool ReadFile(const std::string& path, std::string& data) {
    // On POSIX systems a folder can often be opened for reading and fails only at the read, so it
    // is turned away before the open.
    if (IsFolder(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    data = all.str();
    return !in.bad();
}

// Replaces a file that is already there. A failed open leaves the stream in its failed state, in
// which the write does nothing, so the one test at the end covers the open too.
bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// The command tail DOS gives a program typed with these parameters: each
// after a blank, blanks within them kept (the program's own rule splits
// them). It reaches the program through the key file, not a DOSBox command
// line, so any character but the CR that ends a tail may be in it.
bool TailOf(const std::vector<std::string>& params, std::string& tail, std::string& error) {
    tail.clear();
    for (const std::string& p : params) {
        if (p.empty() || p.find('\r') != std::string::npos) {
            error = "parameter \"" + p + "\" cannot be passed on a DOS command line (empty, or with a CR)";
            return false;
        }
        // The blank in front counts towards the limit: "/A" and "x y" give " /A x y", 7
        // characters. No parameters at all give an empty tail.
        tail += " " + p;
    }
    if (tail.size() > feed::kMaxTail) {
        error = "the parameters make a command tail of " + std::to_string(tail.size()) + " characters; DOS takes " +
                std::to_string(feed::kMaxTail) + " at most";
        return false;
    }
    return true;
}

// The run is appended only after both checks have passed, so a refused one leaves options.runs as
// it was. ParseKeys supplies the error text for a bad token.
bool AddRun(const std::string& keys, const std::string& tail, size_t program, Options& options, std::string& error) {
    Run run;
    run.program = program;
    run.tail = tail;
    if (!sim::ParseKeys(keys, run.keys, error)) return false;
    if (run.keys.size() > feed::kMaxKeys) {
        error = "more than " + std::to_string(feed::kMaxKeys) + " keys in one run";
        return false;
    }
    options.runs.push_back(std::move(run));
    return true;
}

// Adds one run per usable line to options.runs. PROGRAM.COM must already be options.programs[0],
// because a line that names no program gets index 0. The first bad line ends the reading, and its
// error carries the path and line number.
bool ReadBatch(const std::string& path, Options& options, std::string& error) {
    std::string data;
    if (!ReadFile(path, data)) {
        error = "cannot read --batch " + path;
        return false;
    }
    std::istringstream lines(data);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before the skipping below, so that the number in an error message is the one an
        // editor shows, blank lines and # lines included.
        ++number;
        // getline removes only the LF; a file with DOS line ends would otherwise leave a CR at the
        // end of its last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // KEYS, then optionally a tab and the parameters, a tab and a program.
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        // The parameters as typed after a program's name, blanks and all.
        std::string tail;
        // A field with nothing but blanks counts as no parameters, which leaves the tail empty.
        // This lets a line name a program without giving it any.
        const bool params = fields.size() > 1 && fields[1].find_first_not_of(' ') != std::string::npos;
        // The whole field goes in as a single parameter, so the blanks typed inside it stay as
        // they are: "a  b" becomes " a  b".
        if (params && !TailOf({fields[1]}, tail, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        size_t program = 0;
        // Each program is listed once however many lines name it. With PROGRAM.COM at 0, the first
        // line naming B.COM adds it as 1, and later lines naming B.COM get 1 again. Names are
        // compared as text, so two spellings of one path make two entries.
        if (fields.size() > 2 && !fields[2].empty()) {
            while (program < options.programs.size() && options.programs[program] != fields[2]) ++program;
            if (program == options.programs.size()) options.programs.push_back(fields[2]);
        }
        if (!AddRun(fields.empty() ? "" : fields[0], tail, program, options, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (options.runs.empty()) {
        error = "--batch " + path + " holds no runs";
        return false;
    }
    return true;
}

// Leaves machine untouched when the kind is unknown, and the caller then refuses the option.
bool ParseMachine(const std::string& kind, std::string& machine) {
    static const struct { const char* kind; const char* machine; } kMachines[] = {
        {"vga", "vgaonly"}, {"ega", "ega"}, {"cga", "cga"}, {"mda", "hercules"}};
    for (const auto& m : kMachines)
        if (kind == m.kind) {
            machine = m.machine;
            return true;
        }
    return false;
}

// Returns -1 to go on, or the exit status to end with.
int ParseArguments(int argc, char** argv, Options& options) {
    std::string keys, batch;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // Ends the options, so that a program whose name starts with a dash can be given after it.
        if (arg == "--") {
            ++i;
            break;
        }
        // The first argument that is no option is the program. The scan stops here, so everything
        // after it, dashes and all, belongs to the program's parameters. A lone "-" counts as a
        // program name as well.
        if (arg.size() < 2 || arg[0] != '-') break;
        if (arg == "--attrs") {
            options.attrs = true;
            continue;
        }
        static const char* const kWithValue[] = {"--machine", "--keys", "--raw", "--dir", "--batch", "--timeout"};
        bool known = false;
        for (const char* name : kWithValue) known = known || arg == name;
        if (!known) return Refuse("unknown option " + arg + " (see dosrun --help)");
        if (i + 1 >= argc) return Refuse("option " + arg + " needs a value");
        // The next argument is taken as the value whatever it looks like, even if it starts with a
        // dash.
        const std::string value = argv[++i];
        if (arg == "--machine" && !ParseMachine(value, options.machine))
            return Refuse("bad --machine " + value + ": use vga, ega, cga or mda");
        if (arg == "--keys") keys = value;
        if (arg == "--raw") options.rawPath = value;
        if (arg == "--batch") batch = value;
        if (arg == "--dir") {
            if (!IsFolder(value)) return Refuse("--dir " + value + " is not a folder");
            // Config puts the path between double quotes in the mount command, and a quote within
            // it would end it early.
            if (value.find('"') != std::string::npos) return Refuse("--dir " + value + ": DOSBox cannot mount a path with a quote");
            options.dir = value;
        }
        if (arg == "--timeout") {
            // Five digits at most keep the value at 99999 or less, so std::stoi cannot overflow or
            // throw. Zero is refused because it is the mark for "not given".
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) == 0)
                return Refuse("bad --timeout " + value + ": a number of seconds");
            options.timeout = std::stoi(value);
        }
    }
    if (i >= argc) return Refuse("no PROGRAM.COM given (see dosrun --help)");
    // Has to come before ReadBatch, which counts on PROGRAM.COM having index 0.
    options.programs.push_back(argv[i++]);
    std::vector<std::string> params(argv + i, argv + argc);
    std::string error;
    if (!batch.empty()) {
        if (!keys.empty() || !params.empty()) return Refuse("--batch takes the keys and parameters from its file");
        if (!options.rawPath.empty()) return Refuse("--raw is for a single run, not a batch");
        if (!ReadBatch(batch, options, error)) return Refuse(error);
    } else {
        std::string tail;
        if (!TailOf(params, tail, error) || !AddRun(keys, tail, 0, options, error)) return Refuse(error);
    }
    // There is at least one run by now, so the subtraction cannot wrap. One run gets 60 seconds,
    // four get 60 + 20 * 3 = 120.
    if (options.timeout == 0) options.timeout = 60 + 20 * static_cast<int>(options.runs.size() - 1);
    return -1;
}

// Builds the file that KEYFEED.COM is given for one run: a length byte, the tail, then four bytes
// per key up to the end of the file. A tail of 3 characters and 2 keys make 1 + 3 + 2 * 4 = 12
// bytes. The DOS side depends on this layout, so both must change together.
std::string KeyFile(const Run& run) {
    std::string bytes(1, static_cast<char>(run.tail.size()));
    bytes += run.tail;
    for (const sim::SimKey& key : run.keys) {
        // The key's properties share one byte, one feed:: flag for each; the click flag is set
        // whenever the cell is not zero.
        bytes += static_cast<char>((key.extended ? feed::kExtended : 0) | (key.typeAhead ? feed::kTypedAhead : 0) |
                                   (key.ctrlBreak ? feed::kCtrlBreak : 0) | (key.cell ? feed::kClick : 0));
        bytes += static_cast<char>(key.code);
        // Low byte first: a cell of 0x050A is written as 0Ah, then 05h.
        bytes += static_cast<char>(key.cell & 0xFF);  // a click's column and row
        bytes += static_cast<char>(key.cell >> 8);
    }
    return bytes;
}

// Builds the DOSBox configuration, whose autoexec section does the whole job: it mounts the user's
// folder as C: and the work folder as D:, makes C: current, starts KEYFEED.COM once per run and
// leaves. Sound, joystick and serial devices are switched off, and the cycle count is fixed rather
// than left to DOSBox to adapt to the host.
std::string Config(const Options& options, const std::string& work) {
    std::ostringstream conf;
    conf << "[sdl]\nfullscreen=false\noutput=surface\n"
         << "[dosbox]\nmachine=" << options.machine << "\nmemsize=4\n"
         << "[render]\nframeskip=10\n"
         << "[cpu]\ncore=normal\ncputype=auto\ncycles=fixed 50000\n"
         << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n"
         << "[joystick]\njoysticktype=none\n[serial]\nserial1=disabled\nserial2=disabled\n"
         << "[dos]\nxms=false\nems=false\numb=false\nkeyboardlayout=none\n"
         << "[autoexec]\n@echo off\n"
         << "mount c \"" << options.dir << "\"\n"
         << "mount d \"" << work << "\"\n"
         << "c:\n";
    // The key and screen files are numbered by run, the program file by its index in the program
    // list, so runs of the same program share one image. Run 2 of program 0 becomes D:\KEYFEED.COM
    // D:\K2.BIN D:\S2.BIN D:\P0.COM.
    for (size_t n = 0; n < options.runs.size(); ++n) {
        conf << "D:\\KEYFEED.COM D:\\K" << n << ".BIN D:\\S" << n << ".BIN D:\\P" << options.runs[n].program
             << ".COM\n";
    }
    // Without this DOSBox would stay at its prompt after the last run, and RunDosBox would wait
    // until the time limit.
    conf << "exit\n";
    return conf.str();
}

// Starts DOSBox and waits for it, at most `seconds`; false (with a reason)
// when it could not start, failed or ran out of time.
bool RunDosBox(const std::string& work, int seconds, std::string& error) {
    const std::string log = work + "/dosbox.log";
    const pid_t child = fork();
    if (child < 0) {
        error = "cannot start DOSBox";
        return false;
    }
    if (child == 0) {
        // Gives the child a process group of its own, so that the kill at the time limit reaches
        // whatever it started too, but not dosrun. The parent makes the same call after the fork:
        // whichever runs first, the group exists before it is needed.
        setpgid(0, 0);
        // What DOSBox prints goes to a log in the work folder, which keeps it out of the screens
        // on standard output; main shows it only when RunDosBox fails. If the log cannot be
        // opened, the output stays where it was.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        // SDL's dummy drivers need neither a display nor a sound device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", work.c_str(), 1);  // DOSBox keeps its own files under HOME
        const std::string conf = work + "/dosrun.conf";
        execlp("dosbox", "dosbox", "-conf", conf.c_str(), "-exit", static_cast<char*>(nullptr));
        std::fprintf(stderr, "exec dosbox failed\n");
        // Reached only when exec failed. 127 is the status the parent looks for below, and _exit
        // leaves out the exit handlers and stdio buffers that the child inherited from the parent.
        _exit(127);
    }
    setpgid(child, child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the
        // clock. It comes before the deadline test, so a child that has already ended is not
        // reported as late.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The negative number addresses the whole process group. The waitpid after it collects
            // the killed child, so that no zombie is left and DOSBox itself is gone before the
            // work folder is removed.
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            error = "DOSBox did not finish within " + std::to_string(seconds) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        error = "dosbox could not be started: is it installed (Debian package dosbox)?";
        return false;
    }
    return true;
}

// Uses the overload that reports through an error code instead of throwing. A folder that cannot
// be removed is only mentioned on standard error and does not change the exit status.
void RemoveWork(const std::string& work) {
    std::error_code error;
    std::filesystem::remove_all(work, error);
    if (error) std::cerr << "dosrun: could not remove " << work << ": " << error.message() << "\n";
}

// Prints one run's screen file as docsim prints its final screen.
bool PrintRun(const std::string& path, bool attrs, const std::string& rawPath, std::string& error) {
    std::string data;
    // The exact size is required before anything is read at the fixed feed:: offsets below. A run
    // that wrote no file, or only part of one, ends here.
    if (!ReadFile(path, data) || data.size() != feed::kScreenFileBytes) {
        error = "the run left no screen";
        return false;
    }
    const uint8_t* page = reinterpret_cast<const uint8_t*>(data.data());
    const uint8_t how = static_cast<uint8_t>(data[feed::kEndAt]);
    // Through uint8_t, so that codes above 127 do not turn negative where char is signed: a byte
    // of FFh prints as 255. For a program that never started, the same byte holds the DOS error
    // number.
    const int code = static_cast<uint8_t>(data[feed::kCodeAt]);
    if (how == feed::kNotStarted) {
        error = "DOS could not start the program (error " + std::to_string(code) + ")";
        return false;
    }
    const int changedVector = static_cast<uint8_t>(data[feed::kVectorAt]);
    std::cout << "--- end\n" << sim::FormatScreen(page, attrs);
    if (how == feed::kExited) std::cout << "exit " << code << "\n";
    else std::cout << "waiting\n";
    if (!rawPath.empty() && !WriteFile(rawPath, data.substr(0, feed::kPageBytes))) {
        error = "cannot write --raw " + rawPath;
        return false;
    }
    // Tested last, so the screen is already printed and the --raw file written when this makes the
    // run count as failed. Zero means that there is nothing to report.
    if (changedVector != 0) {
        char text[80];
        std::snprintf(text, sizeof text, "the program ended with interrupt vector %02Xh not given back", changedVector);
        error = text;
        return false;
    }
    return true;
}

}  // namespace

// Checks all input first, then fills a work folder, lets one DOSBox start do every run, and prints
// the screens in run order. From mkdtemp on, each way out has to pass RemoveWork.
int main(int argc, char** argv) {
    Options options;
    const int status = ParseArguments(argc, argv, options);
    if (status >= 0) return status;

    // Every program is read and checked before the work folder exists, so a refusal here has
    // nothing to clean up.
    std::vector<std::string> images(options.programs.size());
    for (size_t n = 0; n < images.size(); ++n) {
        const std::string& program = options.programs[n];
        if (!ReadFile(program, images[n])) return Refuse("cannot read " + program);
        // An .EXE is stored under a .COM name as well; DOS recognises it by its MZ signature, not
        // by its extension.
        if (images[n].empty() || (images[n].size() > kMaxComBytes && images[n].compare(0, 2, "MZ") != 0))
            return Refuse(program + " is not a .COM image (empty, or larger than 65,280 bytes) nor an .EXE");
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dosrun.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name of the folder only after
    // this call. That is why work is copied from it afterwards.
    if (!mkdtemp(pattern.data())) return Refuse("cannot make a work folder in " + pattern);
    const std::string work = pattern;

    // The image's size is passed along because a program may contain zero bytes, at which a plain
    // C string would end. After the first failed write the remaining ones are skipped.
    bool written = WriteFile(work + "/KEYFEED.COM", std::string(reinterpret_cast<const char*>(kKeyFeedImage),
                                                                kKeyFeedImageSize)) &&
                   WriteFile(work + "/dosrun.conf", Config(options, work));
    for (size_t n = 0; n < images.size() && written; ++n)
        written = WriteFile(work + "/P" + std::to_string(n) + ".COM", images[n]);
    for (size_t n = 0; n < options.runs.size() && written; ++n)
        written = WriteFile(work + "/K" + std::to_string(n) + ".BIN", KeyFile(options.runs[n]));
    if (!written) {
        RemoveWork(work);
        return Refuse("cannot write the work folder " + work);
    }

    std::string error;
    if (!RunDosBox(work, options.timeout, error)) {
        std::cerr << "dosrun: " << error << "\n";
        std::string log;
        // The log lies in the work folder, so it must be read before RemoveWork.
        if (ReadFile(work + "/dosbox.log", log) && !log.empty()) std::cerr << "--- DOSBox said:\n" << log;
        RemoveWork(work);
        return 3;
    }
    int result = 0;
    for (size_t n = 0; n < options.runs.size(); ++n) {
        if (options.runs.size() > 1) std::cout << "=== " << n + 1 << "\n";
        // A failed run does not stop the ones after it; its error is reported and the exit status
        // stays 3 to the end.
        if (!PrintRun(work + "/S" + std::to_string(n) + ".BIN", options.attrs, options.rawPath, error)) {
            // Pushes out the text printed so far before the error goes to standard error, so that
            // the two appear in order when both go to the same place.
            std::cout.flush();
            std::cerr << "dosrun: run " << n + 1 << ": " << error << "\n";
            result = 3;
        }
    }
    std::cout.flush();
    RemoveWork(work);
    return result;
}
