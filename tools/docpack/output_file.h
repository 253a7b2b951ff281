// docpack's output files: whole or not at all, and a file replaced keeps its
// mode and owner. What cp could not write, docpack does not replace.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>

namespace docpack {

// Writes data to path, or says why not in one line on err. A new file gets
// mode. A file that stands there already is refused unless it could be
// written in place (its mode, owner, a read-only file system); otherwise it
// is replaced through a file written beside it and renamed over it, with the
// old file's mode and owner, or, where only its owner or root could give a
// new file that owner (or the folder takes no new file), written in place
// after room for all of it is reserved. A symbolic link's file is written,
// not the link; devices and pipes are written straight.
bool WriteOutput(const std::string& path, const std::string& data, mode_t mode, std::ostream& err);

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode();

}  // namespace docpack
