// What the run time's own parts share and the core does not call.
#pragma once

// Every run-time operation other than a key test calls this, so that a key
// test can tell the platform whether the program is in a polling wait.
void NoteRunTimeWork();

void StartConsole();
void StartFiles();
