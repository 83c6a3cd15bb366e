#include "platform/Interruption.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace norven {
namespace {

volatile std::sig_atomic_t caught = 0;
// Written once by the handler: a wait on its read end ends whichever thread the signal reached.
int wakeRead = -1, wakeWrite = -1;

extern "C" void OnInterruptSignal(int signal) {
  const int savedErrno = errno;
  if (caught == 0) caught = signal;
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t put = ::write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void CatchInterruptSignals() {
  if (wakeRead < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = ends[0];
      wakeWrite = ends[1];
    }
  }
  struct sigaction action {};
  action.sa_handler = OnInterruptSignal;
  action.sa_flags = 0;  // no SA_RESTART: a blocked call returns with EINTR
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int InterruptSignal() { return caught; }

void ThrowIfInterrupted() {
  if (caught != 0) throw Interrupted();
}

void WaitForInput(intptr_t native) {
  ThrowIfInterrupted();
  if (wakeRead < 0) return;
  for (;;) {
    pollfd waits[2] = {{static_cast<int>(native), POLLIN, 0}, {wakeRead, POLLIN, 0}};
    const int ready = ::poll(waits, 2, -1);
    ThrowIfInterrupted();
    if (ready > 0 && waits[0].revents != 0) return;
    if (ready < 0 && errno != EINTR) return;  // the read that follows reports it
  }
}

void EndAsInterrupted() {
  if (caught == 0) return;
  ::signal(caught, SIG_DFL);
  ::raise(caught);
}

}  // namespace norven
