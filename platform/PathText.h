#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace norven {

// File names as UTF-8 text and back. Linux keeps a name as bytes, which are UTF-8 on any usual
// system; Windows keeps UTF-16, and a path made from plain bytes there would take them as the
// ANSI code page (or byte by byte), so every name from outside (the command line, a folder's
// file name made from a prefecture) goes through these.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace norven
