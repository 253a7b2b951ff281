// The one version every program of the project reports: the project's version,
// with the git description of the checkout it was built from when there is one.
#pragma once

#include <string>

namespace host {

extern const char kVersion[];

// "NAME VERSION", the line a program's --version prints.
std::string VersionLine(const std::string& program);

}  // namespace host
