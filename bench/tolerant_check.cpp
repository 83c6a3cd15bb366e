// The tolerant match against the strict one on a book of written variants (made at run time by
// bench/gen_written_variants.py from the real postal data): time per record of each, the time to
// build the suggestion index, and start-up (engine construction) with and without it.
//
// usage: tolerant_check KEN_ALL.CSV BOOK.csv   (book columns: kind, right code, code, address)
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"
#include "engine_bench_support.h"
#include "platform/CommaText.h"
#include "platform/TextFile.h"

namespace norven::bench {
namespace {

using Fields = std::array<std::string, 5>;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Nanoseconds per record of checking every record `rounds` times: with CheckRecord (a run of one
// record, as the one-record check of the window), or in one run (as norven-check and the results
// window check a book), after a pass that lets the run read its files.
double NanosecondsPerRecord(test::SingleRunProgram& program, const std::vector<Fields>& records, int rounds,
                            bool inOneRun) {
  size_t length = 0;
  std::unique_ptr<CheckRun> run;
  std::unique_ptr<RecordChecker> checker;
  std::exception_ptr failure;
  if (inOneRun) {
    run = program.StartRun();
    checker = std::make_unique<RecordChecker>(*run);
    for (const Fields& f : records) length += checker->Check(f, failure).size();
  }
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (const Fields& f : records)
      length += inOneRun ? checker->Check(f, failure).size() : program.CheckRecord(nullptr, f).size();
  const double ms = MillisecondsSince(start);
  if (length == 0 || failure) std::exit(1);
  return ms * 1e6 / (static_cast<double>(records.size()) * rounds);
}

// Strict and tolerant, alternately, five times each; prints the medians.
void CompareStrictTolerant(test::SingleRunProgram& program, const std::vector<Fields>& records,
                           const char* what, bool inOneRun) {
  const int rounds = std::max<int>(1, static_cast<int>(200000 / std::max<size_t>(records.size(), 1)));
  for (MatchMode mode : {MatchMode::All, MatchMode::SkipPrefecture}) {
    program.SetMatchModeOverride(mode);
    std::vector<double> strict, tolerant;
    for (int i = 0; i < 5; ++i) {
      program.SetTolerant(false);
      strict.push_back(NanosecondsPerRecord(program, records, rounds, inOneRun));
      program.SetTolerant(true);
      tolerant.push_back(NanosecondsPerRecord(program, records, rounds, inOneRun));
    }
    std::printf("%s, %s, %s, %zu records x %d: strict median %.0f ns/record, tolerant median "
                "%.0f ns/record (%.2fx)\n",
                what, inOneRun ? "in one run" : "CheckRecord",
                mode == MatchMode::All ? "mode all" : "skip-prefecture", records.size(), rounds,
                Median(strict), Median(tolerant), Median(tolerant) / Median(strict));
  }
}

}  // namespace
}  // namespace norven::bench

int main(int argc, char** argv) {
  using namespace norven;
  using namespace norven::bench;
  const auto kenAll = KenAllArgument(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s KEN_ALL.CSV BOOK.csv\n", argv[0]);
    return 2;
  }
  // The whole book, and a mix as the real set fails the strict match: the correct records
  // written as in the data (73 %) and, spread over the book, correct ones of the other kinds (27 %).
  std::vector<Fields> records, mix, otherCorrect;
  const auto lines = LoadTextFile(argv[2]).lines;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto f = SplitCommaText(lines[i]);
    if (f.size() < 4) continue;
    records.push_back({f[2], f[3], "", "", ""});
    if (f[0] == "correct:as-written-in-the-data")
      mix.push_back(records.back());
    else if (f[0].starts_with("correct:"))
      otherCorrect.push_back(records.back());
  }
  const size_t others = mix.size() * 27 / 73;
  for (size_t i = 0; i < others && !otherCorrect.empty(); ++i)
    mix.push_back(otherCorrect[i * otherCorrect.size() / others]);
  DataFolder data(kenAll);
  PrintingSink sink;

  // Start-up: construction alone, and construction plus the index (built at the first record
  // checked with the tolerant setting), alternating, in this process.
  std::vector<double> construction, withIndex, index;
  for (int i = 0; i < 7; ++i) {
    auto start = std::chrono::steady_clock::now();
    { test::SingleRunProgram program(CheckProgram::DataFolder{data.path()}, sink); }
    construction.push_back(MillisecondsSince(start));

    start = std::chrono::steady_clock::now();
    test::SingleRunProgram program(CheckProgram::DataFolder{data.path()}, sink);
    const double built = MillisecondsSince(start);
    program.SetTolerant(true);
    program.SetMatchModeOverride(MatchMode::All);
    const auto first = std::chrono::steady_clock::now();
    program.CheckRecord(nullptr, {"", "", "", "", ""});  // no lookup: the index and one suggestion
    index.push_back(MillisecondsSince(first));
    withIndex.push_back(built + index.back());
  }
  std::printf("start-up (engine construction): median %.1f ms\n", Median(construction));
  std::printf("suggestion index build: median %.1f ms\n", Median(index));
  std::printf("start-up with the index: median %.1f ms\n", Median(withIndex));

  test::SingleRunProgram program(CheckProgram::DataFolder{data.path()}, sink);
  program.SetMatchModeOverride(MatchMode::All);
  program.SetTolerant(true);
  NanosecondsPerRecord(program, records, 1, false);  // every prefecture file read, the index built
  for (bool inOneRun : {true, false}) {
    CompareStrictTolerant(program, records, "variants book", inOneRun);
    if (!mix.empty()) CompareStrictTolerant(program, mix, "73/27 mix", inOneRun);
  }
  return sink.shown == 0 ? 0 : 1;
}
