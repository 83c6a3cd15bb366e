#include "platform/CommaFields.h"

#include <algorithm>
#include <cstring>

#include "platform/CommaText.h"

namespace norven {
namespace {

// Bytes that end an unquoted field: the comma and white space (and NUL, cut off before).
struct FieldEnds {
  bool ends[256] = {};
  FieldEnds() {
    for (int b = 0; b < 256; ++b) ends[b] = b == ',' || IsCommaTextBlank(static_cast<char>(b));
  }
};
const FieldEnds kFieldEnds;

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
      while (i < n && !kFieldEnds.ends[static_cast<unsigned char>(t[i])]) ++i;
      fields_.push_back(text.substr(start, i - start));
    }
    while (i < n && IsCommaTextBlank(t[i])) ++i;
    if (i < n && t[i] == ',') {
      if (i == n - 1) fields_.emplace_back();
      ++i;
      while (i < n && IsCommaTextBlank(t[i])) ++i;
    }
  }
}

}  // namespace norven
