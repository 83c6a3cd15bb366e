// Record check throughput (one thread, as in a diagnosis run: the setting and the prefecture data
// taken once for the run) on a realistic mix of records made at run time from the real postal
// data: real codes in several written forms, addresses whole or spread over columns, and some
// records that do not match or whose code does not convert. The setting comes from a real
// data/setup.dat, or is given.
#include <time.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/CheckProgram.h"
#include "engine/CheckRun.h"
#include "engine/RecordChecker.h"
#include "engine/TextNormalisation.h"
#include "engine/Verdict.h"
#include "engine_bench_support.h"
#include "platform/CommaText.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven::bench {
namespace {

using Fields = std::array<std::string, 5>;

std::vector<Fields> MakeRecords(const std::filesystem::path& kenAll, size_t count) {
  struct Address {
    std::string code, prefecture, city, town;
  };
  std::vector<Address> addresses;
  std::set<std::string> codes;
  const std::string notListed = Sjis("以下に掲載がない場合");
  for (const auto& line : LoadTextFile(kenAll).lines) {
    const auto f = SplitCommaText(line);
    codes.insert(f[2]);
    std::string town = f[8] == notListed ? Sjis("南一条") : CutTownName(f[8]);
    addresses.push_back({f[2], f[6], f[7], std::move(town)});
  }
  std::mt19937 random(20231124);
  std::vector<Fields> records;
  records.reserve(count);
  const std::string block = "1-2-3";
  while (records.size() < count) {
    const Address& a = addresses[random() % addresses.size()];
    const unsigned kind = random() % 100;
    Fields r;
    if (kind < 60) {  // the whole address in one column
      r = {a.code, a.prefecture + a.city + a.town + block, "", "", ""};
    } else if (kind < 70) {  // code written full-width with a hyphen; address over two columns
      r = {ToFullWidth(a.code.substr(0, 3) + "-" + a.code.substr(3)), a.prefecture,
           a.city + a.town + Sjis("２丁目"), "", ""};
    } else if (kind < 80) {  // prefecture left out
      r = {a.code, a.city + a.town + block, "", "", ""};
    } else if (kind < 88) {  // a town that is not there
      r = {a.code, a.prefecture + a.city + Sjis("存在しない町") + block, "", "", ""};
    } else if (kind < 95) {  // a code the data does not hold
      std::string code = a.code;
      do
        code[6] = static_cast<char>('0' + random() % 10),
        code[5] = static_cast<char>('0' + random() % 10);
      while (codes.count(code) != 0);
      r = {code, a.prefecture + a.city + a.town, "", "", ""};
    } else {  // too few digits, or none
      r = {kind % 2 ? a.code.substr(0, 6) : "", a.prefecture + a.city, "", "", ""};
    }
    records.push_back(std::move(r));
  }
  return records;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Rate {
  double wall;  // records per second of elapsed time
  double cpu;   // records per second of this thread's processor time (user + system)
};

Rate RecordsPerSecond(RecordChecker& checker, const std::vector<Fields>& records, size_t total) {
  std::exception_ptr failure;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  size_t n = 0;
  size_t length = 0;
  while (n < total) {
    for (const Fields& r : records) {
      length += checker.Check(r, failure).size();
      if (++n == total) break;
    }
  }
  const double ms = MillisecondsSince(start);
  const double cpu = ThreadCpuSeconds() - cpuStart;
  if (length == 0) std::exit(1);
  return {total / ms * 1000.0, total / cpu};
}

}  // namespace
}  // namespace norven::bench

int main(int argc, char** argv) {
  using namespace norven;
  using namespace norven::bench;
  const auto kenAll = KenAllArgument(argc, argv);
  // Optional: how many records to check per timed run (default one million).
  const size_t total = argc > 2 ? std::stoul(argv[2]) : 1'000'000;
  const auto records = MakeRecords(kenAll, std::min<size_t>(total, 200'000));
  DataFolder data(kenAll);
  SaveTextFile(data.path() / "setup.dat", {MatchModeLine(MatchMode::All)});
  PrintingSink sink;
  CheckProgram program(CheckProgram::DataFolder{data.path()}, sink);

  // The first pass reads every prefecture file once; a second one gives the mix.
  auto run = program.StartRun();
  RecordChecker checker(*run);
  std::exception_ptr failure;
  const auto firstPass = std::chrono::steady_clock::now();
  size_t length = 0;
  for (const auto& r : records) length += checker.Check(r, failure).size();
  const double firstPassMs = MillisecondsSince(firstPass);
  std::printf("first pass, reading every prefecture file once: %zu records in %.1f ms (%zu)\n",
              records.size(), firstPassMs, length);
  std::map<std::string, size_t> verdicts;
  for (const auto& r : records) {
    const std::string outcome = checker.Check(r, failure);
    verdicts[Cp932ToUtf8(outcome.substr(outcome.rfind(',') + 1))]++;
  }
  std::printf("mix of %zu records:", records.size());
  for (const auto& [verdict, n] : verdicts)
    std::printf("  %s %.1f%%", verdict.c_str(), 100.0 * n / records.size());
  std::printf("\n");

  auto report = [&](const char* what) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < 5; ++i) {
      const Rate rate = RecordsPerSecond(checker, records, total);
      wall.push_back(rate.wall);
      cpu.push_back(rate.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s: elapsed median %.0f/s best %.0f/s; per CPU second median %.0f/s best %.0f/s\n",
                what, wall[2], wall[4], cpu[2], cpu[4]);
  };
  report("record checks, setting from the settings file");
  program.SetMatchModeOverride(MatchMode::All);
  run = program.StartRun();
  checker.UseRun(*run);
  report("record checks, mode given (no settings file) ");
  return sink.shown == 0 && !failure ? 0 : 1;
}
