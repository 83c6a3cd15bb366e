#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace norven {

// Calls onLine with every line of a text file, in order, without its line break (CR LF, CR or LF;
// a last line without a break counts, a break at the very end makes no empty line). The file is
// read in pieces through one buffer, so a large file is never held whole. Lines of a cp932 file
// come as stored; a file with a UTF-8 or UTF-16 byte-order mark is converted to cp932 first.
// Throws PlatformError (file open / read error).
void ForEachFileLine(const std::filesystem::path& path,
                     const std::function<void(std::string_view line)>& onLine);

// Where the first CR or LF at or after from stands in text, or text.size().
size_t NextLineBreak(std::string_view text, size_t from);

// The same for text in memory.
void ForEachLine(std::string_view text, const std::function<void(std::string_view line)>& onLine);

}  // namespace norven
