/*
 * Cuts a text into fields in one left-to-right pass, each turn of the loop taking one field and
 * then the blanks and at most one comma after it.
 */
#include "platform/CommaText.h"

#include <cstring>

namespace norven {

void SplitCommaText(std::string_view text, std::vector<std::string>& fields) {
  fields.clear();
  if (const void* nul = std::memchr(text.data(), '\0', text.size()))
    text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
  const size_t n = text.size();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < n && IsCommaTextBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string& value = fields.emplace_back();
    if (text[i] == '"') {
      ++i;
      for (;;) {
        const size_t q = text.find('"', i);
        if (q == std::string_view::npos) {  // no closing quote: the value runs to the end
          value.append(text.substr(i));
          i = n;
          break;
        }
        value.append(text.substr(i, q - i));
        // The text "a""b" is read as two pieces, a and b, joined by a single quote.
        if (q + 1 < n && text[q + 1] == '"') {
          value += '"';
          i = q + 2;
        } else {
          i = q + 1;
          break;
        }
      }
    } else {
      // Standing at a comma, this takes an empty field, so a,,b gives three fields.
      const size_t start = i;
      while (i < n && text[i] != ',' && !IsCommaTextBlank(text[i])) ++i;
      value.assign(text.substr(start, i - start));
    }
    skipBlanks();
    if (i < n && text[i] == ',') {
      // A comma that is the very last byte adds an empty field: "a," gives two fields, while "a, "
      // with a blank after the comma gives one.
      if (i == n - 1) fields.emplace_back();
      ++i;
      skipBlanks();
    }
  }
}

std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> fields;
  SplitCommaText(text, fields);
  return fields;
}

}  // namespace norven
