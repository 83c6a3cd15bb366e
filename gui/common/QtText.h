#pragma once

#include <QString>
#include <string_view>

namespace norven {

// The windows' texts as Qt strings: the engine's cp932 byte strings, and UTF-8 literals of the
// sources.
QString FromCp932(std::string_view cp932);
inline QString FromUtf8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace norven
