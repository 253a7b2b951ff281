// Placeholder until the print job exists.
#include "printing/print_job.h"

void PrintDocument(ViewerState&) {}
