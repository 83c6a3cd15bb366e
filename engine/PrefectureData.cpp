/*
 * Groups the lines of the postal data by prefecture and makes the texts that name a group in the
 * index and on disk. PrefectureGrouper takes one line at a time, finds or adds its group, widens
 * the group's code range and passes the line's parts to the sink. It remembers the previous line's
 * group, so a run of lines of one prefecture costs one conversion and one search.
 */
#include "engine/PrefectureData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/SjisText.h"
#include "platform/StableCp932.h"
#include "platform/Cp932.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"

namespace norven {
namespace {

constexpr size_t kCodeColumn = 2;
constexpr size_t kPrefectureColumn = 6;
constexpr size_t kCityColumn = 7;
constexpr size_t kTownColumn = 8;
constexpr size_t kFieldsNeeded = 9;

// The column whose reading fails first (code, prefecture, city, town in that order).
size_t FirstMissingColumn(size_t fields) {
  // Columns count from 0, so a count equal to the column number already means that column is
  // missing: with 7 fields the answer is 7, the city.
  for (size_t column : {kCodeColumn, kPrefectureColumn, kCityColumn, kTownColumn})
    if (fields <= column) return column;
  return kTownColumn;
}

[[noreturn]] void ThrowShortLine(const std::string& source, size_t lineNumber, size_t fields) {
  throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています (") +
                                           std::to_string(FirstMissingColumn(fields)) +
                                           Sjis(")。\"") + source + Sjis("\" の ") +
                                           std::to_string(lineNumber) + Sjis(" 行目の項目は ") +
                                           std::to_string(fields) + Sjis(" 個しかありません。"));
}

// Widens [low, high] to hold code.
void Extend(PrefectureGroup& group, std::string_view code) {
  if (group.low.empty() && group.high.empty()) {
    group.low.assign(code);
    group.high.assign(code);
    return;
  }
  // Codes compare as bytes, which for digit strings of equal length is numeric order.
  if (code.compare(group.low) < 0) group.low.assign(code);
  if (code.compare(group.high) > 0) group.high.assign(code);
}

}  // namespace

PrefectureGrouper::PrefectureGrouper(std::string source, PrefectureLineSink sink)
    : source_(std::move(source)), sink_(std::move(sink)) {}

void PrefectureGrouper::AddLine(std::string_view line) {
  ++lineNumber_;
  fields_.Split(line, kFieldsNeeded);
  if (fields_.size() < kFieldsNeeded) ThrowShortLine(source_, lineNumber_, fields_.size());
  const std::string_view written = fields_[kPrefectureColumn];
  // The name is compared as written, before any conversion, to skip the search below. The test for
  // no groups is needed because currentName_ starts out empty: a first line with an empty
  // prefecture would otherwise use a group that does not exist.
  if (groups_.empty() || written != currentName_) {
    const std::string_view name = RoundTripped(written, scratch_[0]);
    current_ = 0;
    while (current_ < groups_.size() && groups_[current_].name != name) ++current_;
    if (current_ == groups_.size()) groups_.emplace_back().name.assign(name);
    currentName_.assign(written);
  }
  PrefectureGroup& group = groups_[current_];
  std::string_view code = fields_[kCodeColumn];
  // An ASCII code needs no conversion. Another is converted with its own scratch string, apart
  // from the name's.
  if (!std::all_of(code.begin(), code.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    code = RoundTripped(code, scratch_[1]);
  Extend(group, code);
  ++group.lines;
  // The group is already up to date here, so the line stays counted even if the sink throws.
  sink_(current_, code, fields_[kCityColumn], fields_[kTownColumn]);
}

std::string IndexEntryText(const PrefectureGroup& group) {
  return group.low + "," + group.high + "," + group.name;
}

std::string PrefectureFileName(std::string_view name) {
  std::string out;
  auto escape = [&out](std::string_view bytes) {
    for (char c : bytes) {
      // Room for the percent sign, two hex digits and the closing zero: '/' becomes %2F.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    }
  };
  for (size_t i = 0; i < name.size();) {
    const size_t len = CharLengthAt(name, i);
    const std::string_view ch = name.substr(i, len);
    i += len;
    const auto b = static_cast<unsigned char>(ch[0]);
    if (len == 1 && b < 0x80) {
      // '%' is escaped too, or a name holding the text %2F would get the same file as one holding
      // a slash.
      if (b < 0x20 || b == 0x7F || b == '/' || b == '%')
        escape(ch);
      else
        out += ch[0];
      continue;
    }
    // A character goes in as UTF-8 only when that UTF-8 leads back to exactly these bytes, so two
    // names never share a file (undefined codes and doubly held characters are escaped).
    const std::string utf8 = Cp932ToUtf8(ch);
    if (Utf8ToCp932(utf8) == ch && utf8.find("\xEF\xBF\xBD") == std::string::npos)
      out += utf8;
    else
      escape(ch);
  }
  return out + ".dat";
}

}  // namespace norven
