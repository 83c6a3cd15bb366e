#pragma once

#include <cstdint>
#include <stdexcept>

namespace norven {

// The interrupt signals of a program without windows (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C,
// Ctrl-Break and the closing of the console): caught, so that
// the program can stop at once wherever it is, remove its temporary files and then end by the
// signal, as programs conventionally do. A call blocked on a terminal, a pipe or a FIFO is not
// restarted, and a wait for input through WaitForInput ends, on whichever thread it runs.
void CatchInterruptSignals();

// The signal that asked the program to stop, or 0.
int InterruptSignal();

// Thrown by a read that stopped because the program was asked to stop.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Waits until the open stream (a descriptor or handle: a terminal, a pipe, a FIFO; a regular file
// never makes a read wait) has input or its end, unless the program is asked to stop first: then
// throws Interrupted. Without CatchInterruptSignals it only checks.
void WaitForInput(intptr_t native);

// Ends the program as the request to stop would have ended it (by the signal; on Windows with the
// status of Ctrl-C), once it has cleaned up. Returns only when there was no such request.
void EndAsInterrupted();

// Throws Interrupted when the program has been asked to stop (after a call that failed with
// EINTR: it is retried only otherwise).
void ThrowIfInterrupted();

}  // namespace norven
