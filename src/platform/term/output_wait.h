// Waiting on outputs that may not take their bytes (a printer command that
// does not read, a pipe): the waits watch the keyboard so that Esc always
// gets through, and a fatal signal ends the printer commands and removes an
// export left half written.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace term {

// What a wait asks of the keyboard; without it (a test) a wait simply waits.
struct KeyWatch {
    int inputFd = -1;  // readable when keys come
    int wakeFd = -1;   // readable when a signal wants attention
    bool (*escWaiting)() = nullptr;  // takes in what arrived; true when an Esc waits unread
    void (*dropKeys)() = nullptr;    // the keys taken in so far are not read
    void (*cancelJob)() = nullptr;   // an Esc goes first, so that the job's next cancel test ends it
};

enum class WriteEnd {
    Done,       // all written
    Full,       // the disk is full: written tells how much went
    Failed,     // fd failed
    Cancelled,  // an Esc waits before all was taken: the job's cancel test comes next
};

// Writes all of bytes to fd, which is non-blocking; while fd takes nothing
// the keyboard is watched.
WriteEnd WriteWatched(int fd, const uint8_t* bytes, uint16_t count, uint16_t& written, const KeyWatch& watch);

// Waits for a printer command that has its input ended; true when it ended,
// with its wait status. With a watch an Esc ends the wait (the keys typed
// during it are dropped), and so does limitMs when it is not negative; a
// command still running then runs on and is reaped when it ends. Without a
// watch it waits for the end.
bool WaitForCommand(pid_t child, const KeyWatch& watch, int limitMs, int& status);

// The printer commands started and not yet reaped, for a fatal signal to end.
// At most kMaxCommands at once; one more is not started (NoteCommand false).
constexpr int kMaxCommands = 8;
bool NoteCommand(pid_t child);
// Reaps the commands that have ended, without waiting; their status waits
// for WaitForCommand unless nobody waits for them any more.
void ReapCommands();

// The export being written: a fatal signal removes it, since it is not whole.
void NoteExport(int fd, const char* path);
void ForgetExport(int fd);

// From a handler of a fatal signal (async-signal-safe): ends and reaps the
// printer commands, removes a half-written export.
void EndOutputsFromSignal();

}  // namespace term
