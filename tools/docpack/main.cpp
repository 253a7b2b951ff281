// docpack's entry: hands the command line to RunCommand.
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    int status = 1;
    errno = 0;
    try {
        status = docpack::RunCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {  // the last line of defence: one line, never an abort
        std::cerr << "docpack: " << e.what() << "\n";
        return 1;
    }
    // A summary or help lost on a full disk is a failure, not a success; the
    // failed write is the last call that set errno.
    std::cout.flush();
    if (status == 0 && !std::cout) {
        std::cerr << "docpack: cannot write standard output" << (errno ? std::string(": ") + std::strerror(errno) : "")
                  << "\n";
        return 1;
    }
    return status;
}
