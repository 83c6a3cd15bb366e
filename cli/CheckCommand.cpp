#include "cli/CheckCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/BusinessCodes.h"
#include "engine/CheckProgram.h"
#include "engine/ExtraSettings.h"
#include "engine/Verdict.h"
#include "addressbook/BookReader.h"
#include "platform/Cp932.h"
#include "platform/PlatformError.h"
#include "platform/ProgramPaths.h"
#include "platform/SystemError.h"
#include "run/DiagnosisRun.h"
#include "run/Export.h"
#include "platform/NewFile.h"
#include "run/ResultRow.h"

namespace norven {
namespace {

volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void OnInterrupt(int signal) { interruptSignal = signal; }

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void PrintError(const std::string& utf8) {
  std::fprintf(stderr, "norven-check: %s\n", utf8.c_str());
  std::fflush(stderr);
}

std::string Shown(const std::filesystem::path& path) { return path.string(); }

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
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '-').c_str(), percent);
    std::fflush(stderr);
  }
  void Clear() {
    if (shown_ < 0) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }

 private:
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

void PrintSummary(const RunResult& result, const BookText& book, double seconds) {
  std::fprintf(stderr, "book encoding: %s\n", EncodingName(book.Encoding()));
  std::fprintf(stderr, "undecodable bytes: %llu\n",
               static_cast<unsigned long long>(book.UndecodableBytes() + result.undecodableBytes));
  std::fprintf(stderr, "records: %llu\n", static_cast<unsigned long long>(result.records));
  for (size_t v = 0; v < result.verdicts.size(); ++v)
    std::fprintf(stderr, "%s: %llu\n", Cp932ToUtf8(VerdictText(static_cast<Verdict>(v))).c_str(),
                 static_cast<unsigned long long>(result.verdicts[v]));
  std::fprintf(stderr, "time: %.2f s\n", seconds);
}

// A failure to write the output, already worded for the user (UTF-8).
struct OutputError {
  std::string text;
};

// Where the export goes: standard output as it is made, or a file that appears only when
// complete (created exclusively, or a temporary file renamed over it with --force).
class Output {
 public:
  // Returns what went wrong, or "".
  std::string Open(const CheckOptions& o) {
    if (!o.output) return {};
    try {
      file_ = o.force ? NewFile::Replacing(*o.output) : NewFile::Create(*o.output);
    } catch (const PlatformError& e) {
      return Cp932ToUtf8(e.what());
    }
    if (!file_) return Shown(*o.output) + ": exists (--force replaces it)";
    return {};
  }

  // Throws OutputError.
  void Write(std::string_view bytes) {
    if (file_) {
      try {
        file_->Write(bytes);
      } catch (const PlatformError& e) {
        throw OutputError{Cp932ToUtf8(e.what())};
      }
      return;
    }
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
      if (put >= 0)
        done += static_cast<size_t>(put);
      else if (errno != EINTR)
        throw OutputError{"standard output: " + SystemErrorTextUtf8(errno)};
    }
  }

  void Commit() {
    if (!file_) return;
    try {
      file_->Commit();
    } catch (const PlatformError& e) {
      throw OutputError{Cp932ToUtf8(e.what())};
    }
  }

 private:
  std::unique_ptr<NewFile> file_;
};

// --encoding overrides the book's export encoding; utf-8 then has no mark, as it always had.
ExportEncoding OutputEncodingFor(const CheckOptions& o, const BookText& book) {
  if (!o.encoding) return ExportEncodingFor(book);
  return *o.encoding == OutputEncoding::Utf8 ? ExportEncoding::Utf8 : ExportEncoding::Cp932;
}

// Refuses an output that would replace the address book or, without --force, any existing entry.
std::string OutputProblem(const CheckOptions& o) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(*o.output, ec);
  if (!std::filesystem::exists(status)) return {};
  if (o.book != "-" && std::filesystem::equivalent(*o.output, o.book, ec))
    return Shown(*o.output) + ": is the address book, which is only read";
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

int InterruptSignal() { return interruptSignal; }

int RunCheckCommand(const CheckOptions& o, std::chrono::steady_clock::time_point started) {
  CatchInterrupts();
  if (o.output) {
    if (std::string problem = OutputProblem(o); !problem.empty()) {
      PrintError(problem);
      return kExitDataError;
    }
  }
  const std::filesystem::path dataDir = o.dataDir ? *o.dataDir : ProgramFolder() / "data";
  bool businessCodes = false, tolerant = false;
  try {
    // settings.dat is read only for what the command line leaves open.
    ExtraSettings extra;
    if (!o.businessCodes || !o.tolerant) extra = ExtraSettingsFile(dataDir).Read();
    businessCodes = o.businessCodes.value_or(extra.businessCodes);
    tolerant = o.tolerant.value_or(extra.tolerant);
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
    return kExitDataError;
  }
  Output output;
  const size_t columns = tolerant ? kTolerantResultColumns : kResultColumns;
  // The title line, with the byte-order mark an export in UTF-8 for a UTF-8 book starts with.
  auto titleFor = [&](const BookText& book) {
    const ExportEncoding encoding = OutputEncodingFor(o, book);
    return std::string(ExportMark(encoding)) +
           EncodeExportText(ExportHeaderLine(columns) + "\r\n", encoding, book);
  };
  if (o.title == TitleLine::Only) {
    try {
      if (std::string problem = output.Open(o); !problem.empty()) {
        PrintError(problem);
        return kExitDataError;
      }
      output.Write(titleFor(BookText()));
      output.Commit();
    } catch (const OutputError& e) {
      PrintError(e.text);
      return kExitDataError;
    }
    return kExitCompleted;
  }

  const bool fromStdin = o.book == "-";
  const std::string bookName = fromStdin ? "standard input" : Shown(o.book);
  std::unique_ptr<BookReader> book;
  try {
    book = fromStdin ? std::make_unique<BookReader>(STDIN_FILENO, "-", o.inputEncoding)
                     : std::make_unique<BookReader>(o.book, o.inputEncoding);
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
    return kExitDataError;
  }

  StderrSink sink;
  CheckProgram program(CheckProgram::DataFolder{dataDir}, sink);
  if (program.TerminationRequested()) return kExitDataError;  // the report is printed
  program.SetMatchModeOverride(o.mode);
  program.SetTolerant(tolerant);
  if (!o.quiet && !program.PostalData().note.empty()) PrintError(program.PostalData().note);
  try {
    if (!program.SetBusinessCodes(businessCodes) && businessCodes && !o.quiet)
      PrintError(std::string("business codes: no ") + kBusinessCodesName + " in " +
                 dataDir.string() + ", codes are looked up in the postal data only");
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
    return kExitDataError;
  }

  if (std::string problem = output.Open(o); !problem.empty()) {
    PrintError(problem);
    return kExitDataError;
  }
  const bool showProgress = !o.quiet && ::isatty(STDERR_FILENO) == 1;
  ProgressBar bar;
  RunCallbacks callbacks;
  callbacks.keepGoing = [] { return interruptSignal == 0; };
  if (showProgress) {
    callbacks.progress = [&bar](size_t done, size_t size) {
      if (size > 0) bar.Show(static_cast<int>(std::min<size_t>(done, size) * 100 / size));
    };
  }
  ExportStream stream;
  stream.choice = o.exportChoice;
  stream.columns = columns;
  // The book's encoding is known once its first piece is read, before anything is encoded. A cp932
  // book's export in cp932 is the text as it is.
  const BookText& text = book->Text();
  const BookReader& reader = *book;
  stream.encode = [&](std::string& piece) {
    const ExportEncoding encoding = OutputEncodingFor(o, text);
    if (encoding != ExportEncoding::Cp932 || reader.PiecesDecoded())
      piece = EncodeExportText(piece, encoding, text);
  };
  // The title goes out with the first records, so a book that fails in its first piece writes
  // nothing at all.
  bool titlePending = o.title == TitleLine::Include;
  auto writeTitle = [&] {
    if (titlePending) output.Write(titleFor(text));
    titlePending = false;
  };
  stream.write = [&](std::string_view piece) {
    writeTitle();
    output.Write(piece);
  };

  RunResult result;
  try {
    result = RunDiagnosisStreamed(program, nullptr, *book, o.map, o.header, stream, callbacks,
                                  o.jobs > 0 ? o.jobs : UsableCores());
    bar.Clear();
    if (result.end == RunEnd::Completed) {
      writeTitle();
      output.Commit();
    }
  } catch (const OutputError& e) {
    bar.Clear();
    PrintError(e.text);
    return kExitDataError;
  }

  const std::string where = bookName + ": record line " + std::to_string(result.lineIndex + 1);
  switch (result.end) {
    case RunEnd::Completed:
      break;
    case RunEnd::FormatError:
      PrintError(where + ": CSVファイル内の書式に誤りがあるようです！確認してください。");
      return kExitDataError;
    case RunEnd::ExceptionMarker:
      PrintError(where + ": 例外が発生したため、アプリケーションを強制終了します！");
      return kExitDataError;
    case RunEnd::ReadError:
      try {
        std::rethrow_exception(result.failure);
      } catch (const std::exception& e) {
        PrintError(Cp932ToUtf8(e.what()));
      }
      return kExitDataError;
    case RunEnd::Cancelled:  // interrupted: the caller ends by the signal once we have cleaned up
      return kExitDataError;
  }

  if (!o.quiet) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    PrintSummary(result, text, took.count());
  }
  return kExitCompleted;
}

}  // namespace norven
