#pragma once

#include <filesystem>

namespace norven {

// Whether two names lead to one file (links followed); false when either leads nowhere.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether path leads to the file that standard input reads (a book given as "-").
bool IsStandardInputFile(const std::filesystem::path& path);

}  // namespace norven
