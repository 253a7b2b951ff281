// The terminal's raw files: disk files relative to the current directory, and
// the printer device LPT1, which is a device or file path, or a shell command
// the printed bytes are piped to.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/term/output_wait.h"

namespace term {

// Where LPT1 leads: from DOCREADER_PRINTER, else /dev/lp0 when writable.
struct PrinterTarget {
    std::string path;     // a device or file; empty for a command
    std::string command;  // run by /bin/sh -c, the job on its input; empty for a path
    bool none = false;    // no printer at all
    // A named pipe as opened by the status test, kept for the job, so that
    // its reader never sees an empty job; -1 when none is held.
    mutable int heldPipe = -1;
};

PrinterTarget ChoosePrinter(const char* setting);

// The INT 17h status byte for the target: 90h when it can be opened for
// writing (a command: when the shell is there and knows the command's first
// word, where that is a plain word; a named pipe: when something reads it),
// else offline (80h).
uint8_t PrinterStatus(const PrinterTarget& target);

// Copies what the printer commands wrote (their output and errors, kept in
// fd, which is closed) to the standard error, under a line that says whose
// it is; nothing when they wrote nothing.
void ShowCommandOutput(int fd);

// The raw file primitives' open files: disk files relative to the current
// directory, and LPT1 as the printer target. Results are DOS error codes.
// A printer job that cannot be done whole (a write refused, a command that
// ends with a status other than 0) ends at once, as if Esc was typed, and
// its close fails; one cancelled with Esc closes without an error.
class FileTable {
public:
    explicit FileTable(PrinterTarget printer) : printer_(std::move(printer)) {}
    ~FileTable();  // closes every file; waits briefly for a printer command

    uint16_t Open(const char* name, uint16_t& handle);
    uint16_t Create(const char* name, uint16_t& handle);
    uint16_t Write(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written);
    uint16_t Close(uint16_t handle);
    bool IsDevice(uint16_t handle) const;
    // The program took an Esc: a printer job that writes nothing more before
    // its close was cancelled, and its close does not wait for its command.
    void EscTaken();
    const PrinterTarget& Printer() const { return printer_; }
    // The file holding what the printer commands wrote, for the caller to
    // show and close; -1 when no command ran.
    int TakeCommandOutput();

    KeyWatch watch;  // what waits on a slow printer or pipe watch; none: they wait

    static constexpr uint16_t kFirstHandle = 5;
    static constexpr unsigned kHandles = 8;  // open at once; one more fails with 4

private:
    struct File {
        bool open = false;
        bool printer = false;
        int fd = -1;       // -1 for the printer opened for reading
        pid_t child = -1;  // the printer command reading fd
        bool cancelled = false;  // a write gave way to an Esc: the close does not wait for the command
        bool failed = false;     // the printer refused a write: nothing more is sent
        bool escTaken = false;   // an Esc was read since the last write
    };

    File* Find(uint16_t handle);
    uint16_t Allocate(const File& file, uint16_t& handle);
    bool OpenPrinter(File& file);
    void Shut(File& file);

    PrinterTarget printer_;
    File files_[kHandles];
    int commandOutput_ = -1;  // what the printer commands write; opened with the first
};

}  // namespace term
