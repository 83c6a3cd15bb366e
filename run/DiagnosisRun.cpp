#include "run/DiagnosisRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "addressbook/AddressBook.h"
#include "addressbook/BookReader.h"
#include "engine/CheckProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"
#include "engine/Verdict.h"
#include "platform/CommaFields.h"
#include "run/Export.h"
#include "run/ResultRow.h"

namespace norven {
namespace {

// One piece of a run's work: record lines [first, first + count) of a list, or bytes of the book.
struct Piece {
  size_t first = 0, count = 0;
  std::string bytes;
  bool skipFirstRecord = false;  // its first record line is the book's header line
  std::exception_ptr readFailure;
};

// What the checks of one piece gave.
struct PieceResult {
  LineTable rows;                 // list runs
  std::string exportText;         // streamed runs
  std::vector<uint8_t> verdicts;  // per record kept
  uint64_t lackingOnlyThePrefecture = 0;  // of them (RecordChecker::LastLacksOnlyThePrefecture)
  std::vector<std::array<std::string, 5>> unmatchedSample;  // the piece's first, of a strict run
  size_t recordLines = 0;         // record lines of the piece, a header line included
  bool skippedHeader = false;     // the first of them is the book's header line
  RunEnd end = RunEnd::Completed;
  size_t stopAt = 0;  // ExceptionMarker / FormatError: the record line (within the piece)
  std::exception_ptr failure;
  uint64_t bytesRead = 0;  // streamed runs: the book's bytes read up to the end of this piece
  uint64_t undecodable = 0;
};

// A record line of a batch; plain: a line as the book holds it, whose fields are its
// comma-separated parts (RecordLineCutter::CutMarkingPlain).
struct BatchLine {
  std::string_view text;
  bool plain = false;
};

// Where a worker's checked records go. A list run keeps the result rows for the table.
class TableSink {
 public:
  static RowForm FormOf(bool /*plain*/) { return RowForm::Result; }
  void Keep(const BuiltRow& built, const std::string& outcome, PieceResult& result) {
    result.rows.push_back(built.row, outcome);
  }
  void FinishPiece(PieceResult&, bool /*decoded*/) {}
};

// A streamed run writes the export lines its choice takes; the rows are built in their export
// form, so that a line is the row's front and the outcome, without splitting the row again.
class ExportSink {
 public:
  explicit ExportSink(const ExportStream& out) : out_(out) {}
  static RowForm FormOf(bool plain) { return plain ? RowForm::ExportAsIs : RowForm::Export; }
  void Keep(const BuiltRow& built, const std::string& outcome, PieceResult& result) {
    if (AppendRecordExportLine(result.exportText, built.row, outcome, out_.choice, fields_,
                               out_.columns))
      result.exportText.append("\r\n");
  }
  // A cp932 book's pieces are encoded here, on any thread; a decoded book's in order (see Run).
  void FinishPiece(PieceResult& result, bool decoded) {
    if (out_.encode && !decoded) out_.encode(result.exportText);
  }

 private:
  const ExportStream& out_;
  CommaFields fields_;
};

// Where a run's pieces come from (Take is called under the run's lock). A list run's pieces are
// record lines of the table in memory, and the window's events run while it goes on.
class ListSource {
 public:
  using Sink = TableSink;
  static constexpr bool kLetsEventsRun = true;

  ListSource(const LineTable& lines, BookEncoding encoding, size_t start, size_t pieceLines)
      : lines_(lines), encoding_(encoding), next_(start), pieceLines_(pieceLines) {}

  bool Take(Piece& piece, uint64_t& /*bytesRead*/) {
    if (next_ >= lines_.size()) return false;
    piece.first = next_;
    piece.count = std::min(pieceLines_, lines_.size() - next_);
    next_ += piece.count;
    return true;
  }
  const LineTable& Lines() const { return lines_; }
  bool Utf8Text() const { return encoding_ == BookEncoding::Utf8; }

 private:
  const LineTable& lines_;
  BookEncoding encoding_;
  size_t next_;
  size_t pieceLines_;
};

// A streamed run's pieces are the book's bytes, read in order.
class BookSource {
 public:
  using Sink = ExportSink;
  static constexpr bool kLetsEventsRun = false;

  BookSource(BookReader& book, bool headerLine) : book_(book), header_(headerLine) {}

  bool Take(Piece& piece, uint64_t& bytesRead) {
    if (done_) return false;
    try {
      if (!book_.Next(piece.bytes)) return false;
    } catch (...) {
      piece.readFailure = std::current_exception();
      done_ = true;
    }
    bytesRead = book_.BytesRead();
    // The header is the first record line: in the first piece holding more than line breaks.
    if (header_ && piece.bytes.find_first_not_of("\r\n") != std::string::npos) {
      piece.skipFirstRecord = true;
      header_ = false;
    }
    return true;
  }
  bool Decoded() const { return book_.PiecesDecoded(); }
  // The text was decoded from UTF-8 (the book's encoding is known before its first piece).
  bool Utf8Text() const { return book_.Text().Encoding() == BookEncoding::Utf8; }

 private:
  BookReader& book_;
  bool header_;
  bool done_ = false;
};

// The per-thread side of a run: checks the records of pieces and hands them to its sink.
template <class Sink>
class PieceWorker {
 public:
  PieceWorker(CheckRun& run, const ColumnMap& map, Sink sink)
      : checker_(run), map_(map), sink_(std::move(sink)), tolerant_(run.Tolerant()) {}

  // A list run's piece: its lines of the table.
  void Work(const ListSource& source, Piece& piece, PieceResult& result) {
    utf8Text_ = source.Utf8Text();
    std::array<BatchLine, kBatch> batch;
    size_t pending = 0;
    result.rows.reserve(piece.count);
    for (size_t i = piece.first; i < piece.first + piece.count; ++i) {
      batch[pending++] = {source.Lines()[i], false};
      if (pending == kBatch || i + 1 == piece.first + piece.count) {
        if (!Batch(std::span(batch.data(), pending), result)) return;
        pending = 0;
      }
    }
  }

  // A streamed run's piece: the book's bytes, decoded unless they come decoded, cut into record
  // lines.
  void Work(const BookSource& source, Piece& piece, PieceResult& result) {
    const bool decoded = source.Decoded();
    utf8Text_ = source.Utf8Text();
    std::array<BatchLine, kBatch> batch;
    size_t pending = 0;
    result.exportText.reserve(piece.bytes.size() * 3 / 2);
    if (!decoded) DecodeCp932Piece(piece.bytes, &result.undecodable);
    const std::string text = std::move(piece.bytes);
    std::string().swap(piece.bytes);
    bool going = true;
    cutter_.CutMarkingPlain(text, [&](std::string_view line, bool plain) {
      if (!going) return;
      if (result.recordLines == 0 && piece.skipFirstRecord) {
        result.recordLines = 1;
        result.skippedHeader = true;
        return;
      }
      // A line outside the text lives in the cutter's room, reused for the next: kept as a copy.
      const std::less<const char*> before;
      const bool inText =
          !before(line.data(), text.data()) && !before(text.data() + text.size(), line.data());
      batch[pending] = {inText ? line : std::string_view(lineCopies_[pending].assign(line)), plain};
      if (++pending == kBatch) {
        going = Batch(std::span(batch.data(), pending), result);
        pending = 0;
      }
    });
    if (going && pending > 0) Batch(std::span(batch.data(), pending), result);
    sink_.FinishPiece(result, decoded);
  }

 private:
  static constexpr size_t kBatch = 16;

  // The record lines of a batch, in order; false once the piece has stopped. The rows are built
  // and the lookups' memory asked for first, for the whole batch, so that the checks find it there.
  bool Batch(std::span<const BatchLine> lines, PieceResult& result) {
    using Step = PrefectureTable::PrefetchStep;
    // A lookup's memory comes in three steps, each reading what the one before fetched, so each
    // step of a record runs kAhead units of work (building a row, checking a record) after the
    // one before: its load then has that long to arrive. Unit u builds row u, then checks record
    // u - built; a record's steps are all done before its check, however small the batch.
    constexpr size_t kAhead = 4;
    size_t built = 0, entries = 0, texts = 0;  // records whose Slot / Entry / Line step is done
    const auto stepUpTo = [&](size_t entryEnd, size_t lineEnd) {
      for (; entries < std::min(entryEnd, built); ++entries)
        checker_.Prefetch(hints_[entries], Step::Entry);
      for (; texts < std::min(lineEnd, entries); ++texts)
        checker_.Prefetch(hints_[texts], Step::Line);
    };
    const auto stepsAt = [&](size_t unit) {
      const size_t done = unit + 1;
      stepUpTo(done > kAhead ? done - kAhead : 0, done > 2 * kAhead ? done - 2 * kAhead : 0);
    };
    for (; built < lines.size(); ++built) {
      try {
        if (lines[built].plain)
          fields_.SplitAtCommas(lines[built].text);
        else
          fields_.Split(lines[built].text);
        BuildRow(fields_, map_, built_[built], Sink::FormOf(lines[built].plain));
        if (utf8Text_)
          for (std::string& field : built_[built].recordFields) BookText::CompareAsPostalText(field);
      } catch (const std::exception&) {
        break;  // a column beyond the line's fields: reported when its turn comes
      }
      hints_[built] = checker_.HintFor(built_[built].recordFields[0]);
      checker_.Prefetch(hints_[built], Step::Slot);
      stepsAt(built);
    }
    for (size_t k = 0; k < built; ++k) {
      stepsAt(built + k);
      stepUpTo(k + 1, k + 1);
      if (!Record(built_[k], hints_[k], result)) return false;
    }
    if (built == lines.size()) return true;
    result.end = RunEnd::FormatError;
    result.stopAt = result.recordLines++;
    return false;
  }

  // decoded: the piece is text decoded already; utf8Text: decoded from UTF-8 (BookText).
  // One record whose row is built, with its lookup hint; false once the piece has stopped.
  bool Record(const BuiltRow& built, const RecordChecker::LookUpHint& hint, PieceResult& result) {
    const size_t local = result.recordLines++;
    std::exception_ptr failure;
    const std::string* outcome = nullptr;
    try {
      outcome = &checker_.Check(built.recordFields, failure, &hint);
    } catch (const std::exception&) {
      // Anything the check lets through (an address too long to fold, say: failure says why).
      result.end = RunEnd::FormatError;
      result.stopAt = local;
      result.failure = std::current_exception();
      return false;
    }
    if (failure) {
      result.end = RunEnd::ExceptionMarker;
      result.stopAt = local;
      result.failure = failure;
      return false;
    }
    result.verdicts.push_back(static_cast<uint8_t>(checker_.LastVerdict()));
    if (checker_.LastLacksOnlyThePrefecture()) ++result.lackingOnlyThePrefecture;
    if (checker_.LastVerdict() == Verdict::Unmatched && !tolerant_ &&
        result.unmatchedSample.size() < kSampleOfAPiece)
      result.unmatchedSample.push_back(built.recordFields);
    sink_.Keep(built, *outcome, result);
    return true;
  }

  static constexpr size_t kSampleOfAPiece = 16;  // spread over the book's first pieces

  RecordChecker checker_;
  const ColumnMap& map_;
  Sink sink_;
  bool tolerant_;
  bool utf8Text_ = false;
  CommaFields fields_;
  std::array<BuiltRow, kBatch> built_;
  std::array<RecordChecker::LookUpHint, kBatch> hints_;
  std::array<std::string, kBatch> lineCopies_;
  RecordLineCutter cutter_;
};

// Runs the pieces of a run: on the calling thread alone (jobs = 1), or on jobs threads with the
// results handed to the calling thread in order, at most a few pieces ahead of it.
template <class Source>
class PieceRunner {
 public:
  using Sink = typename Source::Sink;

  // makeSink gives each worker its sink.
  PieceRunner(CheckProgram& program, Source& source, const ColumnMap& map,
              std::function<Sink()> makeSink, size_t jobs)
      : program_(program),
        run_(program.StartRun()),
        source_(source),
        map_(map),
        makeSink_(std::move(makeSink)),
        jobs_(std::max<size_t>(jobs, 1)),
        window_(2 * jobs_ + 2) {}

  ~PieceRunner() { Stop(); }

  // Runs f while no piece is being taken (the source is not read meanwhile).
  template <class F>
  void WithSourceStill(F f) {
    std::lock_guard lock(mutex_);
    f();
  }

  // Hands each piece's result, in order, to consume; consume returns false to stop the run.
  void Run(const std::function<bool(PieceResult&)>& consume) {
    if (jobs_ == 1) {
      PieceWorker<Sink> worker(*run_, map_, makeSink_());
      LineTable spare;  // one piece's rows, kept for the next piece (a piece is one record)
      for (;;) {
        Piece piece;
        PieceResult result;
        result.rows = std::move(spare);
        if (!source_.Take(piece, result.bytesRead)) return;
        if constexpr (Source::kLetsEventsRun) program_.LetPendingEventsRun();
        Finish(worker, piece, result);
        if (!consume(result)) return;
        spare = std::move(result.rows);
        spare.clear();
      }
    }
    for (size_t t = 0; t < jobs_; ++t) threads_.emplace_back([this] { WorkLoop(); });
    for (size_t seq = 0;; ++seq) {
      PieceResult result;
      {
        std::unique_lock lock(mutex_);
        const auto arrived = [&] { return results_.count(seq) != 0 || (exhausted_ && seq == taken_); };
        // A list run's events get their turn while the calling thread waits for a slow piece.
        while (!ready_.wait_for(lock, kEventsWait, arrived)) {
          if constexpr (!Source::kLetsEventsRun) continue;
          lock.unlock();
          program_.LetPendingEventsRun();
          lock.lock();
        }
        if (results_.count(seq) == 0) break;
        result = std::move(results_[seq]);
        results_.erase(seq);
        consumed_ = seq + 1;
      }
      room_.notify_all();
      if (!consume(result)) break;
    }
    Stop();
  }

 private:
  static constexpr std::chrono::milliseconds kEventsWait{5};

  void Finish(PieceWorker<Sink>& worker, Piece& piece, PieceResult& result) {
    if (piece.readFailure) {
      // A record line too long to be read is the book's fault, not the file's: it is the first
      // record line of this piece.
      try {
        std::rethrow_exception(piece.readFailure);
      } catch (const RecordTooLong&) {
        result.end = RunEnd::FormatError;
      } catch (...) {
        result.end = RunEnd::ReadError;
      }
      result.failure = piece.readFailure;
      return;
    }
    try {
      worker.Work(source_, piece, result);
    } catch (...) {
      // Whatever else breaks while checking counts as a malformed book, as in the record loop.
      result.end = RunEnd::FormatError;
      result.stopAt = result.recordLines > 0 ? result.recordLines - 1 : 0;
    }
  }

  void WorkLoop() {
    PieceWorker<Sink> worker(*run_, map_, makeSink_());
    for (;;) {
      Piece piece;
      PieceResult result;
      size_t seq = 0;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stop_ || exhausted_ || taken_ < consumed_ + window_; });
        if (stop_ || exhausted_) return;
        if (!source_.Take(piece, result.bytesRead)) {
          exhausted_ = true;
          ready_.notify_all();
          return;
        }
        seq = taken_++;
      }
      Finish(worker, piece, result);
      {
        std::lock_guard lock(mutex_);
        results_.emplace(seq, std::move(result));
      }
      ready_.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  CheckProgram& program_;
  std::unique_ptr<CheckRun> run_;
  Source& source_;
  const ColumnMap& map_;
  std::function<Sink()> makeSink_;
  size_t jobs_;
  size_t window_;

  std::mutex mutex_;
  std::condition_variable room_;   // a worker may take another piece, or the run stops
  std::condition_variable ready_;  // a result is in, or the pieces are all taken
  std::map<size_t, PieceResult> results_;
  size_t taken_ = 0, consumed_ = 0;
  bool exhausted_ = false, stop_ = false;
  std::vector<std::thread> threads_;
};

// Hands the records of one piece to the callbacks in order; false when the run ends here.
// eventsEachRecord: the pending events hook runs before each record is kept (a list run checked
// on other threads, so that a Cancel click is seen between records as when checked here).
bool TakeRecords(CheckProgram& program, OwnerHandle owner, PieceResult& piece, size_t base,
                 bool skipsHeader, const RunCallbacks& callbacks, RunResult& result,
                 const std::function<void(size_t record, size_t line)>& kept,
                 bool eventsEachRecord = false) {
  const size_t checked = piece.verdicts.size();
  const size_t firstLine = base + (skipsHeader ? 1 : 0);
  for (size_t k = 0; k < checked; ++k) {
    if (eventsEachRecord) program.LetPendingEventsRun();
    if (callbacks.keepGoing && !callbacks.keepGoing()) {
      result.end = RunEnd::Cancelled;
      result.lineIndex = firstLine + k;
      return false;
    }
    ++result.records;
    ++result.verdicts[piece.verdicts[k]];
    kept(k, firstLine + k);
  }
  if (piece.end == RunEnd::Completed) {
    result.lackingOnlyThePrefecture += piece.lackingOnlyThePrefecture;
    for (auto& fields : piece.unmatchedSample) {
      if (result.unmatchedSample.size() == kUnmatchedSample) break;
      result.unmatchedSample.push_back(std::move(fields));
    }
    return true;
  }
  result.end = piece.end;
  result.lineIndex = base + piece.stopAt;
  result.failure = piece.failure;
  if (piece.end == RunEnd::ExceptionMarker) program.ReportFailure(owner, piece.failure);
  return false;
}

RunResult Stopped(RunResult&& result) {
  result.table = LineTable();
  return std::move(result);
}

}  // namespace

RunResult RunDiagnosis(CheckProgram& program, OwnerHandle owner, const LineTable& lines,
                       const ColumnMap& map, bool headerLine, const RunCallbacks& callbacks,
                       size_t jobs, BookEncoding encoding) {
  const size_t n = lines.size();
  const size_t start = headerLine ? 1 : 0;
  RunResult result;
  result.table.reserve(1 + (n > start ? n - start : 0));
  result.table.push_back(TitlePlaceholder());

  // Alone, record by record, as the pending events hook runs before each; otherwise in pieces
  // large enough that handing them over costs nothing.
  ListSource source(lines, encoding, start, jobs <= 1 ? 1 : 2048);
  PieceRunner<ListSource> runner(program, source, map, [] { return TableSink(); }, jobs);
  size_t base = start;
  runner.Run([&](PieceResult& piece) {
    const bool going = TakeRecords(
        program, owner, piece, base, false, callbacks, result,
        [&](size_t, size_t line) {
          if (callbacks.progress) callbacks.progress(line, n);
        },
        jobs > 1);
    base += piece.recordLines;
    // A run that stops here keeps no table, so the piece's rows go in only when all were kept.
    if (going) result.table.append(piece.rows);
    return going;
  });
  if (result.end != RunEnd::Completed) return Stopped(std::move(result));
  return result;
}

RunResult RunDiagnosisStreamed(CheckProgram& program, OwnerHandle owner, BookReader& book,
                               const ColumnMap& map, bool headerLine, const ExportStream& out,
                               const RunCallbacks& callbacks, size_t jobs) {
  RunResult result;
  BookSource source(book, headerLine);
  PieceRunner<BookSource> runner(program, source, map, [&out] { return ExportSink(out); }, jobs);
  size_t base = 0;
  runner.Run([&](PieceResult& piece) {
    const bool going = TakeRecords(program, owner, piece, base, piece.skippedHeader, callbacks, result,
                                   [](size_t, size_t) {});
    base += piece.recordLines;
    result.undecodableBytes += piece.undecodable;
    if (!going) return false;
    if (out.encode && source.Decoded()) runner.WithSourceStill([&] { out.encode(piece.exportText); });
    if (!piece.exportText.empty()) out.write(piece.exportText);
    if (callbacks.progress) callbacks.progress(piece.bytesRead, book.Size());
    return true;
  });
  return result;
}

}  // namespace norven
