// The mouse of a DOS program without one (the .COM): nothing is asked of a
// driver, and no click ever comes.
#include "platform/dos/mouse.h"
#include "platform/platform.h"

void HideMouse() {}
void ShowMouse() {}
bool MousePresent() { return false; }
bool MouseClickWaiting() { return false; }
uint16_t TakeMouseClick() { return 0; }
void StopMouse() {}
uint16_t PointerCell() { return 0; }
