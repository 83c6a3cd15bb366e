// The tolerant match against the strict one on a book of written variants (made at run time by
// bench/gen_written_variants.py from the real postal data): time per record of each, the time to
// build the suggestion index, and start-up (engine construction) with and without it.
//
// usage: tolerant_check KEN_ALL.CSV BOOK.csv   (book columns: kind, right code, code, address)
#include <algorithm>
#include <vector>

#include "engine/CheckProgram.h"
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

// Nanoseconds per record of checking every record `rounds` times.
double NanosecondsPerRecord(CheckProgram& program, const std::vector<Fields>& records, int rounds) {
  size_t length = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (const Fields& f : records) length += program.CheckRecord(nullptr, f).size();
  const double ms = MillisecondsSince(start);
  if (length == 0) std::exit(1);
  return ms * 1e6 / (static_cast<double>(records.size()) * rounds);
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
  std::vector<Fields> records;
  const auto lines = LoadTextFile(argv[2]).lines;
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto f = SplitCommaText(lines[i]);
    if (f.size() >= 4) records.push_back({f[2], f[3], "", "", ""});
  }
  DataFolder data(kenAll);
  PrintingSink sink;

  // Start-up: construction alone, and construction plus the index (built at the first record
  // checked with the tolerant setting), alternating, in this process.
  std::vector<double> construction, withIndex, index;
  for (int i = 0; i < 7; ++i) {
    auto start = std::chrono::steady_clock::now();
    { CheckProgram program(CheckProgram::DataFolder{data.path()}, sink); }
    construction.push_back(MillisecondsSince(start));

    start = std::chrono::steady_clock::now();
    CheckProgram program(CheckProgram::DataFolder{data.path()}, sink);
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

  CheckProgram program(CheckProgram::DataFolder{data.path()}, sink);
  program.SetMatchModeOverride(MatchMode::All);
  program.SetTolerant(true);
  NanosecondsPerRecord(program, records, 1);  // every prefecture file read, the index built
  const int rounds = std::max<int>(1, static_cast<int>(200000 / std::max<size_t>(records.size(), 1)));
  for (MatchMode mode : {MatchMode::All, MatchMode::SkipPrefecture}) {
    program.SetMatchModeOverride(mode);
    std::vector<double> strict, tolerant;
    for (int i = 0; i < 5; ++i) {
      program.SetTolerant(false);
      strict.push_back(NanosecondsPerRecord(program, records, rounds));
      program.SetTolerant(true);
      tolerant.push_back(NanosecondsPerRecord(program, records, rounds));
    }
    std::printf("%s, %zu records x %d: strict median %.0f ns/record, tolerant median %.0f ns/record "
                "(%.2fx)\n",
                mode == MatchMode::All ? "mode all" : "skip-prefecture", records.size(), rounds,
                Median(strict), Median(tolerant), Median(tolerant) / Median(strict));
  }
  return sink.shown == 0 ? 0 : 1;
}
