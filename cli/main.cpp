// norven-check: the diagnosis of the program without windows, for scripts and large books.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/CheckOptions.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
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
    return norven::RunCheckCommand(parsed.options, started);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norven-check: %s\n",
                 norven::Cp932ToUtf8(norven::ExceptionMessage(e)).c_str());
    return norven::kExitDataError;
  }
}
