// The two files between dosrun and KEYFEED.COM, its DOS side: what each
// byte means, for the host tool and the 16-bit driver alike.
//
// DOSBox runs, for each run of a batch:
//   KEYFEED KEYFILE SCREENFILE PROGRAM
// Key file: the program's command tail as DOS keeps it (a length byte, then
// that many characters, at most kMaxTail), then four bytes a key: its flags,
// its character, or its scan code when extended, and for a click (kClick) the
// column and row of its cell (else 0).
// Screen file (kScreenFileBytes): the text page, then how the run ended and
// a code (the exit code, 0 while waiting, DOS's error when the program did
// not start), then the first interrupt vector the program left changed, or 0.
#pragma once

#include <stdint.h>

namespace feed {

constexpr uint8_t kMaxTail = 126;  // DOS's own limit for a command tail
constexpr uint16_t kMaxKeys = 4096;  // what the driver holds: dosrun refuses more, the driver cuts them
constexpr uint8_t kExtended = 1, kTypedAhead = 2, kCtrlBreak = 4, kClick = 8;  // key flags
constexpr uint16_t kKeyBytes = 4;

constexpr uint16_t kPageBytes = 4000;
constexpr uint16_t kEndAt = kPageBytes, kCodeAt = kPageBytes + 1, kVectorAt = kPageBytes + 2;
constexpr uint16_t kScreenFileBytes = kPageBytes + 3;
constexpr uint8_t kExited = 'E', kWaiting = 'W', kNotStarted = 'X';  // how the run ended

}  // namespace feed
