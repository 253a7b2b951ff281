// Running the built programs (docpack, docsim, the readers) as a user does:
// arguments, environment and input in; exit status, output and errors out.
#pragma once

#include <string>
#include <vector>

namespace support {

struct Command {
    std::vector<std::string> args;  // the program (a path, or a name looked up in PATH), then its arguments
    std::vector<std::string> env = {};  // NAME=value, over this process's environment
    std::string input = {};  // its standard input, then the end of input
    std::string dir = {};    // the folder it runs in; empty: this process's
    // A pseudo terminal of this size for its input, output and errors, as a
    // reader needs; 0: pipes.
    int columns = 0, rows = 0;
    int seconds = 60;  // a run past this is killed: far beyond what a loaded machine needs
};

struct Outcome {
    int status = -1;  // the exit status; -1 when a signal ended it or it ran past its limit
    int signal = 0;   // the signal that ended it, or 0
    bool timedOut = false;
    std::string out, err;  // on a pseudo terminal all it wrote is in out
};

// Runs the command and waits for it. A program that cannot be started exits
// with 127, saying why on its standard error.
Outcome Run(const Command& command);

// The same for shell text (sh -c), for tests whose commands are written so.
Outcome RunShell(const std::string& text, const std::string& dir = "");

}  // namespace support
