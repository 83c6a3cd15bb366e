#include "platform/CommaFields.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/CommaText.h"

namespace norven {
namespace {

// Where the unquoted field from i ends: at the first comma or byte below 0x21 (white space; NUL
// is cut off before), or n. Fields are mostly long runs of ordinary bytes, so eight bytes are
// looked at at a time: the lowest flagged byte of each test below is exact.
size_t UnquotedFieldEnd(const char* t, size_t i, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    for (; i + 8 <= n; i += 8) {
      uint64_t x;
      std::memcpy(&x, t + i, 8);
      const uint64_t commas = x ^ (kOnes * ',');
      const uint64_t ends =
          ((x - kOnes * 0x21) & ~x & kHighs) | ((commas - kOnes) & ~commas & kHighs);
      if (ends != 0) return i + static_cast<size_t>(std::countr_zero(ends)) / 8;
    }
  }
  while (i < n && t[i] != ',' && !IsCommaTextBlank(t[i])) ++i;
  return i;
}

}  // namespace

void CommaFields::Split(std::string_view text, size_t maxFields) {
  fields_.clear();
  if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size()))
    text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
  const size_t n = text.size();
  const char* t = text.data();
  size_t i = 0;
  while (i < n && IsCommaTextBlank(t[i])) ++i;
  while (i < n && fields_.size() < maxFields) {
    if (t[i] == '"') {
      const char* close = static_cast<const char*>(std::memchr(t + i + 1, '"', n - i - 1));
      if (close == nullptr) {  // no closing quote: the value runs to the end
        fields_.push_back(text.substr(i + 1));
        i = n;
      } else {
        const size_t q = static_cast<size_t>(close - t);
        if (q + 1 < n && t[q + 1] == '"') {
          // A doubled quote inside: rare, left to the general rule.
          owned_ = SplitCommaText(text);
          fields_.assign(owned_.begin(), owned_.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(owned_.size(), maxFields)));
          return;
        }
        fields_.push_back(text.substr(i + 1, q - i - 1));
        i = q + 1;
      }
    } else {
      const size_t start = i;
      i = UnquotedFieldEnd(t, i, n);
      fields_.push_back(text.substr(start, i - start));
    }
    while (i < n && IsCommaTextBlank(t[i])) ++i;
    if (i < n && t[i] == ',') {
      if (i == n - 1 && fields_.size() < maxFields) fields_.emplace_back();
      ++i;
      while (i < n && IsCommaTextBlank(t[i])) ++i;
    }
  }
}

void CommaFields::SplitAtCommas(std::string_view line) {
  fields_.clear();
  if (line.empty()) return;
  for (size_t start = 0;;) {
    const void* comma = std::memchr(line.data() + start, ',', line.size() - start);
    if (comma == nullptr) {
      fields_.push_back(line.substr(start));
      return;
    }
    const auto at = static_cast<size_t>(static_cast<const char*>(comma) - line.data());
    fields_.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace norven
