#pragma once

// Windows only: the form of a path that the system's wide calls take.

#include <filesystem>
#include <string>

namespace norven {

// The path for CreateFileW and the like: an absolute path gets the "\\?\" prefix (a UNC path
// "\\?\UNC\"), which lifts the 260-character limit; a relative one is made absolute first.
std::wstring SystemPath(const std::filesystem::path& path);

}  // namespace norven
