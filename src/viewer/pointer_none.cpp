// Clicks in a build whose platform gives none (the .COM, which has no bytes
// to spare): the pointer key does nothing.
#include "viewer/viewer.h"

void HandleClick(const DocumentIndex&, ViewerState&) {}
