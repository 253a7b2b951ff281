// The work fields of one print job, and the translation of one document
// character into printer or file output.
#pragma once

#include <stdint.h>

// The printer's escape byte, first of every printer command.
constexpr uint8_t kPrinterEscape = 0x1B;

// One job's record. PrintDocument clears it at the start of every job, so no
// answer or counter of an earlier job is ever used; only the viewer's
// PageLength outlives a job.
struct PrintJob {
    bool OutputToFile;      // a disk file, not the printer device
    bool SendPrinterCodes;  // printer: attribute codes become escape sequences
    bool SendStyleCodes;    // file: attribute codes are kept as raw bytes
    bool ScreenOnly;        // only the lines on rows 2 to 24
    bool PausePerPage;      // ask before every page after the first
    bool OutputError;       // the last PrintChar's write failed
    bool MidLine;           // a character went out since the last line end
    uint16_t RangeStart;    // first text position sent
    uint16_t RangeEnd;      // last text position sent
    uint16_t PageNumber;
    uint16_t LinesOnPage;   // line ends sent since the top of the page
};

// Writes what `code` becomes to the open PrintOutput and sets OutputError
// from the pending I/O result (clear when nothing was written).
void PrintChar(PrintJob& job, uint8_t code);
