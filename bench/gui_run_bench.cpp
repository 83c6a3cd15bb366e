// Times the diagnosis run in its windows on the offscreen platform: from Continue (PrepareRun,
// ResetRunState, exec) to the results window shown and painted, and reports the process's peak
// memory. The address book is read the way the main window reads it.
// Usage: gui_run_bench PROGRAM_FOLDER BOOK.csv [--repeat K] [--event-interval MS] [--jobs N]
//     [--results-open 1] (the results window stays open into the next run)
//   PROGRAM_FOLDER holds data/KEN_ALL.CSV (and data/setup.dat, made when missing).
//   The book's columns: name 1, postal code 2, address 3 and 4, with a header line.
#include <sys/resource.h>

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/AddressBook.h"
#include "gui/common/FindControl.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"
#include "gui/run/RunHost.h"
#include "platform/UsableCores.h"
#include "run/DiagnosisRun.h"
#include "run/DiagnosisSession.h"

namespace {

class CountingSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string&, const std::string&, unsigned) override {
    ++shown;
    return norven::mb::kIdOk;
  }
  int shown = 0;
};

class BenchHost : public norven::RunHost {
 public:
  const norven::LineTable& GetRecordLines() const override { return lines; }
  norven::ColumnMap GetColumnMap() const override { return {1, 0, 2, 3, 4, 0, 0}; }
  bool HeaderOptionTicked() const override { return true; }
  void ResetAddressBook() override {}
  void RequestClose() override {}
  QWidget* MainWindow() override { return &main; }
  norven::LineTable lines;
  QWidget main;
};

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// CPU time of the process (user + system), which other work on the machine disturbs less than
// the wall clock.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

long PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM_FOLDER BOOK.csv [--repeat K] [--event-interval MS] [--jobs N]\n",
                 argv[0]);
    return 2;
  }
  int repeat = 1;
  int eventInterval = -1;
  size_t jobs = norven::UsableCores();
  bool resultsOpen = false;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--event-interval") eventInterval = std::atoi(argv[i + 1]);
    if (option == "--results-open") resultsOpen = std::atoi(argv[i + 1]) != 0;
    if (option == "--jobs") jobs = static_cast<size_t>(std::max(1, std::atoi(argv[i + 1])));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  auto start = std::chrono::steady_clock::now();
  CountingSink sink;
  BenchHost host;
  norven::TResultForm results(sink);
  norven::DiagnosisSession session(argv[1], sink);
  norven::TProgressForm progress(session, sink, host, results);
  const double prepare = MsSince(start);
  if (eventInterval >= 0) progress.SetEventInterval(std::chrono::milliseconds(eventInterval));
  progress.SetJobs(jobs);
  host.main.show();

  start = std::chrono::steady_clock::now();
  host.lines = norven::ReadAddressBook(argv[2], norven::InputEncoding::Auto).lines;
  const double load = MsSince(start);

  // The same run loop without windows, for what the windows add.
  start = std::chrono::steady_clock::now();
  double cpu = CpuMs();
  const size_t bare = session
                          .Run(nullptr, host.lines, norven::BookEncoding::Cp932,
                               host.GetColumnMap(), true, {}, jobs)
                          .table.size();
  const double loop = MsSince(start);
  const double loopCpu = CpuMs() - cpu;

  // How long the window went without handling events while records were being checked: a timer
  // ticking every 5 ms is served only when pending events get their turn.
  double longestGap = 0;
  bool checking = false;
  auto lastTick = std::chrono::steady_clock::now();
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (checking) longestGap = std::max(longestGap, MsSince(lastTick));
    lastTick = std::chrono::steady_clock::now();
  });
  QObject::connect(&progress, &norven::TProgressForm::RecordChecked, [&](int line) {
    if (line <= 1) {  // the run's first record
      checking = true;
      lastTick = std::chrono::steady_clock::now();
    }
    if (static_cast<size_t>(line) + 1 == host.lines.size()) {
      if (checking) longestGap = std::max(longestGap, MsSince(lastTick));
      checking = false;
    }
  });
  ticker.start();

  std::vector<double> runs;
  std::vector<double> runsCpu;
  for (int r = 0; r < repeat; ++r) {
    if (!resultsOpen) results.hide();
    QCoreApplication::processEvents();
    start = std::chrono::steady_clock::now();
    cpu = CpuMs();
    progress.PrepareRun(static_cast<int>(host.lines.size()));
    progress.ResetRunState();
    progress.exec();
    QCoreApplication::processEvents();  // the results window's first painting
    runs.push_back(MsSince(start));
    runsCpu.push_back(CpuMs() - cpu);
  }
  std::sort(runs.begin(), runs.end());
  std::sort(runsCpu.begin(), runsCpu.end());

  const size_t rows = results.ResultLines().empty() ? 0 : results.ResultLines().size() - 1;
  std::printf("records %zu  messages %d  postal data %.0f ms  book %.0f ms\n", rows, sink.shown,
              prepare, load);
  std::printf("run loop without windows: %.0f ms wall, %.0f ms CPU (%zu lines, %zu jobs)\n", loop,
              loopCpu, bare, jobs);
  std::printf(
      "run (Continue to results shown): best %.0f ms wall, %.0f ms CPU; median %.0f ms wall, "
      "%.0f ms CPU; of %d\n",
      runs.front(), runsCpu.front(), runs[runs.size() / 2], runsCpu[runsCpu.size() / 2], repeat);
  std::printf("longest time without events while checking: %.0f ms (%zu jobs)\n", longestGap, jobs);
  std::printf("grid rows %d  peak memory %ld MiB\n",
              FindControl<QTableView>(results, "StringGrid1")->model()->rowCount(), PeakRssMiB());
  return rows + 1 == host.lines.size() && sink.shown == 0 ? 0 : 1;
}
