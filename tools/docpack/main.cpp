// docpack's entry: hands the command line to RunCommand.
#include <exception>
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        return docpack::RunCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {  // the last line of defence: one line, never an abort
        std::cerr << "docpack: " << e.what() << "\n";
        return 1;
    }
}
