#pragma once

#include <filesystem>

#include "platform/LineTable.h"

namespace norven {

// An address book's record lines read the plain way, for tests to compare with: the whole file
// decoded by the byte-order-mark rule alone (a UTF-8 or UTF-16 mark, else cp932), then cut into
// record lines. Throws PlatformError when the file cannot be read.
LineTable LoadAddressBook(const std::filesystem::path& path);

}  // namespace norven
