#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommaFields.h"

namespace norven {

// One prefecture of the postal data: the key of its lines and the range of their codes.
struct PrefectureGroup {
  std::string name;  // column 6 as read
  std::string low;   // lowest and highest code (column 2) of its lines
  std::string high;
  size_t lines = 0;
};

// Receives each line's work file line: the group it belongs to and its code, city and town.
using PrefectureLineSink = std::function<void(size_t group, std::string_view code,
                                              std::string_view city, std::string_view town)>;

// Sorts the lines of the postal data by prefecture: one group per prefecture in order of first
// appearance, wherever in the file its lines stand; every line goes to the sink in file order. The
// prefecture name and the code are taken in the form a cp932 text is read in (see RoundTripCp932);
// city and town go to the sink as they are and get that form when the work file is read.
class PrefectureGrouper {
 public:
  // source names the file in messages.
  PrefectureGrouper(std::string source, PrefectureLineSink sink);

  // One line of the postal data (cp932, without its break). Throws PlatformError (list index
  // error) for a line with fewer than 9 fields; the groups then hold the lines before it.
  void AddLine(std::string_view line);

  std::vector<PrefectureGroup>& Groups() { return groups_; }

 private:
  std::string source_;
  PrefectureLineSink sink_;
  std::vector<PrefectureGroup> groups_;
  size_t current_ = 0;  // the group of the previous line: lines of one prefecture usually follow
  std::string currentName_;  // its name as written on that line
  size_t lineNumber_ = 0;
  CommaFields fields_;
  std::string scratch_[2];
};

// "low,high,name"
std::string IndexEntryText(const PrefectureGroup& group);

// The work file name of a prefecture: the name in UTF-8 followed by ".dat". The name comes from
// outside, so it must never act as a path: '/', '%', control bytes and bytes that are no complete
// cp932 character are written as %XX, which also keeps different names apart.
std::string PrefectureFileName(std::string_view name);

}  // namespace norven
