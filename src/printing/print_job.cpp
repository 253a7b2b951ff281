// The print dialog and the paged print job started by the P key: questions on
// row 25, the range, opening and closing the output, page layout and messages.
#include "printing/print_job.h"

#include "common/console_text.h"
#include "common/keys.h"
#include "common/number.h"
#include "common/program.h"
#include "common/viewer_state.h"
#include "page/renderer.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "prompts/field.h"
#include "screen/video.h"
#include "status/status.h"
#include "text/index.h"

namespace {

constexpr uint8_t kFormFeed = 0x0C;

// Printer status request (INT 17h AH=02h) for the first port, and the bits
// that must read "not busy, selected" with "out of paper" and "error" clear.
constexpr uint16_t kReadPrinterStatus = 0x0200;
constexpr uint16_t kFirstPrinter = 0;
constexpr uint8_t kStatusMask = 0xB8;
constexpr uint8_t kStatusReady = 0x90;

// Page layout: a page holds PageLength - kPageMargin text lines (six header
// lines above, six lines left for the form feed below). The last page is
// filled up to kFilledLines text lines whatever the page length.
constexpr uint8_t kPageMargin = 12;
constexpr uint8_t kFilledLines = 60;
constexpr uint8_t kPageNumberWidth = 73;
constexpr uint8_t kHeaderBlankLines = 5;

constexpr int32_t kMinPageLength = 13;
constexpr int32_t kMaxPageLength = 199;
constexpr uint8_t kPageLengthColumn = 24;
constexpr uint8_t kPageLengthWidth = 5;
constexpr uint8_t kFileNameColumn = 15;
constexpr uint8_t kFileNameWidth = 28;

const char kPrinterNotReady[] = "   PRINTER NOT READY   ";
const char kOutOfDiskSpace[] = "Out of disk space";

// The one print job: static, so that the 16-bit build reaches its parts at
// fixed addresses rather than through the stack pointer.
PrintJob theJob;

void WriteDialogText(const char* text) { WritePrompt(1, text); }

// Reads raw keys until one of accepted arrives (after upper-casing) and
// returns it. The two bytes of an extended key are tested like typed ones.
uint8_t ReadAnswer(const char* accepted) {
    for (;;) {
        uint8_t key = UpperCase(ReadKey());
        for (const char* a = accepted; *a != 0; ++a) {
            if (key == static_cast<uint8_t>(*a)) return key;
        }
    }
}

void ReportFailure(const DocumentIndex& index, const char* message) {
    SoundBell();
    ShowMessage(index, message);
}

// Closes PrintOutput. A file's last buffer is written here, so a failure
// now is a lost tail and is reported like any other failed write. A printer
// whose close fails did not take the job; its earlier write errors are not
// reported, as while it printed.
void CloseOutput(const DocumentIndex& index, const PrintJob& job) {
    IoResult();
    CloseFile(PrintOutput);
    if (IoResult() != 0) ReportFailure(index, job.OutputToFile ? kOutOfDiskSpace : kPrinterNotReady);
}

bool FileExists(const PString& name) {
    AssignFile(ProbeFileSlot, name.Chars, name.Length);
    ResetFile(ProbeFileSlot);
    if (IoResult() != 0) return false;
    CloseFile(ProbeFileSlot);
    IoResult();
    return true;
}

// Step 2: the destination; false when Esc ends the job.
bool ChooseDestination(const DocumentIndex& index, PrintJob& job) {
    job.OutputToFile = false;
    if (!index.FileAllowed) return true;
    WriteDialogText("Send to <P>rinter or <F>ile ? ");
    uint8_t key = ReadAnswer("PF\x1B");
    if (key == kEscKey) return false;
    job.OutputToFile = key == 'F';
    DrawStatusLine(index);
    return true;
}

// Step 3: the whole body or the lines on rows 2 to 24; false on Esc.
bool ChooseRange(const DocumentIndex& index, const ViewerState& state, PrintJob& job) {
    WriteDialogText("<S>creen only or <W>hole manuscript ? ");
    uint8_t key = ReadAnswer("SW\x1B");
    if (key == kEscKey) return false;
    job.ScreenOnly = key == 'S';
    if (job.ScreenOnly) {
        uint16_t top = state.BottomLine > kLinesAboveBottom ? TopLine(state) : 1;
        uint16_t last = state.BottomLine < index.LastLine ? state.BottomLine : index.LastLine;
        job.RangeStart = index.LineTable[top];
        job.RangeEnd = index.LineTable[last + 1] - 1;
    }
    DrawStatusLine(index);
    return true;
}

// The page-length field, offered until it holds a number in range; false on
// Esc, with PageLength as it stands then.
bool AskPageLength(ViewerState& state) {
    WriteDialogText("Printing page length:  ");
    PString entry;
    Clear(entry);
    AppendNumber(entry, state.PageLength, 0);
    for (;;) {
        EditField(kPageLengthColumn, kStatusRow, entry, kPageLengthWidth, Program.FieldAccepted);
        if (Program.FieldAccepted == 0) return false;
        int32_t value = 0;
        if (!TextToNumber(entry, value)) {
            state.PageLength = kDefaultPageLength;
            Clear(entry);
            AppendNumber(entry, kDefaultPageLength, 0);
        } else if (value < kMinPageLength || value > kMaxPageLength) {
            Clear(entry);
            AppendNumber(entry, value, 0);
            CutTo(entry, kPageLengthWidth);
        } else {
            state.PageLength = static_cast<uint8_t>(value);
            return true;
        }
    }
}

// Step 5: page length, pause and codes, then LPT1 opened and told the page
// length. False when Esc ends the job before anything is opened.
bool SetUpPrinter(const DocumentIndex& index, ViewerState& state, PrintJob& job) {
    if (!job.ScreenOnly) {
        if (!AskPageLength(state)) return false;
        DrawStatusLine(index);
        job.PausePerPage = AskYesNo(index, state, "Pause after each page");
    }
    job.SendPrinterCodes = AskYesNo(index, state, "Send standard Epson printer codes");
    ShowPrintingBanner();
    constexpr uint8_t kDevice[] = {'L', 'P', 'T', '1'};
    AssignFile(PrintOutput, kDevice, sizeof kDevice);
    RewriteFile(PrintOutput);
    IoResult();  // a printer that fails is not reported
    const uint8_t setPageLength[] = {kPrinterEscape, 'C', state.PageLength};
    WriteFileString(PrintOutput, setPageLength, sizeof setPageLength);
    return true;
}

// Step 6: style codes, the file name and the overwrite question, then the
// file created. False when the job ends here; nothing is then open.
bool SetUpFile(const DocumentIndex& index, ViewerState& state, PrintJob& job) {
    job.SendStyleCodes = AskYesNo(index, state, "Send special style characters to file");
    WriteDialogText("Send to file: ");
    PString name = Text("OUTFILE");
    EditField(kFileNameColumn, kStatusRow, name, kFileNameWidth, Program.FieldAccepted);
    if (Program.FieldAccepted == 0) return false;
    DrawStatusLine(index);
    // An empty name would stand for the console; it names no file.
    if (name.Length == 0) {
        ShowMessage(index, "File not found");
        return false;
    }
    if (FileExists(name) && !AskYesNo(index, state, "File already exists.  Overwrite")) return false;
    AssignFile(PrintOutput, name.Chars, name.Length);
    RewriteFile(PrintOutput);
    if (IoResult() != 0) {
        ShowMessage(index, "File not found");
        return false;
    }
    WriteDialogText("  SENDING TO FILE ");
    return true;
}

// A key waiting is read and dropped; true when it was Esc.
bool CancelRequested() { return KeyPressed() && ReadKey() == kEscKey; }

// Hands one character to PrintChar. False when a file write failed: the
// reader has been told and the output is closed with what it holds.
bool Send(const DocumentIndex& index, PrintJob& job, uint8_t c) {
    PrintChar(job, c);
    if (!job.OutputToFile || !job.OutputError) return true;
    ReportFailure(index, kOutOfDiskSpace);
    CloseFile(PrintOutput);
    IoResult();  // the failure is already reported
    return false;
}

// The form feed, the optional pause and the next header; false when the
// reader answers N to the pause (the output is still open).
bool BreakPage(const DocumentIndex& index, ViewerState& state, PrintJob& job) {
    if (!job.OutputToFile) WriteFileChar(PrintOutput, kFormFeed);
    ++job.PageNumber;
    if (job.PausePerPage) {
        // An Esc typed while the form feed went out cancels before the question.
        if (CancelRequested() || !AskYesNo(index, state, "Continue with next page")) return false;
        ShowPrintingBanner();
    }
    if (!job.OutputToFile) PrintPageHeader(job);
    job.LinesOnPage = 0;
    return true;
}

// Steps 8 and 9: sends RangeStart .. RangeEnd with page breaks and fills the
// last page. Returns with PrintOutput closed however the job ended.
void SendRange(const DocumentIndex& index, ViewerState& state, PrintJob& job) {
    uint16_t p = job.RangeStart;
    while (p <= job.RangeEnd) {
        if (CancelRequested()) {
            DrawStatusLine(index);
            CloseOutput(index, job);
            return;
        }
        bool pageFull = job.LinesOnPage == state.PageLength - kPageMargin && !job.MidLine;
        if (pageFull && !BreakPage(index, state, job)) {
            CloseOutput(index, job);
            return;
        }
        // A link's code and line number never reach the output; attribute
        // codes right after the link code do. Links side by side are all
        // passed over, as the screen hides them all: a lone link code would
        // reach the printer as a control byte.
        while (p <= job.RangeEnd && TextAt(index, p) == kLinkCode) {
            for (++p; p <= job.RangeEnd && IsAttributeCode(TextAt(index, p)); ++p) {
                if (!Send(index, job, TextAt(index, p))) return;
            }
            while (p <= job.RangeEnd && IsDigit(TextAt(index, p))) ++p;
        }
        if (p > job.RangeEnd) break;
        uint8_t c = TextAt(index, p);
        if (!Send(index, job, c)) return;
        job.MidLine = c != kLineEnd;
        if (c == kLineEnd) ++job.LinesOnPage;
        ++p;
    }
    if (!job.OutputToFile) {
        for (uint16_t n = job.LinesOnPage; n < kFilledLines; ++n) WriteFileLineEnd(PrintOutput);
    }
    CloseOutput(index, job);
}

}  // namespace

bool AskYesNo(const DocumentIndex& index, ViewerState& state, const char* question) {
    WritePrompt(WritePrompt(1, question), " ? (Y/N) ");
    state.CurrentKey = ReadAnswer("YN");
    DrawStatusLine(index);
    return state.CurrentKey == 'Y';
}

bool PrinterReady() {
    BiosRegisters regs = {kReadPrinterStatus, 0, 0, kFirstPrinter};
    CallPrinterBios(regs);
    return (HighByte(regs.ax) & kStatusMask) == kStatusReady;
}

void PrintPageHeader(const PrintJob& job) {
    PString number = NumberToText(job.PageNumber, kPageNumberWidth);
    WriteFileString(PrintOutput, number.Chars, number.Length);
    WriteFileChar(PrintOutput, '.');
    WriteFileLineEnd(PrintOutput);
    for (uint8_t i = 0; i < kHeaderBlankLines; ++i) WriteFileLineEnd(PrintOutput);
}

void ShowPrintingBanner() { WriteDialogText("  PRINTING (press Esc to cancel)  "); }

void PrintDocument(const DocumentIndex& index, ViewerState& state) {
    PrintJob& job = theJob;
    job = {};
    job.RangeStart = index.BodyStart;
    // The body's last line end; past EndPos only when the text ends without
    // a CR, and TextAt then gives the CR the reader acts as if it had.
    job.RangeEnd = index.LineTable[index.LastLine + 1] - 1;
    job.PausePerPage = false;

    if (!ChooseDestination(index, job) || !ChooseRange(index, state, job)) return;
    if (!job.OutputToFile && !PrinterReady()) {
        ReportFailure(index, kPrinterNotReady);
        return;
    }
    bool opened = job.OutputToFile ? SetUpFile(index, state, job) : SetUpPrinter(index, state, job);
    if (!opened) return;

    job.PageNumber = 1;
    job.LinesOnPage = 0;
    job.MidLine = false;
    if (!job.OutputToFile) PrintPageHeader(job);
    SendRange(index, state, job);
}
