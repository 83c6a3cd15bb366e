// Times the phases of one norven-check run on an address book: reading the book, preparing the
// postal data, the run loop (row building and CheckRecord), building the export and writing it.
// Usage: pipeline_phases DATA_DIR BOOK.csv OUT.csv
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CheckProgram.h"
#include "platform/CommaFields.h"
#include "addressbook/AddressBook.h"
#include "run/DiagnosisRun.h"
#include "run/ExportWriter.h"
#include "run/Export.h"
#include "run/ResultRow.h"

namespace {

// Writes only the message's byte count, and to standard error, so the timing report on standard
// output stays unmixed. Show answers kIdOk at once and waits for nobody.
class PrintingSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string& text, const std::string&, unsigned) override {
    std::fprintf(stderr, "message: %zu bytes\n", text.size());
    return norven::mb::kIdOk;
  }
};

// Returns the milliseconds since t and moves t to that same instant, so consecutive calls cut the
// program into adjoining phases with no gap. An extra call inside a phase would split it and
// shorten the figure reported for it.
double Since(std::chrono::steady_clock::time_point& t) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - t).count();
  t = now;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR BOOK.csv OUT.csv\n", argv[0]);
    return 2;
  }
  auto t = std::chrono::steady_clock::now();
  norven::LineTable lines = norven::ReadAddressBook(argv[2], norven::InputEncoding::Auto).lines;
  const double load = Since(t);

  PrintingSink sink;
  norven::CheckProgram program(norven::CheckProgram::DataFolder{argv[1]}, sink);
  program.SetMatchModeOverride(norven::MatchMode::All);
  const double prepare = Since(t);

  // Row building alone, to tell it from the check.
  norven::CommaFields fields;
  norven::BuiltRow built;
  const norven::ColumnMap map = {1, 0, 2, 3, 4, 0, 0};
  // Summed over all built rows and printed in the report, so the work of the loop has a visible
  // result.
  size_t bytes = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    norven::BuildRow(lines[i], map, fields, built);
    bytes += built.row.size();
  }
  const double rows = Since(t);

  // The run builds its rows itself, so the row time above is not a separate stage to add to this
  // one.
  norven::RunResult result = norven::RunDiagnosis(program, nullptr, lines, map, true);
  const double run = Since(t);
  // Assigning an empty table releases the book's lines here, as a phase of its own, rather than at
  // the end of main.
  lines = norven::LineTable();
  const double freeLines = Since(t);

  std::string text;
  {
    // Collects the export in a string, so formatting is timed without the disk.
    struct InMemory : norven::ExportTarget {
      explicit InMemory(std::string& to) : to(to) {}
      void Write(std::string_view bytes) override { to.append(bytes); }
      void Commit() override {}
      std::string& to;
    } target(text);
    const norven::BookText book;
    norven::ExportWriter writer(target, book, {});
    norven::WriteExportRows(result.table, 1, writer);
    writer.Finish();
  }
  const double exportText = Since(t);

  // The temporary stream is destroyed at the end of this statement, so flushing and closing the
  // file count towards the write time.
  std::ofstream(argv[3], std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  const double write = Since(t);

  std::printf("records %zu (row bytes %zu)\n", result.table.size() - 1, bytes);
  std::printf(
      "load %.0f ms, prepare %.0f ms, build rows alone %.0f ms, run %.0f ms, "
      "free lines %.0f ms, export text %.0f ms, write %.0f ms\n",
      load, prepare, rows, run, freeLines, exportText, write);
  return 0;
}
