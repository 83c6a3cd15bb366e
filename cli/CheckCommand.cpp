#include "cli/CheckCommand.h"

#include <signal.h>
#include <unistd.h>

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
#include "addressbook/AddressBook.h"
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
  void Show(size_t i, size_t n) {
    const int percent = ProgressPercent(static_cast<long long>(i), static_cast<long long>(n));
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

void PrintSummary(const std::vector<std::string>& table, size_t columns, const BookText& book,
                  double seconds) {
  std::fprintf(stderr, "book encoding: %s\n", EncodingName(book.Encoding()));
  std::fprintf(stderr, "undecodable bytes: %llu\n",
               static_cast<unsigned long long>(book.UndecodableBytes()));
  std::array<size_t, 4> counts{};
  for (size_t r = 1; r < table.size(); ++r) {
    const std::string_view verdict = RowVerdict(table[r], columns);
    for (size_t v = 0; v < counts.size(); ++v)
      if (verdict == VerdictText(static_cast<Verdict>(v))) ++counts[v];
  }
  std::fprintf(stderr, "records: %zu\n", table.empty() ? 0 : table.size() - 1);
  for (size_t v = 0; v < counts.size(); ++v)
    std::fprintf(stderr, "%s: %zu\n", Cp932ToUtf8(VerdictText(static_cast<Verdict>(v))).c_str(),
                 counts[v]);
  std::fprintf(stderr, "time: %.2f s\n", seconds);
}

// Writes the export, piece by piece, to standard output or the output file (which appears only
// when complete). Returns what went wrong, or "".
std::string WriteOutput(const CheckOptions& o, size_t columns, const std::vector<std::string>& table,
                        const BookText& book) {
  try {
    std::unique_ptr<NewFile> file;
    if (o.output) {
      file = o.force ? NewFile::Replacing(*o.output) : NewFile::Create(*o.output);
      if (!file) return Shown(*o.output) + ": exists (--force replaces it)";
    }
    // --encoding overrides the book's export encoding; utf-8 then has no mark, as it always had.
    const ExportEncoding encoding = !o.encoding ? ExportEncodingFor(book)
                                    : *o.encoding == OutputEncoding::Utf8 ? ExportEncoding::Utf8
                                                                          : ExportEncoding::Cp932;
    int err = 0;
    std::string encoded(ExportMark(encoding));
    WriteExportText(table, o.exportChoice, 1 << 20, [&](std::string_view piece) {
      encoded += EncodeExportText(piece, encoding, book);
      piece = encoded;
      if (file) {
        file->Write(piece);
        return;
      }
      for (size_t done = 0; err == 0 && done < piece.size();) {
        const ssize_t put = ::write(STDOUT_FILENO, piece.data() + done, piece.size() - done);
        if (put >= 0)
          done += static_cast<size_t>(put);
        else if (errno != EINTR)
          err = errno;
      }
      encoded.clear();
    }, columns);
    if (err != 0) return "standard output: " + SystemErrorTextUtf8(err);
    if (file) file->Commit();
  } catch (const PlatformError& e) {
    return Cp932ToUtf8(e.what());
  }
  return {};
}

// Refuses an output that would replace the address book or, without --force, any existing entry.
std::string OutputProblem(const CheckOptions& o) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(*o.output, ec);
  if (!std::filesystem::exists(status)) return {};
  if (std::filesystem::equivalent(*o.output, o.book, ec))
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

  std::vector<std::string> lines;
  BookText book;
  try {
    LoadedBook loaded = ReadAddressBook(o.book, o.inputEncoding);
    lines = std::move(loaded.lines);
    book = std::move(loaded.text);
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
    return kExitDataError;
  }

  StderrSink sink;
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
  CheckProgram program(CheckProgram::DataFolder{dataDir}, sink);
  if (program.TerminationRequested()) return kExitDataError;  // the report is printed
  program.SetMatchModeOverride(o.mode);
  program.SetTolerant(tolerant);
  const size_t columns = tolerant ? kTolerantResultColumns : kResultColumns;
  if (!o.quiet && !program.PostalData().note.empty()) PrintError(program.PostalData().note);
  try {
    if (!program.SetBusinessCodes(businessCodes) && businessCodes && !o.quiet)
      PrintError(std::string("business codes: no ") + kBusinessCodesName + " in " +
                 dataDir.string() + ", codes are looked up in the postal data only");
  } catch (const PlatformError& e) {
    PrintError(Cp932ToUtf8(e.what()));
    return kExitDataError;
  }

  const bool showProgress = !o.quiet && ::isatty(STDERR_FILENO) == 1;
  ProgressBar bar;
  RunCallbacks callbacks;
  callbacks.keepGoing = [] { return interruptSignal == 0; };
  if (showProgress) callbacks.progress = [&bar](size_t i, size_t n) { bar.Show(i, n); };
  RunResult result = RunDiagnosis(program, nullptr, lines, o.map, o.header, callbacks);
  bar.Clear();
  std::vector<std::string>().swap(lines);

  const std::string where = Shown(o.book) + ": record line " + std::to_string(result.lineIndex + 1);
  switch (result.end) {
    case RunEnd::Completed:
      break;
    case RunEnd::FormatError:
      PrintError(where + ": CSVファイル内の書式に誤りがあるようです！確認してください。");
      return kExitDataError;
    case RunEnd::ExceptionMarker:
      PrintError(where + ": 例外が発生したため、アプリケーションを強制終了します！");
      return kExitDataError;
    case RunEnd::Cancelled:  // interrupted: the caller ends by the signal once we have cleaned up
      return kExitDataError;
  }

  if (std::string problem = WriteOutput(o, columns, result.table, book); !problem.empty()) {
    PrintError(problem);
    return kExitDataError;
  }

  if (!o.quiet) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    PrintSummary(result.table, columns, book, took.count());
  }
  return kExitCompleted;
}

}  // namespace norven
