/*
 * Builds the cp932 labels of the column boxes, measuring a field in UTF-16 units but cutting it by
 * cp932 bytes between whole characters.
 */
#include "addressbook/ColumnLabel.h"

#include "platform/Cp932.h"
#include "platform/Sjis.h"

namespace norven {

namespace {

// Longest field text shown whole, in UTF-16 code units (as the window's controls count them).
constexpr std::size_t kNumberedLimit = 12;
constexpr std::size_t kHeaderLimit = 16;

}  // namespace

std::string_view Cp932Head(std::string_view text, std::size_t bytes) {
  std::size_t taken = 0;
  while (taken < bytes && taken < text.size()) taken += IsCp932LeadByte(text[taken]) ? 2 : 1;
  // A lead byte that ends the text counts as 2, so taken can pass the size by one; substr stops at
  // the end.
  return text.substr(0, taken);
}

std::string MakeColumnLabel(int column, std::string_view field, bool headerOption) {
  static const std::string blank = Sjis("※空白");
  static const std::string columnSuffix = Sjis("列目（");
  static const std::string close = Sjis("）");
  static const std::string more = "...";

  // The two measures differ for full-width text: 13 such characters exceed the limit of 12, and
  // Cp932Head(field, 12) then keeps six of them, 12 bytes.
  const std::size_t length = Cp932ToUtf16(field).size();
  if (headerOption) {
    if (field.empty()) return blank;
    if (length <= kHeaderLimit) return std::string(field);
    return std::string(Cp932Head(field, kHeaderLimit)) + more;
  }
  std::string label = std::to_string(column) + columnSuffix;
  if (field.empty())
    label += blank;
  else if (length <= kNumberedLimit)
    label += field;
  else
    label.append(Cp932Head(field, kNumberedLimit)).append(more);
  return label + close;
}

}  // namespace norven
