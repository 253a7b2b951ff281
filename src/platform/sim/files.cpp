// The simulated text-file run time: the printer device LPT1, disk files in
// the --dir folder with a 128-byte output buffer, a disk that can fill up,
// and the pending I/O result.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/host/run_time.h"
#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

using runtime::kAccessDenied;
using runtime::kDeviceWriteFault;
using runtime::kDiskWriteError;
using runtime::kFileNotFound;
using runtime::kFileNotOpen;
using runtime::kNotOpenForOutput;
using runtime::kPathNotFound;

void SetError(uint16_t code) { TheMachine().ioResult = code; }

SimFile* Slot(uint8_t slot) {
    if (slot >= FileSlotCount) Fault("file slot %u does not exist", static_cast<unsigned>(slot));
    return &TheMachine().files[slot];
}

// The host path of a disk name inside --dir; 0 when the name is usable,
// else the error code for a name that leaves the folder or cannot exist.
uint16_t DiskPath(const std::string& name, std::string& path) {
    std::string relative = name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
        if (c == '\0') return kPathNotFound;
    }
    if (relative[0] == '/' || (relative.size() > 1 && relative[1] == ':')) return kPathNotFound;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return kPathNotFound;
        start = end + 1;
    }
    path = TheMachine().config->dir + "/" + relative;
    return 0;
}

uint16_t OpenErrorCode(int error) {
    if (error == ENOENT || error == ENOTDIR) return kPathNotFound;
    return kAccessDenied;
}

// A name that is not there: the file is missing, or already its folder.
uint16_t MissingCode(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/'));
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? kFileNotFound : kPathNotFound;
}

// Writes out the disk buffer as far as the disk has room; a short write
// fails with the disk write error and the rest of the buffer is lost.
void FlushDisk(SimFile& file) {
    Machine& m = TheMachine();
    size_t size = file.buffer.size();
    size_t room = size;
    if (m.diskBytesLeft >= 0 && static_cast<unsigned long long>(m.diskBytesLeft) < size)
        room = static_cast<size_t>(m.diskBytesLeft);
    size_t written = room ? std::fwrite(file.buffer.data(), 1, room, file.disk) : 0;
    std::fflush(file.disk);
    if (m.diskBytesLeft >= 0) m.diskBytesLeft -= static_cast<long long>(written);
    file.buffer.clear();
    if (written < size) {
        file.shortWrite = true;
        SetError(kDiskWriteError);
    }
}

// The printer takes bytes only when it is ready.
void SendToPrinter(const uint8_t* bytes, size_t count) {
    Machine& m = TheMachine();
    if (m.config->printer != PrinterStatus::Ready) {
        SetError(kDeviceWriteFault);
        return;
    }
    m.result->lpt1.append(reinterpret_cast<const char*>(bytes), count);
    if (m.lpt1File) {
        std::fwrite(bytes, 1, count, m.lpt1File);
        std::fflush(m.lpt1File);
    }
}

void WriteBytes(uint8_t slot, const uint8_t* bytes, size_t count) {
    Touch();
    SimFile& file = *Slot(slot);
    if (file.mode != FileMode::Writing) {
        SetError(file.mode == FileMode::Closed ? kFileNotOpen : kNotOpenForOutput);
        return;
    }
    if (file.device) {
        SendToPrinter(bytes, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        file.buffer.push_back(bytes[i]);
        if (file.buffer.size() == kDiskBufferBytes) FlushDisk(file);
    }
}

void CloseSlot(SimFile& file) {
    if (file.disk) {
        if (!file.buffer.empty()) FlushDisk(file);
        std::fclose(file.disk);
        const Machine& m = TheMachine();
        if (m.config->onFileClosed) m.config->onFileClosed(file.name, file.path, !file.shortWrite);
    }
    file.disk = nullptr;
    file.buffer.clear();
    file.mode = FileMode::Closed;
}

}  // namespace

void ResetFiles(Machine& m) {
    for (SimFile& file : m.files) {
        if (file.disk) std::fclose(file.disk);
        file = SimFile();
    }
    m.ioResult = 0;
}

}  // namespace sim

using sim::TheMachine;

void AssignFile(uint8_t slot, const uint8_t* name, uint8_t length) {
    sim::Touch();
    sim::SimFile& file = *sim::Slot(slot);
    if (file.mode != sim::FileMode::Closed) sim::CloseSlot(file);
    file.name.assign(reinterpret_cast<const char*>(name), length);
    file.device = runtime::IsPrinterName(file.name);
}

void ResetFile(uint8_t slot) {
    sim::Touch();
    sim::SimFile& file = *sim::Slot(slot);
    if (file.mode != sim::FileMode::Closed) sim::CloseSlot(file);
    if (file.name.empty()) return sim::SetError(sim::kFileNotFound);
    // A device opens for reading as on DOS (and the terminal), and gives nothing.
    if (file.device) {
        file.mode = sim::FileMode::Reading;
        return;
    }
    std::string path;
    if (uint16_t error = sim::DiskPath(file.name, path)) return sim::SetError(error);
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return sim::SetError(errno == ENOENT ? sim::MissingCode(path) : sim::OpenErrorCode(errno));
    if (!S_ISREG(info.st_mode)) return sim::SetError(sim::kAccessDenied);
    file.mode = sim::FileMode::Reading;
}

void RewriteFile(uint8_t slot) {
    sim::Touch();
    sim::SimFile& file = *sim::Slot(slot);
    if (file.mode != sim::FileMode::Closed) sim::CloseSlot(file);
    if (file.name.empty()) return sim::SetError(sim::kFileNotFound);
    if (!file.device) {
        std::string path;
        if (uint16_t error = sim::DiskPath(file.name, path)) return sim::SetError(error);
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return sim::SetError(sim::kAccessDenied);
        file.disk = std::fopen(path.c_str(), "wb");
        if (!file.disk) return sim::SetError(sim::OpenErrorCode(errno));
        file.path = path;
    }
    file.mode = sim::FileMode::Writing;
}

void CloseFile(uint8_t slot) {
    sim::Touch();
    sim::SimFile& file = *sim::Slot(slot);
    if (file.mode == sim::FileMode::Closed) return sim::SetError(sim::kFileNotOpen);
    sim::CloseSlot(file);
}

void WriteFileChar(uint8_t slot, uint8_t c) { sim::WriteBytes(slot, &c, 1); }

void WriteFileString(uint8_t slot, const uint8_t* text, uint8_t length) { sim::WriteBytes(slot, text, length); }

void WriteFileLineEnd(uint8_t slot) {
    static const uint8_t kLineEnd[2] = {13, 10};
    sim::WriteBytes(slot, kLineEnd, 2);
}

uint16_t IoResult() {
    sim::Touch();
    uint16_t code = TheMachine().ioResult;
    TheMachine().ioResult = 0;
    return code;
}
