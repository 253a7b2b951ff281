// Where this program keeps its document block and line table, and which
// block forms it reads. A hosted program (terminal, simulator, web page, the
// tools) keeps both in its own memory and reads either form. A DOS program
// holds one form, chosen when it is compiled: the .COM the classic one
// (DOCREADER_CLASSIC_ONLY), block and table in its one segment beside code
// and stack; the .EXE the large one (DOCREADER_FAR_LARGE), block and table in
// segments of their own, which only the port reaches (FarBlockByte,
// FarLineEntry). The rest of the core reads both through the types below,
// which are plain pointers wherever the document is near.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "document/block.h"

#if defined(DOCREADER_FAR_LARGE)

#include "platform/platform.h"

constexpr bool kReadsClassic = false;
constexpr bool kReadsLarge = true;
static_assert(kFarLineEntries == kLargeMaxLineEnds + 3, "the port's line table holds a large block's");

// A place in the far block, named as a pointer names a byte: its offset from
// the block's start. Offsets wrap at 64 KB, as the segment does.
class FarBytes {
public:
    constexpr FarBytes() : at_(0) {}  // the index's, before the check sets it
    constexpr explicit FarBytes(uint16_t at) : at_(at) {}
    uint8_t operator*() const { return FarBlockByte(at_); }
    uint8_t operator[](size_t i) const { return FarBlockByte(static_cast<uint16_t>(at_ + i)); }
    FarBytes operator+(size_t n) const { return FarBytes(static_cast<uint16_t>(at_ + n)); }
    ptrdiff_t operator-(FarBytes other) const { return static_cast<ptrdiff_t>(at_) - other.at_; }
    FarBytes& operator++() {
        ++at_;
        return *this;
    }
    bool operator<=(FarBytes other) const { return at_ <= other.at_; }

private:
    uint16_t at_;
};

// An entry of the far line table, read and written as a uint16_t.
class FarLineEntryRef {
public:
    explicit FarLineEntryRef(uint16_t entry) : entry_(entry) {}
    operator uint16_t() const { return FarLineEntry(entry_); }
    FarLineEntryRef& operator=(uint16_t value) {
        StoreFarLineEntry(entry_, value);
        return *this;
    }

private:
    uint16_t entry_;
};

// A place in the far line table, named as a pointer names an entry.
class FarLinePointer {
public:
    constexpr explicit FarLinePointer(uint16_t entry) : entry_(entry) {}
    FarLineEntryRef operator*() const { return FarLineEntryRef(entry_); }
    FarLinePointer operator+(size_t n) const { return FarLinePointer(static_cast<uint16_t>(entry_ + n)); }
    ptrdiff_t operator-(FarLinePointer other) const { return static_cast<ptrdiff_t>(entry_) - other.entry_; }
    FarLinePointer& operator++() {
        ++entry_;
        return *this;
    }
    bool operator==(FarLinePointer other) const { return entry_ == other.entry_; }

private:
    uint16_t entry_;
};

// The far line table as the index holds it: no bytes of its own.
struct FarLineTable {
    FarLineEntryRef operator[](size_t k) const { return FarLineEntryRef(static_cast<uint16_t>(k)); }
    operator FarLinePointer() const { return FarLinePointer(0); }
};

using BlockBytes = FarBytes;
using LinePointer = FarLinePointer;
template <uint16_t entries>
using LineTableRoom = FarLineTable;

// The block, from offset 0 of its segment.
inline BlockBytes DocumentBlock() { return FarBytes(0); }

#else

#include "platform/platform.h"

#if defined(DOCREADER_CLASSIC_ONLY)
constexpr bool kReadsClassic = true;
constexpr bool kReadsLarge = false;
#else
constexpr bool kReadsClassic = true;
constexpr bool kReadsLarge = true;
#endif

using BlockBytes = const uint8_t*;
using LinePointer = uint16_t*;
template <uint16_t entries>
using LineTableRoom = uint16_t[entries];

inline BlockBytes DocumentBlock() { return DocumentBlockBytes(); }

#endif

// The layout of the block at `block` as this program reads it: a program
// that reads one form takes its block for that form without looking.
inline const BlockLayout& LayoutOfBlock(BlockBytes block) {
    if (!kReadsLarge) return kClassicLayout;
    if (!kReadsClassic) return kLargeLayout;
    return LayoutOf(FormOfBlock(block));
}

// The most line ends a block this program reads may have.
constexpr uint16_t kMostLineEnds = kReadsLarge ? kLargeMaxLineEnds : kMaxLineEnds;
