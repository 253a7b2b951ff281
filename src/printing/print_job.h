// The print dialog and the paged print job started by the P key.
#pragma once

struct ViewerState;

// Runs the whole print dialog and job; returns with the output closed.
void PrintDocument(ViewerState& state);
