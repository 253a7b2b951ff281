// The raw file primitives over INT 21h: each returns DOS's own error code
// (0 when the carry flag says the call worked).
#include "platform/platform.h"
#include "platform/dos/x86.h"

namespace {

constexpr uint16_t kCreate = 0x3C00;       // CX attributes: 0, a normal file
constexpr uint16_t kOpenForReading = 0x3D00;
constexpr uint16_t kClose = 0x3E00;
constexpr uint16_t kWrite = 0x4000;
constexpr uint16_t kDeviceInformation = 0x4400;
constexpr uint16_t kIsDeviceBit = 0x0080;  // in DX after 4400h

// One DOS call; the error code in AX when it failed, else 0.
uint16_t Dos(BiosRegisters& r) { return (x86::Interrupt(0x21, r) & x86::kCarryFlag) ? r.ax : 0; }

uint16_t Address(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

uint16_t OpenAs(uint16_t request, const char* name, uint16_t& handle) {
    BiosRegisters r = {request, 0, 0, Address(name)};
    const uint16_t error = Dos(r);
    if (error == 0) handle = r.ax;
    return error;
}

}  // namespace

uint16_t RawOpen(const char* name, uint16_t& handle) { return OpenAs(kOpenForReading, name, handle); }
uint16_t RawCreate(const char* name, uint16_t& handle) { return OpenAs(kCreate, name, handle); }

uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    BiosRegisters r = {kWrite, handle, count, Address(bytes)};
    const uint16_t error = Dos(r);
    written = error == 0 ? r.ax : 0;
    return error;
}

uint16_t RawClose(uint16_t handle) {
    BiosRegisters r = {kClose, handle, 0, 0};
    return Dos(r);
}

bool RawIsDevice(uint16_t handle) {
    BiosRegisters r = {kDeviceInformation, handle, 0, 0};
    return Dos(r) == 0 && (r.dx & kIsDeviceBit) != 0;
}
