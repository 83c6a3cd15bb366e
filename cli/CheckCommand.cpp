#include "cli/CheckCommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

#include "addressbook/BookReader.h"
#include "engine/BusinessCodes.h"
#include "engine/RecordChecker.h"
#include "engine/Verdict.h"
#include "platform/Console.h"
#include "platform/Cp932.h"
#include "platform/FileHandle.h"
#include "platform/FileIdentity.h"
#include "platform/Interruption.h"
#include "platform/PathText.h"
#include "platform/PlatformError.h"
#include "platform/ProgramPaths.h"
#include "platform/UsableCores.h"
#include "run/DiagnosisRun.h"
#include "run/DiagnosisSession.h"
#include "run/Export.h"
#include "run/ExportWriter.h"
#include "run/ResultRow.h"
#include "run/RunAdvice.h"

namespace norven {
namespace {

void PrintLine(const std::string& utf8) { WriteText(ConsoleStream::Error, utf8 + "\n"); }

void PrintError(const std::string& utf8) { PrintLine("norven-check: " + utf8); }

std::string Shown(const std::filesystem::path& path) { return Utf8FromPath(path); }

std::string Count(uint64_t n) { return std::to_string(n); }

// One line per message: the line breaks of a message box text become blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// A progress bar on a terminal, redrawn only when the percentage moves.
class ProgressBar {
 public:
  void Show(int percent) {
    if (percent == shown_) return;
    shown_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    WriteText(ConsoleStream::Error, "\r[" + std::string(filled, '#') +
                                        std::string(kWidth - filled, '-') + "] " + number);
  }
  void Clear() {
    if (shown_ < 0) return;
    // Blanks over the bar rather than an escape sequence, which not every console knows.
    WriteText(ConsoleStream::Error, "\r" + std::string(kLineWidth, ' ') + "\r");
  }

 private:
  static constexpr int kLineWidth = 48;  // "[" + 40 + "] " + "100%"
  int shown_ = -1;
};

const char* EncodingName(BookEncoding encoding) {
  switch (encoding) {
    case BookEncoding::Utf8:
      return "utf-8";
    case BookEncoding::Utf16LE:
      return "utf-16le";
    case BookEncoding::Utf16BE:
      return "utf-16be";
    case BookEncoding::Cp932:
      break;
  }
  return "cp932";
}

void PrintSummary(const RunResult& result, const BookText& book, double seconds,
                  RunAdvice advice) {
  PrintLine(std::string("book encoding: ") + EncodingName(book.Encoding()));
  PrintLine("undecodable bytes: " + Count(book.UndecodableBytes() + result.undecodableBytes));
  PrintLine("records: " + Count(result.records));
  for (size_t v = 0; v < result.verdicts.size(); ++v)
    PrintLine(Cp932ToUtf8(VerdictText(static_cast<Verdict>(v))) + ": " + Count(result.verdicts[v]));
  char took[32];
  std::snprintf(took, sizeof took, "time: %.2f s", seconds);
  PrintLine(took);
  const std::string unmatched = Cp932ToUtf8(VerdictText(Verdict::Unmatched));
  switch (advice) {
    case RunAdvice::SkipPrefecture:
      PrintLine("note: " + Count(result.lackingOnlyThePrefecture) + " of " + Count(result.records) +
                " records are " + unmatched +
                " only because their addresses name no prefecture: --mode skip-prefecture (the "
                "option 都道府県名の照合を省略する) matches without it");
      break;
    case RunAdvice::Tolerant:
      PrintLine("note: most records are " + unmatched +
                ", and most of those would pass with --tolerant (the option "
                "表記のゆれを許容して照合する), which allows the ways people write addresses");
      break;
    case RunAdvice::None:
      break;
  }
}

// A run that cannot go on: the line to print (UTF-8).
struct Stop {
  std::string text;
};

// Where the export goes: standard output as it is made, or a file that appears only when
// complete (created exclusively, or a temporary file renamed over it with --force).
std::unique_ptr<ExportTarget> OpenTarget(const CheckOptions& o) {
  if (!o.output) return std::make_unique<ExportToStandardOutput>();
  std::unique_ptr<ExportTarget> file = ExportFile::Open(*o.output, o.force);
  if (!file) throw Stop{Shown(*o.output) + ": exists (--force replaces it)"};
  return file;
}

// --encoding overrides the book's export encoding; utf-8 then has no mark (a file for other tools).
ExportForm FormFor(const CheckOptions& o, const RunSettings& settings) {
  ExportForm form;
  form.columns = settings.tolerant ? kTolerantResultColumns : kResultColumns;
  form.title = o.title;
  if (o.encoding)
    form.encoding = *o.encoding == OutputEncoding::Utf8 ? ExportEncoding::Utf8 : ExportEncoding::Cp932;
  return form;
}

std::unique_ptr<BookReader> OpenBook(const CheckOptions& o) {
  if (o.book == "-")
    return std::make_unique<BookReader>(FileHandle::StandardInput(), "-", o.inputEncoding);
  return std::make_unique<BookReader>(o.book, o.inputEncoding);
}

// Why a format error stopped the run, when a limit did: " (...)", else "".
std::string LimitReason(const RunResult& result) {
  if (!result.failure) return {};
  try {
    std::rethrow_exception(result.failure);
  } catch (const RecordTooLong&) {
    return " (the record line is longer than " + std::to_string(kMaxRecordBytes) +
           " bytes, the limit: is a quote left open, or is the file no CSV?)";
  } catch (const AddressTooLong&) {
    return " (the address is longer than " + std::to_string(kMaxFoldedAddressBytes) +
           " bytes, the limit of the tolerant match)";
  } catch (...) {
  }
  return {};
}

// The line for a run that ended early on its book, or "" for a completed (or interrupted) run.
std::string EndLine(const CheckOptions& o, const RunResult& result) {
  if (result.end == RunEnd::ReadError) {
    try {
      std::rethrow_exception(result.failure);
    } catch (const std::exception& e) {
      return Cp932ToUtf8(e.what());
    }
  }
  const std::string message = RunEndMessage(result.end);
  if (message.empty()) return {};
  const std::string bookName = o.book == "-" ? "standard input" : Shown(o.book);
  return bookName + ": record line " + std::to_string(result.lineIndex + 1) + ": " +
         Cp932ToUtf8(message) + (result.end == RunEnd::FormatError ? LimitReason(result) : "");
}

// Whether path names the address book's file: the book named, or the file standard input reads.
bool IsTheBook(const CheckOptions& o, const std::filesystem::path& path) {
  return o.book == "-" ? IsStandardInputFile(path) : SameFile(path, o.book);
}

// Refuses an output that would replace the address book or, without --force, any existing entry.
std::string OutputProblem(const CheckOptions& o) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(*o.output, ec);
  if (!std::filesystem::exists(status)) return {};
  if (IsTheBook(o, *o.output)) return Shown(*o.output) + ": is the address book, which is only read";
  if (!o.force) return Shown(*o.output) + ": exists (--force replaces it)";
  // --force replaces a regular file only: never a device, a pipe, a folder or a link.
  if (!std::filesystem::is_regular_file(status))
    return Shown(*o.output) + ": not a regular file, not replaced";
  return {};
}

}  // namespace

int StderrSink::Show(OwnerHandle, const std::string& text, const std::string&, unsigned flags) {
  PrintError(OneLine(Cp932ToUtf8(text)));
  return (flags & 0xF) == mb::kYesNo ? mb::kIdYes : mb::kIdOk;
}

int RunCheckCommand(const CheckOptions& o, std::chrono::steady_clock::time_point started) {
  CatchInterruptSignals();
  try {
    if (o.output) {
      if (std::string problem = OutputProblem(o); !problem.empty()) throw Stop{problem};
    }
    const std::filesystem::path dataDir = o.dataDir ? *o.dataDir : ProgramFolder() / "data";
    const RunSettings settings = ReadRunSettings(dataDir, {o.mode, o.tolerant, o.businessCodes});
    if (o.title == TitleLine::Only) {
      // The title as a run of a book in --input-encoding writes it: pieces of a UTF-8 book, run
      // with --input-encoding utf-8, then join it in the one run's encoding.
      const BookText noBook(o.inputEncoding == InputEncoding::Utf8 ? BookEncoding::Utf8
                                                                   : BookEncoding::Cp932);
      ExportWriter(*OpenTarget(o), noBook, FormFor(o, settings)).Finish();
      return kExitCompleted;
    }
    const std::unique_ptr<BookReader> book = OpenBook(o);

    StderrSink sink;
    DiagnosisSession session(CheckProgram::DataFolder{dataDir}, sink);
    if (session.TerminationRequested()) return kExitDataError;  // the report is printed
    session.SetMatchModeOverride(o.mode);
    if (!o.quiet && !session.Engine().PostalData().note.empty())
      PrintError(session.Engine().PostalData().note);
    if (!session.Apply(settings) && !o.quiet)
      PrintError(std::string("business codes: no ") + kBusinessCodesName + " in " +
                 Shown(dataDir) + ", codes are looked up in the postal data only");

    const std::unique_ptr<ExportTarget> target = OpenTarget(o);
    ProgressBar bar;
    RunCallbacks callbacks;
    callbacks.keepGoing = [] { return InterruptSignal() == 0; };
    if (!o.quiet && IsTerminal(ConsoleStream::Error)) {
      callbacks.progress = [&bar](size_t done, size_t size) {
        if (size > 0) bar.Show(static_cast<int>(std::min<size_t>(done, size) * 100 / size));
      };
    }
    ExportWriter writer(*target, book->Text(), FormFor(o, settings));
    RunResult result;
    try {
      result = session.Run(nullptr, *book, o.map, o.header, o.exportChoice, writer, callbacks,
                           o.jobs > 0 ? o.jobs : UsableCores());
    } catch (...) {
      bar.Clear();
      throw;
    }
    bar.Clear();
    // An interrupted run ends quietly: the caller ends by the signal once we have cleaned up.
    if (result.end == RunEnd::Cancelled || InterruptSignal() != 0) return kExitDataError;
    if (result.end != RunEnd::Completed) throw Stop{EndLine(o, result)};
    if (!o.quiet) {
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      PrintSummary(result, book->Text(), took.count(), session.Advice(result));
    }
    return kExitCompleted;
  } catch (const Interrupted&) {
  } catch (const Stop& stop) {
    PrintError(stop.text);
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
  } catch (const ExportWriteError& e) {
    PrintError(Cp932ToUtf8(e.what()));
  }
  return kExitDataError;
}

}  // namespace norven
