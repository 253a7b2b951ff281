// The console and raw-file primitives the run time builds on (until the
// shared interface declares them).
#pragma once

#include <stdint.h>

void SetVideoMode80x25();
void ScrollRect(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, int8_t rows, uint8_t attribute);
void SetCursorPosition(uint8_t column, uint8_t row);
uint8_t StartupAttribute();
void RingBell();
bool PollKey(bool polling);
uint16_t WaitKey();
void PauseMs(uint16_t milliseconds);

uint16_t RawOpen(const char* name, uint16_t& handle);
uint16_t RawCreate(const char* name, uint16_t& handle);
uint16_t RawWrite(uint16_t handle, const uint8_t* bytes, uint16_t count, uint16_t& written);
uint16_t RawClose(uint16_t handle);
bool RawIsDevice(uint16_t handle);
