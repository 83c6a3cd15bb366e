#pragma once

#include <QString>
#include <string_view>

namespace norven {

class BookText;

// The windows' texts as Qt strings: the engine's cp932 byte strings, and UTF-8 literals of the
// sources.
QString FromCp932(std::string_view cp932);
// A book's text (cp932 as the book was decoded to): its own characters as read (see BookText).
QString FromBookText(const BookText& book, std::string_view cp932);
inline QString FromUtf8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace norven
