// Where docpack finds the base readers it patches when the command line
// names none: beside its own binary, installed or in the build tree.
#pragma once

#include <string>
#include <vector>

namespace docpack {

// The places a base reader called name may be, best first, for a docpack
// whose binary lies in programDir: the installed lib/docreader folder
// (by its file name alone), then programDir itself (by name as given).
std::vector<std::string> BaseReaderPlaces(const std::string& programDir, const std::string& name);

// The first of BaseReaderPlaces that is a regular file, for the running
// docpack; false with why (the places looked at) when there is none.
bool FindBaseReader(const std::string& name, std::string& path, std::string& why);

}  // namespace docpack
