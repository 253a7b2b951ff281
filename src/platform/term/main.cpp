// The terminal reader's entry and end: answers --help and --version, writes
// the document as text when its output is no terminal, chooses the adapter
// and printer from the environment, starts the terminal and the core, and
// puts everything back when the program ends.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "host/plain_text.h"
#include "host/version.h"
#include "platform/platform.h"
#include "platform/term/terminal.h"

namespace {

const char kHelp[] =
    "usage: %s [SCHEME]\n"
    "Shows the document built into this program full screen in the terminal\n"
    "(80x24 or larger), with the PC's keys and colours; keys come from the\n"
    "terminal also when the standard input is not one. With the standard output\n"
    "not a terminal (a pipe, a file) it writes the document as plain text.\n"
    "\n"
    "  SCHEME     a colour scheme 0..18 instead of the document's colours; any other\n"
    "             single parameter shows \"Valid colours 0..18\" and ends, two or more\n"
    "             are ignored\n"
    "  --help     this text (alone on the command line)\n"
    "  --version  the version (alone on the command line)\n"
    "\n"
    "Keys: arrows, Space, PgUp/PgDn, Home/End and the wheel move (j k b < > too);\n"
    "F1 help; F or / find, R or n repeat; 1..9 follow a link on the screen,\n"
    "Alt-1..Alt-9 a menu pick, Alt-0 the main menu; P print or export when the\n"
    "document allows it; Esc or q quits; Ctrl-Z suspends (fg comes back). A click\n"
    "on a link's label or text follows it, on a word of the bottom row acts as its\n"
    "key; Shift with the mouse selects.\n"
    "\n"
    "Environment: NO_COLOR (not empty: monochrome), DOCREADER_DISPLAY (mda, cga,\n"
    "ega or vga), DOCREADER_PRINTER (LPT1: a path, or |command for /bin/sh), TERM.\n"
    "Exit status: 0, also after a bad SCHEME; 1 when the terminal goes away while\n"
    "the reader runs or its document block is damaged; 2 when it cannot be used.\n";

// The front end's own parameters: only as the one parameter, which the core
// would otherwise refuse as a colour; anything else reaches the core as given.
bool AnswerOwnParameter(int argc, char** argv) {
    if (argc != 2) return false;
    const std::string arg = argv[1];
    std::string name = argv[0];
    if (name.rfind('/') != std::string::npos) name.erase(0, name.rfind('/') + 1);
    if (name.empty()) name = "docreader";
    if (arg == "--help") {
        std::printf(kHelp, name.c_str());
    } else if (arg == "--version") {
        std::printf("%s\n", host::VersionLine(name).c_str());
    } else {
        return false;
    }
    return true;
}

// Standard output that is not a terminal gets the document as text, as a
// pager gives a pipe its file.
int WritePlainText() {
    std::string text;
    if (!plaintext::FromBlock(DocumentBlockBytes(), text)) {
        std::fputs("docreader: the document block is damaged\n", stderr);
        return 1;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "docreader: cannot write the document: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

// An exception nothing catches (here only a failed allocation throws) ends the
// program by abort(), as libstdc++'s default handler does, and the abort
// signal puts the terminal back. Taking that handler's place by its name
// keeps its demangler, which nothing else needs, out of the program.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    static const char kMessage[] = "docreader: out of memory\n";
    ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    std::abort();
}
}  // namespace __gnu_cxx

int main(int argc, char** argv) {
    if (AnswerOwnParameter(argc, argv)) return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    if (!isatty(STDOUT_FILENO)) return WritePlainText();
    std::setlocale(LC_ALL, "");
    term::Terminal& t = term::TheTerminal();
    t.argc = argc;
    t.argv = argv;
    term::Adapter adapter;
    std::string reason;
    term::TerminalTraits traits;
    const char* error = nullptr;
    if (!term::ProbeTerminal(traits, error)) {
        std::fprintf(stderr, "%s\n", error);
        return 2;
    }
    if (!term::ChooseAdapter(std::getenv("DOCREADER_DISPLAY"), std::getenv("NO_COLOR"), traits.colours, adapter,
                             reason)) {
        std::fprintf(stderr, "docreader: %s\n", reason.c_str());
        return 2;
    }
    t.display.Reset(adapter);
    t.files = std::make_unique<term::FileTable>(term::ChoosePrinter(std::getenv("DOCREADER_PRINTER")));
    if (!term::StartTerminal(t, error)) {
        std::fprintf(stderr, "%s\n", error);
        return 2;
    }
    t.files->watch = term::TerminalKeyWatch();
    StartReader();
}

// What the program leaves on its screen stays readable after the alternate
// screen is gone: the terminal shows it on the screen the shell comes back to,
// and what the printer commands wrote after it.
void EndProgram(uint8_t exitCode) {
    term::Terminal& t = term::TheTerminal();
    const int commandOutput = t.files ? t.files->TakeCommandOutput() : -1;
    t.files.reset();  // closes outputs, waits briefly for a printer command
    std::string leftover = term::LeftoverText(t.display, term::Presenter::UnicodeLocale());
    term::StopTerminal(t);
    std::fputs(leftover.c_str(), stdout);
    std::fflush(stdout);
    term::ShowCommandOutput(commandOutput);
    std::exit(exitCode);
}
