#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The fields of one line as SplitCommaText gives them, without copying: each field is a view
// into line, or into owned storage when a quoted field holds a doubled quote. Reused line after
// line, so splitting a large file allocates almost nothing.
class CommaFields {
 public:
  // Splits line; with maxFields, stops once that many fields are found (the rest is not needed).
  void Split(std::string_view line, size_t maxFields = SIZE_MAX);
  // Cuts line at its commas only: the fields of a line without quotes and white space, or of a
  // plain line (RecordLineCutter) whose record line gives those fields. No field for "".
  void SplitAtCommas(std::string_view line);
  size_t size() const { return fields_.size(); }
  std::string_view operator[](size_t i) const { return fields_[i]; }

 private:
  std::vector<std::string_view> fields_;
  std::vector<std::string> owned_;  // fallback for lines with doubled quotes
};

}  // namespace norven
