#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/BookEncoding.h"
#include "addressbook/ColumnMap.h"
#include "platform/LineTable.h"
#include "platform/MessageSink.h"
#include "run/ResultRow.h"

namespace norven {

class BookReader;
class CheckProgram;

// ReadError: the book could not be read to its end (streamed runs only; failure holds why).
enum class RunEnd { Completed, Cancelled, FormatError, ExceptionMarker, ReadError };

inline constexpr size_t kUnmatchedSample = 256;

struct RunResult {
  RunEnd end = RunEnd::Completed;
  // Title placeholder + one result row per record (Completed; list runs only).
  LineTable table;
  size_t lineIndex = 0;            // the record line (0-based, header included) that stopped it
  uint64_t records = 0;            // records checked and kept (header not counted)
  std::array<uint64_t, 4> verdicts{};  // how many of each Verdict (by its number)
  // 住所アンマッチ！ records that fail only because their address names no prefecture (strict runs
  // matching the prefecture; counted for completed runs).
  uint64_t lackingOnlyThePrefecture = 0;
  // The address fields (postal code, address 1-4) of the first 住所アンマッチ！ records of a strict
  // run, at most kUnmatchedSample: what the tolerant setting would make of them can be tried after
  // the run (DiagnosisSession::Advice).
  std::vector<std::array<std::string, 5>> unmatchedSample;
  std::exception_ptr failure;          // ReadError: what went wrong; FormatError: why, when known
  uint64_t undecodableBytes = 0;       // streamed runs of a cp932 book: bytes that did not decode
};

struct RunCallbacks {
  // After each record's check, before its row is kept: false cancels the run (row dropped).
  std::function<bool()> keepGoing;
  // After each kept row: the 0-based line index i and the number of lines n (progress figure).
  // Streamed runs call it after each piece with the bytes read so far and the book's size (0 when
  // not known).
  std::function<void(size_t i, size_t n)> progress;
};

// Where a streamed run's export goes: the lines the choice takes (each followed by CR LF, no title
// line), in book order, in pieces of whole lines.
struct ExportStream {
  int choice = 1;
  size_t columns = kResultColumns;  // fields of each row written (kTolerantResultColumns: ten)
  // Applied to each piece before it is written (e.g. a conversion to UTF-8): on any thread for a
  // cp932 book, in book order while the reader waits for a book decoded as it is read (whose
  // decoding grows as the book goes).
  std::function<void(std::string& piece)> encode;
  std::function<void(std::string_view piece)> write;
};

// Checks every record line (the first one skipped when it is a header) with the engine and builds
// the result table. The match setting and the prefecture data are taken once for the run. With
// jobs > 1 that many threads check records at once; the table is the same whatever the number.
// The engine's pending events hook runs on the calling thread before every record: with jobs = 1
// before its check (everything runs on that thread), otherwise before its row is kept and while
// the calling thread waits for the next piece. Once the run stops, the threads take no new piece.
// encoding: what the lines were decoded from (BookText).
RunResult RunDiagnosis(CheckProgram& program, OwnerHandle owner, const LineTable& lines,
                       const ColumnMap& map, bool headerLine, const RunCallbacks& callbacks = {},
                       size_t jobs = 1, BookEncoding encoding = BookEncoding::Cp932);

// The same for a book read piece by piece, with the export written as it is made instead of a
// table: memory does not grow with the book. jobs threads decode, cut, check and quote pieces of
// the book; the calling thread hands the export to out in book order, so it is the same bytes
// whatever the number of jobs. Exception reports are shown (through the program's sink) for the
// first failing record in book order only.
RunResult RunDiagnosisStreamed(CheckProgram& program, OwnerHandle owner, BookReader& book,
                               const ColumnMap& map, bool headerLine, const ExportStream& out,
                               const RunCallbacks& callbacks = {}, size_t jobs = 1);

}  // namespace norven
