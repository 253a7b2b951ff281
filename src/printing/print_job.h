// The print dialog and the paged print job started by the P key.
#pragma once

#include <stdint.h>

#include "common/pstring.h"
#include "printing/print_char.h"

struct DocumentIndex;
struct ViewerState;

// The page length a run starts with, and the one an entry that is no number
// falls back to.
constexpr uint8_t kDefaultPageLength = 66;

// Runs the whole print dialog and job; returns with the output closed. The
// document rows are never touched; the caller redraws the status row.
void PrintDocument(const DocumentIndex& index, ViewerState& state);

// The steps the job is made of.

// question + " ? (Y/N) " on row 25; waits for Y or N (either case; nothing
// cancels), keeps the answer in CurrentKey and redraws the status row.
bool AskYesNo(const DocumentIndex& index, ViewerState& state, const char* question);
// The first parallel printer is not busy, selected, has paper and no error.
bool PrinterReady();
// The page-number line and five empty lines of the current page.
void PrintPageHeader(const PrintJob& job);
void ShowPrintingBanner();
