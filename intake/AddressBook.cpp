// Placeholder: the address book work replaces this file.
#include "intake/AddressBook.h"

#include "platform/TextFile.h"

namespace norven {
std::vector<std::string> LoadAddressBook(const std::filesystem::path& path) {
  std::vector<std::string> out;
  for (auto& l : LoadTextFile(path).lines)
    if (!l.empty()) out.push_back(l);
  return out;
}
std::string NormaliseCsvText(std::string_view text) { return std::string(text); }
std::string NormaliseCsvLine(std::string_view line) { return std::string(line); }
}  // namespace norven
