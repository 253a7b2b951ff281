// The text-file run time over the raw file primitives: the slots and their
// names, the printer's names, the 128-byte buffer of disk output, devices
// passed every write at once, and the pending I/O result.
#include "platform/platform.h"
#include "runtime/internal.h"
#include "runtime/io_result.h"
#include "runtime/runtime.h"

namespace {

constexpr uint16_t kBufferBytes = 128;  // disk output is written when this fills, and at close
constexpr uint16_t kNameBytes = 256;    // the longest name, 255 bytes, and its NUL

enum class FileMode : uint8_t { Closed, Reading, Writing };

struct TextFile {
    char name[kNameBytes];      // NUL-terminated; every printer name is "LPT1"
    bool nameHasNul;            // a NUL inside the name as bound: no file has it
    FileMode mode;
    bool device;                // every write passes on at once
    uint16_t handle;
    uint16_t buffered;          // bytes waiting in buffer
    uint8_t buffer[kBufferBytes];
};

TextFile files[FileSlotCount];
uint16_t pendingResult;

void Fail(uint16_t code) { pendingResult = code; }

// Kept a call: the slot's address is then held in a register instead of being
// computed again (a multiplication) at every use in the 16-bit build.
[[gnu::noinline]] TextFile* Slot(uint8_t slot) {
    NoteRunTimeWork();
    if (slot < FileSlotCount) return &files[slot];
    Fail(kFileNotOpen);
    return nullptr;
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

bool SameUpper(const uint8_t* name, uint8_t length, const char* word) {
    for (uint8_t i = 0; i < length; ++i) {
        if (word[i] == 0 || Upper(name[i]) != static_cast<uint8_t>(word[i])) return false;
    }
    return word[length] == 0;
}

// LPT1 or PRN in any case, with an optional ":" after it.
bool IsPrinterName(const uint8_t* name, uint8_t length) {
    if (length > 0 && name[length - 1] == ':') --length;
    return SameUpper(name, length, "LPT1") || SameUpper(name, length, "PRN");
}

// Writes out the buffer; a short write fails with the disk write error and
// the rest of the buffer is lost.
void FlushBuffer(TextFile& file) {
    uint16_t written = 0;
    const uint16_t code = RawWrite(file.handle, file.buffer, file.buffered, written);
    if (code != 0 || written < file.buffered) Fail(kDiskWriteError);
    file.buffered = 0;
}

void CloseSlot(TextFile& file) {
    const bool output = file.mode == FileMode::Writing;
    if (output && !file.device && file.buffered > 0) FlushBuffer(file);
    if (RawClose(file.handle) != 0 && output) Fail(file.device ? kDeviceWriteFault : kDiskWriteError);
    file.mode = FileMode::Closed;
    file.buffered = 0;
}

// The slot closed and its name checked; 0 when the name can be opened.
uint16_t PrepareOpen(TextFile& file) {
    if (file.mode != FileMode::Closed) CloseSlot(file);
    if (file.nameHasNul) return kPathNotFound;
    return file.name[0] == 0 ? kFileNotFound : 0;
}

void Open(uint8_t slot, FileMode mode) {
    TextFile* file = Slot(slot);
    if (!file) return;
    uint16_t code = PrepareOpen(*file);
    if (code == 0) {
        code = mode == FileMode::Writing ? RawCreate(file->name, file->handle) : RawOpen(file->name, file->handle);
    }
    if (code != 0) return Fail(code);
    file->mode = mode;
    file->device = RawIsDevice(file->handle);
    file->buffered = 0;
}

void WriteBytes(uint8_t slot, const uint8_t* bytes, uint16_t count) {
    TextFile* file = Slot(slot);
    if (!file) return;
    if (file->mode != FileMode::Writing) return Fail(file->mode == FileMode::Closed ? kFileNotOpen : kNotOpenForOutput);
    if (file->device) {
        uint16_t written = 0;
        const uint16_t code = RawWrite(file->handle, bytes, count, written);
        if (code != 0 || written < count) Fail(kDeviceWriteFault);
        return;
    }
    for (uint16_t i = 0; i < count; ++i) {
        file->buffer[file->buffered++] = bytes[i];
        if (file->buffered == kBufferBytes) FlushBuffer(*file);
    }
}

}  // namespace

// A new run finds every slot closed; what the last run left open is the
// platform's to close.
void StartFiles() {
    for (TextFile& file : files) {
        file.mode = FileMode::Closed;
        file.name[0] = 0;
        file.nameHasNul = false;
        file.buffered = 0;
    }
    pendingResult = 0;
}

void AssignFile(uint8_t slot, const uint8_t* name, uint8_t length) {
    TextFile* file = Slot(slot);
    if (!file) return;
    if (file->mode != FileMode::Closed) CloseSlot(*file);
    file->nameHasNul = false;
    if (IsPrinterName(name, length)) {
        // Every printer name is bound as the one the platform knows.
        name = reinterpret_cast<const uint8_t*>("LPT1");
        length = 4;
    }
    for (uint8_t i = 0; i < length; ++i) {
        file->name[i] = static_cast<char>(name[i]);
        if (name[i] == 0) file->nameHasNul = true;
    }
    file->name[length] = 0;
}

void ResetFile(uint8_t slot) { Open(slot, FileMode::Reading); }

void RewriteFile(uint8_t slot) { Open(slot, FileMode::Writing); }

void CloseFile(uint8_t slot) {
    TextFile* file = Slot(slot);
    if (!file) return;
    if (file->mode == FileMode::Closed) return Fail(kFileNotOpen);
    CloseSlot(*file);
}

void WriteFileChar(uint8_t slot, uint8_t c) { WriteBytes(slot, &c, 1); }

void WriteFileString(uint8_t slot, const uint8_t* text, uint8_t length) { WriteBytes(slot, text, length); }

void WriteFileLineEnd(uint8_t slot) {
    static const uint8_t kLineEnd[2] = {13, 10};
    WriteBytes(slot, kLineEnd, 2);
}

uint16_t IoResult() {
    NoteRunTimeWork();
    const uint16_t code = pendingResult;
    pendingResult = 0;
    return code;
}
