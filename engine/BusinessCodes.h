#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CommaFields.h"

namespace norven {

// Japan Post's business postal codes (事業所の個別郵便番号, JIGYOSYO.CSV: cp932, no header, one
// line per code). Columns used: 3 prefecture, 4 city, 5 town area, 6 street part (番地 and
// building), 7 the 7-digit code. A code KEN_ALL.CSV lacks is looked up here when the
// business-code setting is on.
inline constexpr const char* kBusinessCodesName = "JIGYOSYO.CSV";

struct BusinessAddress {
  std::string prefecture, city, town, street;  // cp932, in the form a cp932 text is read in
};

class BusinessCodes {
 public:
  // source names the file in messages (cp932).
  explicit BusinessCodes(std::string source = {}) : source_(std::move(source)) {}

  // One line (cp932, without its break). A line with fewer than 8 fields (a file cut off in the
  // middle of a line, say) throws PlatformError (list index error) naming the source and line, as
  // does a line whose code is not 7 digits (another file, or one cut off at its start).
  void AddLine(std::string_view line);

  // Reads a whole file, cp932 or UTF-8 (with a mark or without). Throws PlatformError, also for
  // a file without a line.
  static BusinessCodes Read(const std::filesystem::path& path);

  // The addresses of a code, in file order (several lines may share a code).
  std::span<const BusinessAddress> Find(std::string_view code) const;

  size_t Lines() const { return lines_; }

  // Every code with its addresses, by code.
  void ForEach(const std::function<void(std::string_view code, const BusinessAddress&)>& visit) const;

 private:
  std::string source_;
  size_t lines_ = 0;
  std::unordered_map<std::string, std::vector<BusinessAddress>> byCode_;
  CommaFields fields_;
};

}  // namespace norven
