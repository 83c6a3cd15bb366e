#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/TestSupport.h"

namespace norven::test {

// One line of invented postal data (UTF-8 here, cp932 in the file).
struct PostalLine {
  std::string code;
  std::string prefecture;
  std::string city;
  std::string town;
};

// A KEN_ALL.CSV line in the published layout: 15 fields, texts quoted.
std::string KenAllLine(const PostalLine& line);

// The whole file, cp932, CR LF after every line.
std::string KenAll(std::initializer_list<PostalLine> lines);

// A program folder in a fresh temporary folder: folder/data/ with a KEN_ALL.CSV.
class ProgramFolder {
 public:
  explicit ProgramFolder(std::initializer_list<PostalLine> lines);
  ProgramFolder();  // data/ without KEN_ALL.CSV
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path Data(const std::string& name) const { return dir_.path() / "data" / name; }
  void WriteSettings(std::string_view bytes) const;
  std::string Settings() const;

 private:
  TempDir dir_;
};

// Record fields: postal code, address 1-4, given in UTF-8.
std::array<std::string, 5> Record(std::string_view code, std::string_view a1 = "",
                                  std::string_view a2 = "", std::string_view a3 = "",
                                  std::string_view a4 = "");

// The settings lines (cp932) of the three modes.
std::string AllLine();
std::string SkipPrefectureLine();
std::string NoMatchingLine();

}  // namespace norven::test
