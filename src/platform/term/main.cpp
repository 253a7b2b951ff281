// The terminal reader's entry and end: chooses the adapter and printer from
// the environment, starts the terminal and the core, and puts everything back
// when the program ends.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/term/terminal.h"

int main(int argc, char** argv) {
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
    t.video = term::InitialVideoState(adapter);
    t.files = std::make_unique<term::FileRunTime>(term::ChoosePrinter(std::getenv("DOCREADER_PRINTER")));
    if (!term::StartTerminal(t, error)) {
        std::fprintf(stderr, "%s\n", error);
        return 2;
    }
    t.files->watch = term::TerminalKeyWatch();
    StartReader();
}

// What the program leaves on its screen stays readable after the alternate
// screen is gone: the terminal shows it on the screen the shell comes back to.
void EndProgram(uint8_t exitCode) {
    term::Terminal& t = term::TheTerminal();
    t.files.reset();  // closes outputs, waits for a printer command
    std::string leftover = term::LeftoverText(t.page, term::Presenter::UnicodeLocale());
    term::StopTerminal(t);
    std::fputs(leftover.c_str(), stdout);
    std::fflush(stdout);
    std::exit(exitCode);
}
