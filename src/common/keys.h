// The PC key codes the core reads: plain keys by their character, extended
// keys by their scan code (the byte ReadKey gives after 0).
#pragma once

#include <stdint.h>

// Plain keys.
constexpr uint8_t kBackspaceKey = 8;
constexpr uint8_t kEnterKey = 13;
constexpr uint8_t kEscKey = 27;
constexpr uint8_t kSpaceKey = 32;

// Scan codes of extended keys.
constexpr uint8_t kScanF1 = 59;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPgUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPgDn = 81;
constexpr uint8_t kScanIns = 82;
constexpr uint8_t kScanDel = 83;
constexpr uint8_t kScanCtrlPgDn = 118;
constexpr uint8_t kScanAlt1 = 120;  // Alt-1 .. Alt-9 are 120 .. 128
constexpr uint8_t kScanAlt0 = 129;
constexpr uint8_t kScanCtrlPgUp = 132;
