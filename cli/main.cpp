// norven-check: the diagnosis of the program without windows, for scripts and large books.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/CheckOptions.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/Interruption.h"
#include "platform/SystemError.h"

namespace {

// A large book means millions of small allocations, and the page faults of fresh memory cost more
// than the work itself (about a third of the run on a 1,000,000-record book). glibc's malloc uses
// transparent huge pages only when its tunable says so at start-up, so the program runs itself
// once more with the tunable added. Where huge pages are off the tunable does nothing; where the
// new start fails the run goes on as it is.
void RestartWithHugePages(char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::string value = tunables != nullptr ? tunables : "";
  if (value.find("glibc.malloc.hugetlb") != std::string::npos) return;
  value += value.empty() ? "glibc.malloc.hugetlb=1" : ":glibc.malloc.hugetlb=1";
  if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  RestartWithHugePages(argv);
  norven::UseUserLanguageForSystemMessages();
  try {
    const norven::ParsedOptions parsed =
        norven::ParseCheckOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
      std::fprintf(stderr, "norven-check: %s (see norven-check --help)\n", parsed.error.c_str());
      return norven::kExitUsageError;
    }
    if (parsed.options.help) {
      std::fputs(norven::CheckUsage().c_str(), stdout);
      return norven::kExitCompleted;
    }
    const int status = norven::RunCheckCommand(parsed.options, started);
    if (const int signal = norven::InterruptSignal(); signal != 0) {
      ::signal(signal, SIG_DFL);
      ::raise(signal);
    }
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norven-check: %s\n",
                 norven::Cp932ToUtf8(norven::ExceptionMessage(e)).c_str());
    return norven::kExitDataError;
  }
}
