// The one instance of the program-wide values.
#include "common/program.h"

ProgramWide Program;
