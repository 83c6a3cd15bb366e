/*
 * Decodes an address book's bytes in one go and has a RecordLineCutter hand each record line to a
 * LineTable.
 */
#include "tests/support/BookReference.h"

#include "addressbook/AddressBook.h"
#include "platform/TextFile.h"

namespace norven {

LineTable LoadAddressBook(const std::filesystem::path& path) {
  LineTable lines;
  RecordLineCutter().Cut(DecodeTextBytes(ReadFileBytes(path)),
                         [&](std::string_view line) { lines.push_back(line); });
  lines.shrink_to_fit();
  return lines;
}

}  // namespace norven
