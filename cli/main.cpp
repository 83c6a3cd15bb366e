// norven-check: the diagnosis of the program without windows, for scripts and large books.
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/CheckOptions.h"
#include "platform/Console.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/Interruption.h"
#include "platform/ProgramStart.h"

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  using norven::ConsoleStream;
  try {
    const norven::ParsedOptions parsed =
        norven::ParseCheckOptions(norven::StartCommandLineProgram(argc, argv));
    if (!parsed.error.empty()) {
      norven::WriteText(ConsoleStream::Error,
                        "norven-check: " + parsed.error + " (see norven-check --help)\n");
      return norven::kExitUsageError;
    }
    if (parsed.options.help) {
      norven::WriteText(ConsoleStream::Output, norven::CheckUsage());
      return norven::kExitCompleted;
    }
    const int status = norven::RunCheckCommand(parsed.options, started);
    norven::EndAsInterrupted();  // a run asked to stop ends as such, once it has cleaned up
    return status;
  } catch (const std::exception& e) {
    norven::WriteText(ConsoleStream::Error,
                      "norven-check: " + norven::Cp932ToUtf8(norven::ExceptionMessage(e)) + "\n");
    return norven::kExitDataError;
  }
}
