#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The one rule that cuts comma-separated text into fields (postal data, work files, address book
// record lines, result rows). Commas separate fields; outside quotes so do blanks and control
// characters (bytes 0x01-0x20), a run of them counting once; a quoted field may hold anything, a
// doubled quote inside standing for one. A NUL byte ends the text. Works on cp932 bytes: no byte of
// a two-byte character is a comma, a quote or white space.
std::vector<std::string> SplitCommaText(std::string_view text);

// The same, into a list the caller reuses (cleared first).
void SplitCommaText(std::string_view text, std::vector<std::string>& fields);

// True for the bytes the splitting treats as white space.
inline bool IsCommaTextBlank(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x01 && b <= 0x20;
}

}  // namespace norven
