// The simulated DOS files and printer: the device LPT1 and its BIOS status,
// disk files inside the --dir folder, a disk that can fill up, and a small
// table of open handles.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sim/machine.h"

namespace sim {
namespace {

constexpr char kPrinterName[] = "LPT1";

// The host path of a disk name inside --dir; 0 when the name is usable,
// else the error code for a name that leaves the folder.
uint16_t DiskPath(const std::string& name, std::string& path) {
    std::string relative = name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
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

SimHandle* Open(uint16_t handle) {
    unsigned index = static_cast<unsigned>(handle - kFirstHandle);
    if (handle < kFirstHandle || index >= kHandleCount || !TheMachine().handles[index].open) return nullptr;
    return &TheMachine().handles[index];
}

// A free handle for a file; 0, or the error code when the table is full.
uint16_t Allocate(bool printer, std::FILE* disk, uint16_t& handle) {
    Machine& m = TheMachine();
    for (int i = 0; i < kHandleCount; ++i) {
        if (m.handles[i].open) continue;
        m.handles[i] = SimHandle();
        m.handles[i].open = true;
        m.handles[i].printer = printer;
        m.handles[i].disk = disk;
        m.handles[i].printed = m.result->lpt1.size();
        handle = static_cast<uint16_t>(kFirstHandle + i);
        return 0;
    }
    if (disk) std::fclose(disk);
    return kTooManyOpenFiles;
}

bool IsPrinter(const char* name) { return std::strcmp(name, kPrinterName) == 0; }

// The printer takes bytes only when it is ready.
uint16_t SendToPrinter(const uint8_t* bytes, uint16_t count, uint16_t& written) {
    Machine& m = TheMachine();
    written = 0;
    if (m.config->printer != PrinterStatus::Ready) return kWriteFault;
    m.result->lpt1.append(reinterpret_cast<const char*>(bytes), count);
    if (m.lpt1File && (std::fwrite(bytes, 1, count, m.lpt1File) != count || std::fflush(m.lpt1File) != 0) &&
        m.result->lpt1FileError.empty())
        m.result->lpt1FileError = std::strerror(errno);
    written = count;
    return 0;
}

// Stores as much as the disk has room for.
uint16_t WriteToDisk(SimHandle& file, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    Machine& m = TheMachine();
    size_t room = count;
    if (m.diskBytesLeft >= 0 && static_cast<unsigned long long>(m.diskBytesLeft) < room)
        room = static_cast<size_t>(m.diskBytesLeft);
    size_t stored = room ? std::fwrite(bytes, 1, room, file.disk) : 0;
    std::fflush(file.disk);
    if (m.diskBytesLeft >= 0) m.diskBytesLeft -= static_cast<long long>(stored);
    written = static_cast<uint16_t>(stored);
    if (stored < count) file.shortWrite = true;
    return 0;
}

// LPT1 opens as the device (for reading too, as on DOS, giving nothing); any
// other name is a disk file inside --dir, which a create makes or truncates.
uint16_t OpenFile(const char* name, bool create, uint16_t& handle) {
    Touch();
    if (IsPrinter(name)) return Allocate(true, nullptr, handle);
    std::string path;
    if (uint16_t error = DiskPath(name, path)) return error;
    struct stat info;
    const bool found = stat(path.c_str(), &info) == 0;
    if (!create && !found) return errno == ENOENT ? MissingCode(path) : OpenErrorCode(errno);
    if (found && !S_ISREG(info.st_mode)) return kAccessDenied;
    if (!create) return Allocate(false, nullptr, handle);
    std::FILE* disk = std::fopen(path.c_str(), "wb");
    if (!disk) return OpenErrorCode(errno);
    if (uint16_t error = Allocate(false, disk, handle)) return error;
    SimHandle& file = *Open(handle);
    file.name = name;
    file.path = path;
    return 0;
}

}  // namespace

void ResetFiles(Machine& m) {
    for (SimHandle& file : m.handles) {
        if (file.disk) std::fclose(file.disk);
        file = SimHandle();
    }
}

}  // namespace sim

uint16_t RawOpen(const char* name, uint16_t& handle) { return sim::OpenFile(name, false, handle); }

uint16_t RawCreate(const char* name, uint16_t& handle) { return sim::OpenFile(name, true, handle); }

uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    sim::Touch();
    written = 0;
    sim::SimHandle* file = sim::Open(handle);
    if (!file) return kInvalidHandle;
    if (file->printer) return sim::SendToPrinter(bytes, count, written);
    if (!file->disk) return kAccessDenied;  // open for reading
    return sim::WriteToDisk(*file, bytes, count, written);
}

uint16_t RawClose(uint16_t handle) {
    sim::Touch();
    sim::SimHandle* file = sim::Open(handle);
    if (!file) return kInvalidHandle;
    const sim::SimHandle closed = *file;
    *file = sim::SimHandle();
    const sim::Machine& m = sim::TheMachine();
    if (closed.disk) {
        std::fclose(closed.disk);
        if (m.config->onFileClosed) m.config->onFileClosed(closed.name, closed.path, !closed.shortWrite);
    }
    if (closed.printer && m.config->onPrinterClosed) m.config->onPrinterClosed(m.result->lpt1.substr(closed.printed));
    return 0;
}

bool RawIsDevice(uint16_t handle) {
    sim::Touch();
    sim::SimHandle* file = sim::Open(handle);
    return file && file->printer;
}

void CallPrinterBios(BiosRegisters& regs) {
    sim::Touch();
    if (HighByte(regs.ax) != 0x02 || regs.dx != 0)
        sim::Fault("INT 17h AX=%04X DX=%04X: a request the simulated BIOS does not know", regs.ax, regs.dx);
    regs.ax = static_cast<uint16_t>(static_cast<uint8_t>(sim::TheMachine().config->printer) << 8 | LowByte(regs.ax));
}
