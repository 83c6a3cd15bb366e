#pragma once

#include <filesystem>
#include <string_view>

namespace norven {

// What the path box names, checked before anything is read.
enum class AddressBookPath {
  Empty,
  Missing,  // nothing there (or the path cannot be looked at)
  Folder,
  OtherExtension,  // neither ".csv" nor ".CSV"
  CsvFile,
};

// The extension of a path's last element: from its last "." to the end, "" when it has none.
std::string_view PathExtension(std::string_view path);

AddressBookPath ClassifyAddressBookPath(const std::filesystem::path& path);

// Opens the file read-only and asks its size: true when it opens and holds at least one byte. The
// file is closed again on every outcome. Never blocks on a pipe.
bool ProbeAddressBook(const std::filesystem::path& path);

}  // namespace norven
