// Soak: many consecutive diagnoses in one process, as the program runs between starts. Reads a
// book and a data folder, runs the whole diagnosis N times on one CheckProgram, and reports the
// resident memory after each run and whether every run's result table is identical to the first.
// Exit status 1 when a table differs or memory keeps growing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/CheckProgram.h"
#include "addressbook/AddressBook.h"
#include "platform/Cp932.h"
#include "run/DiagnosisRun.h"

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

class PrintSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string& text, const std::string&, unsigned) override {
    std::fprintf(stderr, "%s\n", norven::Cp932ToUtf8(text).c_str());
    return norven::mb::kIdOk;
  }
};

size_t TableHash(const norven::LineTable& table) {
  size_t h = table.size();
  for (std::string_view row : table) h = h * 1000003u ^ std::hash<std::string_view>{}(row);
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak_runs DATA_DIR BOOK.csv [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 10;
  PrintSink sink;
  norven::CheckProgram program(norven::CheckProgram::DataFolder{argv[1]}, sink);
  if (program.TerminationRequested()) return 1;
  program.SetMatchModeOverride(norven::MatchMode::All);
  norven::ColumnMap map{1, 0, 2, 3, 4, 0, 0};

  size_t firstHash = 0;
  long afterSecond = 0, peakAfter = 0;
  bool same = true;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    // A run starts from the book as the main window holds it and ends with the result table handed
    // to the results window, which replaces the previous one.
    norven::LineTable lines = norven::ReadAddressBook(argv[2], norven::InputEncoding::Auto).lines;
    norven::RunResult result = norven::RunDiagnosis(program, nullptr, lines, map, true);
    const size_t hash = TableHash(result.table);
    if (r == 0) firstHash = hash;
    same = same && hash == firstHash && result.end == norven::RunEnd::Completed;
    const size_t rows = result.table.size();
    lines = {};
    result = {};
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long rss = ResidentKiB();
    if (r == 1) afterSecond = rss;
    if (r >= 1 && rss > peakAfter) peakAfter = rss;
    std::printf("run %2d: %.2f s, %zu rows, resident %ld MiB, table %s\n", r + 1, seconds,
                rows, rss / 1024, hash == firstHash ? "identical" : "DIFFERENT");
  }
  // Flat: no run after the second holds more than 5 % (or 16 MiB) above the second's level.
  const bool flat = peakAfter <= afterSecond + std::max(afterSecond / 20, 16L * 1024);
  std::printf("%s, memory %s\n", same ? "all tables identical" : "TABLES DIFFER",
              flat ? "flat" : "GROWING");
  return same && flat ? 0 : 1;
}
