// The document of a large reader (an .EXE laid out by exe.ld): the block in
// the segment the start-up put in GS, and the line table in a segment of its
// own after the program's, reached through FS. Built with link-time
// optimisation, so each primitive becomes one instruction or three in its
// caller.
#include "platform/platform.h"
#include "platform/dos/x86.h"

namespace {

// The table's room, placed by exe.ld from offset 0 of its own segment: never
// reached through its name, which is near.
__attribute__((section(".lines"), used)) uint16_t lineTableRoom[kFarLineEntries];
extern "C" const char __lines_paragraph[];  // the table's segment, from CS

void LoadLineSegment() {
    x86::LoadFs(static_cast<uint16_t>(x86::CodeSegment() + reinterpret_cast<uintptr_t>(__lines_paragraph)));
}

uint16_t EntryOffset(uint16_t entry) { return static_cast<uint16_t>(entry * sizeof lineTableRoom[0]); }

}  // namespace

uint8_t FarBlockByte(uint16_t offset) { return x86::LoadGsByte(offset); }

uint16_t FarLineEntry(uint16_t entry) {
    LoadLineSegment();
    return x86::LoadFromFs<uint16_t>(EntryOffset(entry));
}

void StoreFarLineEntry(uint16_t entry, uint16_t value) {
    LoadLineSegment();
    x86::StoreToFs<uint16_t>(EntryOffset(entry), value);
}
