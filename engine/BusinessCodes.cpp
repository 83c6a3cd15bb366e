/*
 * Turns the comma-separated lines of a business code file into a map from postal code to
 * addresses, which can be asked for one code or walked in code order. Read chooses the decoding,
 * passes each line to AddLine as cp932 and refuses a file that gave no line. AddLine counts a line
 * before testing it, so the line numbers in its messages start at 1.
 */
#include "engine/BusinessCodes.h"

#include <algorithm>

#include "engine/PostalDataFile.h"
#include "platform/Cp932.h"
#include "platform/LineReader.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

constexpr size_t kPrefectureColumn = 3;
constexpr size_t kCityColumn = 4;
constexpr size_t kTownColumn = 5;
constexpr size_t kStreetColumn = 6;
constexpr size_t kCodeColumn = 7;

}  // namespace

void BusinessCodes::AddLine(std::string_view line) {
  ++lines_;
  fields_.Split(line, kCodeColumn + 1);
  // Columns count from 0, so the code is the eighth field: a line of 7 fields has no index 7 and
  // fails here.
  if (fields_.size() <= kCodeColumn)
    throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています (") +
                                             std::to_string(kCodeColumn) + Sjis(")。\"") +
                                             source_ + Sjis("\" の ") + std::to_string(lines_) +
                                             Sjis(" 行目の項目は ") +
                                             std::to_string(fields_.size()) +
                                             Sjis(" 個しかありません。"));
  const std::string_view code = fields_[kCodeColumn];
  // Both tests are needed: "123-4567" fails by its length of 8, "12345-7" by its hyphen, and an
  // empty field by its length.
  if (code.size() != 7 || code.find_first_not_of("0123456789") != std::string_view::npos)
    throw PlatformError(kFileReadError, Sjis("ファイル \"") + source_ + Sjis("\" の ") +
                                            std::to_string(lines_) +
                                            Sjis(" 行目は事業所の郵便番号の行ではありません。"));
  // A repeated code adds to its vector, so nothing is overwritten and the file order stays.
  byCode_[RoundTripCp932(fields_[kCodeColumn])].push_back(
      {RoundTripCp932(fields_[kPrefectureColumn]), RoundTripCp932(fields_[kCityColumn]),
       RoundTripCp932(fields_[kTownColumn]), RoundTripCp932(fields_[kStreetColumn])});
}

BusinessCodes BusinessCodes::Read(const std::filesystem::path& path) {
  BusinessCodes codes(PathForDisplay(path));
  // Japan Post gives the file in cp932; a copy saved as UTF-8 is read as what it is.
  if (IsUtf8WithoutMark(path))
    ForEachFileLine(path, [&codes](std::string_view line) { codes.AddLine(Utf8ToCp932(line)); });
  else
    ForEachFileLine(path, [&codes](std::string_view line) { codes.AddLine(line); });
  // AddLine counts each line it is given, so zero means the file had none.
  if (codes.Lines() == 0)
    throw PlatformError(kFileReadError, Sjis("ファイル \"") + codes.source_ +
                                            Sjis("\" に事業所の郵便番号がありません。"));
  return codes;
}

std::span<const BusinessAddress> BusinessCodes::Find(std::string_view code) const {
  // The span returned below points into the map: adding another line with the same code may move
  // the addresses and leave it dangling.
  const auto it = byCode_.find(std::string(code));
  if (it == byCode_.end()) return {};
  return it->second;
}

void BusinessCodes::ForEach(
    const std::function<void(std::string_view code, const BusinessAddress&)>& visit) const {
  // The hash map has no fixed order, so pointers to its keys are sorted instead. The codes all
  // have 7 digits, so text order is also number order. The visitor must not add lines during the
  // walk.
  std::vector<const std::string*> codes;
  codes.reserve(byCode_.size());
  for (const auto& entry : byCode_) codes.push_back(&entry.first);
  std::sort(codes.begin(), codes.end(), [](auto* a, auto* b) { return *a < *b; });
  for (const std::string* code : codes)
    for (const BusinessAddress& address : byCode_.at(*code)) visit(*code, address);
}

}  // namespace norven
