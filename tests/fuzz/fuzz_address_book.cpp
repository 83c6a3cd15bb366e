// Reading an address book from arbitrary bytes (any mark, invalid Shift_JIS, NUL bytes, long
// lines): record lines are never empty and hold no line break.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addressbook/AddressBook.h"
#include "platform/CommaText.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  for (const auto& line : norven::SplitTextLines(norven::DecodeTextBytes(bytes))) {
    text += line;
    text += "\r\n";
  }
  const std::string normalised = norven::NormaliseCsvText(text);
  for (const auto& line : norven::SplitTextLines(normalised)) {
    if (line.empty()) std::abort();
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    (void)norven::SplitCommaText(line);
  }
  // A single physical line on its own.
  const std::string one(bytes.substr(0, bytes.find_first_of("\r\n")));
  (void)norven::SplitCommaText(norven::NormaliseCsvLine(one));
  return 0;
}
