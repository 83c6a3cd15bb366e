#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/BookEncoding.h"
#include "addressbook/ColumnMap.h"
#include "engine/MatchModeFile.h"
#include "run/Export.h"

namespace norven {

enum class OutputEncoding { Cp932, Utf8 };

// What norven-check was asked to do.
struct CheckOptions {
  std::filesystem::path book;                    // the address book (only read); "-": stdin
  std::optional<std::filesystem::path> dataDir;  // KEN_ALL.CSV and setup.dat; default data/ beside
  bool header = false;                           // the first record line holds column names
  ColumnMap map{};                               // 1-based columns, 0 = not chosen
  std::optional<MatchMode> mode;                 // instead of setup.dat
  std::optional<bool> tolerant;                  // tolerant match, 推定郵便番号; instead of settings.dat
  int exportChoice = 1;                          // 1-7 as in the results window
  std::optional<std::filesystem::path> output;   // default: standard output
  bool force = false;                            // --output may replace an existing file
  std::optional<OutputEncoding> encoding;        // default: UTF-8 with a mark for a UTF-8 book,
                                                 // else cp932
  InputEncoding inputEncoding = InputEncoding::Auto;  // of a book without a byte-order mark
  std::optional<bool> businessCodes;             // instead of settings.dat
  bool quiet = false;
  size_t jobs = 0;  // threads that check; 0: the cores the process may use
  TitleLine title = TitleLine::Include;
  bool help = false;
};

struct ParsedOptions {
  CheckOptions options;
  std::string error;  // UTF-8, one line; empty when the command line is usable
};

// Parses the arguments after the program name. Applies the column rules of the main window: the
// postal code column is required, a second name needs a name, address 2-4 each need the one
// before, and one column cannot fill two slots.
ParsedOptions ParseCheckOptions(const std::vector<std::string>& args);

// The --help text (UTF-8).
const std::string& CheckUsage();

}  // namespace norven
