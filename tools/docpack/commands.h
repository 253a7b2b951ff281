// The docpack command line: build, patch, extract, check and html.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace docpack {

// Runs one command line (without the program name). Exit status: 0 done
// (warnings allowed), 1 the input is at fault and nothing was written, 2 the
// command line is wrong (or patch names no reader and no base reader is found).
int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

extern const char kHelp[];

}  // namespace docpack
