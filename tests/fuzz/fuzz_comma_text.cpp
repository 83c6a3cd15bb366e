// Comma-text splitting on arbitrary bytes: never crashes, never yields more fields than the text
// has separators plus one, and a NUL byte really ends the text. CommaFields splits the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/CommaFields.h"
#include "platform/CommaText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto fields = norven::SplitCommaText(text);
  size_t separators = 0;
  for (char c : text) {
    if (c == '\0') break;
    if (c == ',' || norven::IsCommaTextBlank(c) || c == '"') ++separators;
  }
  if (fields.size() > separators + 1) std::abort();
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos && norven::SplitCommaText(text.substr(0, nul)) != fields)
    std::abort();
  norven::CommaFields views;
  views.Split(text);
  if (views.size() != fields.size()) std::abort();
  for (size_t k = 0; k < fields.size(); ++k)
    if (views[k] != fields[k]) std::abort();
  return 0;
}
