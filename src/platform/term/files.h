// The terminal's text-file run time: disk files relative to the current
// directory behind a 128-byte buffer, and the printer device LPT1, which is a
// device or file path, or a command the printed bytes are piped to.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/term/output_wait.h"

namespace term {

// Where LPT1 leads: from DOCREADER_PRINTER, else /dev/lp0 when writable.
struct PrinterTarget {
    std::string path;               // a device or file; empty for a command
    std::vector<std::string> args;  // the command and its arguments; empty for a path
    bool none = false;              // no printer at all
    // A named pipe as opened by the status test, kept for the job, so that
    // its reader never sees an empty job; -1 when none is held.
    mutable int heldPipe = -1;
};

PrinterTarget ChoosePrinter(const char* setting);

// The INT 17h status byte for the target: 90h when it can be opened for
// writing (a command: when it can be started; a named pipe: when something
// reads it), else offline (80h).
uint8_t PrinterStatus(const PrinterTarget& target);

// The run time over a fixed number of slots; error codes as DOS programs
// know them, one pending result for all slots.
class FileRunTime {
public:
    explicit FileRunTime(PrinterTarget printer) : printer_(std::move(printer)) {}
    ~FileRunTime();

    void Assign(unsigned slot, const uint8_t* name, uint8_t length);
    void Reset(unsigned slot);
    void Rewrite(unsigned slot);
    void Close(unsigned slot);
    void Write(unsigned slot, const uint8_t* bytes, size_t count);
    uint16_t TakeResult();
    const PrinterTarget& Printer() const { return printer_; }

    KeyWatch watch;  // what waits on a slow printer or pipe watch; none: they wait

    static constexpr unsigned kSlots = 2;
    static constexpr size_t kDiskBuffer = 128;

private:
    struct File {
        std::string name;
        int fd = -1;
        bool device = false;
        bool output = false;
        pid_t child = -1;  // the printer command reading fd
        bool cancelled = false;  // a write gave way to an Esc: the close does not wait for the command
        std::vector<uint8_t> buffer;
    };

    File* Slot(unsigned slot);
    void Fail(uint16_t code) { result_ = code; }
    bool OpenPrinter(File& file);
    void FlushDisk(File& file);
    void Shut(File& file);

    PrinterTarget printer_;
    File files_[kSlots];
    uint16_t result_ = 0;
};

}  // namespace term
