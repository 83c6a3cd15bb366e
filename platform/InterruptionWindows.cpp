#include <windows.h>

#include <csignal>

#include "platform/Interruption.h"

namespace norven {
namespace {

volatile LONG caught = 0;
// Set by the handler: a wait for input ends on whichever thread it runs.
HANDLE wake = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleControl(DWORD event) {
  LONG signal = SIGTERM;
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = SIGBREAK;
  ::InterlockedCompareExchange(&caught, signal, 0);
  if (wake != nullptr) ::SetEvent(wake);
  // The console's closing ends the process once the handler returns: it waits instead, while the
  // program cleans up and ends itself (the system allows a few seconds).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void CatchInterruptSignals() {
  if (wake == nullptr) wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

int InterruptSignal() { return static_cast<int>(caught); }

void ThrowIfInterrupted() {
  if (caught != 0) throw Interrupted();
}

void WaitForInput(intptr_t native) {
  ThrowIfInterrupted();
  if (wake == nullptr) return;
  const HANDLE input = reinterpret_cast<HANDLE>(native);
  if (::GetFileType(input) == FILE_TYPE_PIPE) {
    // A pipe cannot be waited on: it is looked at until bytes are there or its writer is gone
    // (the read that follows then reports the end).
    for (;;) {
      DWORD available = 0;
      if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) || available > 0)
        return;
      ::WaitForSingleObject(wake, 10);
      ThrowIfInterrupted();
    }
  }
  const HANDLE waits[2] = {input, wake};
  const DWORD ready = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  ThrowIfInterrupted();
  (void)ready;  // the input, or a handle that cannot be waited on: the read reports it
}

void EndAsInterrupted() {
  if (caught != 0) ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace norven
