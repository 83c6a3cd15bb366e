/*
 * Checks a path before the book is read: one function sorts it by what the file system reports and
 * then by its extension, the other opens it to see whether it is a regular file with content.
 */
#include "addressbook/AddressBookPath.h"

#include <system_error>

#include "platform/FileHandle.h"
#include "platform/PathText.h"

namespace norven {

// The dot is looked for after the last slash only, so "a.b/c" gives "" and "x.tar.csv" gives
// ".csv".
std::string_view PathExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot);
}

AddressBookPath ClassifyAddressBookPath(const std::filesystem::path& path) {
  if (path.empty()) return AddressBookPath::Empty;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return AddressBookPath::Missing;
  if (std::filesystem::is_directory(status)) return AddressBookPath::Folder;
  const std::string name = Utf8FromPath(path.filename());
  const std::string_view extension = PathExtension(name);
  if (extension != ".csv" && extension != ".CSV") return AddressBookPath::OtherExtension;
  return AddressBookPath::CsvFile;
}

bool ProbeAddressBook(const std::filesystem::path& path) {
  int err = 0;
  const FileHandle file = FileHandle::OpenToRead(path, &err);
  FileKind kind{};
  uint64_t size = 0;
  // The order matters: Describe needs an open file and fills in kind and size, so both are looked
  // at only after it succeeds.
  return file.IsOpen() && file.Describe(&kind, &size, &err) && kind == FileKind::Regular && size > 0;
}

}  // namespace norven
