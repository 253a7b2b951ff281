// The translation of one document character into printer or file output.
#include "printing/print_char.h"

#include "document/block.h"
#include "runtime/runtime.h"

namespace {

// A tab is always this many blanks: there are no tab stops on paper.
const uint8_t kTabBlanks[] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The six attribute codes and the printer sequence each becomes; a sequence
// goes out as one write so the printer never sees a lone ESC.
struct PrinterSequence {
    uint8_t code;
    uint8_t length;
    uint8_t bytes[3];
};

const PrinterSequence kPrinterSequences[] = {
    {3, 3, {kPrinterEscape, '-', 1}},         // underline on
    {4, 3, {kPrinterEscape, '-', 0}},         // underline off
    {6, 2, {kPrinterEscape, 'E', 0}},         // bold on
    {5, 2, {kPrinterEscape, 'F', 0}},         // bold off
    {16, 2, {kPrinterEscape, '4', 0}},        // italic on
    {17, 2, {kPrinterEscape, '5', 0}},        // italic off
};

const uint8_t kSequenceCount = sizeof kPrinterSequences / sizeof kPrinterSequences[0];

const PrinterSequence* FindSequence(uint8_t code) {
    for (uint8_t i = 0; i < kSequenceCount; ++i) {
        if (kPrinterSequences[i].code == code) return &kPrinterSequences[i];
    }
    return nullptr;
}

}  // namespace

void PrintChar(PrintJob& job, uint8_t code) {
    const PrinterSequence* sequence = FindSequence(code);
    if (sequence != nullptr) {
        if (job.OutputToFile) {
            if (job.SendStyleCodes) WriteFileChar(PrintOutput, code);
        } else if (job.SendPrinterCodes) {
            WriteFileString(PrintOutput, sequence->bytes, sequence->length);
        }
    } else if (code == kLineEnd) {
        WriteFileLineEnd(PrintOutput);
    } else if (code == kTab) {
        WriteFileString(PrintOutput, kTabBlanks, sizeof kTabBlanks);
    } else {
        WriteFileChar(PrintOutput, code);
    }
    job.OutputError = IoResult() != 0;
}
