#pragma once

#include <filesystem>
#include <string_view>

namespace norven {

// Creates a file that does not exist yet and writes bytes to it; nothing already at the path is
// ever replaced or followed (a file, folder or link of that name makes it return false). A write
// that fails removes the partial file. Throws PlatformError (FileWriteError) for other failures.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace norven
