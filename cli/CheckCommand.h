#pragma once

#include <chrono>

#include "cli/CheckOptions.h"
#include "platform/MessageSink.h"

namespace norven {

// Exit statuses of norven-check.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitDataError = 1;
inline constexpr int kExitUsageError = 2;

// Message boxes of the engine (its exception reports) as one UTF-8 line on standard error.
class StderrSink : public MessageSink {
 public:
  int Show(OwnerHandle owner, const std::string& text, const std::string& caption,
           unsigned flags) override;
};

// Runs one diagnosis as the options say: reads the address book and the postal data, checks every
// record, writes the export. Errors go to standard error as one line; returns the exit status.
// An interrupt signal (InterruptSignal) stops it wherever it is, quietly, once it has removed its
// files; the caller then ends the program by that signal.
// started is when the program started (the summary's time counts from there).
int RunCheckCommand(const CheckOptions& options, std::chrono::steady_clock::time_point started);

}  // namespace norven
