// docpack's entry: hands the command line to RunCommand.
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return docpack::RunCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                               std::cout, std::cerr);
}
