#pragma once

#include <string>
#include <string_view>

namespace norven {

// The text that stands for column `column` (1-based) in the column boxes, made from the column's
// field in the first record line (cp932). Without the header option: "3列目（住所）", the text cut
// after 12 characters; with it: the header text itself, cut after 16 characters. An empty field
// shows as "※空白". Returns cp932.
std::string MakeColumnLabel(int column, std::string_view field, bool headerOption);

// The first whole cp932 characters of text that make at least `bytes` bytes (so bytes or
// bytes + 1 of them), or all of text when it is shorter.
std::string_view Cp932Head(std::string_view text, std::size_t bytes);

}  // namespace norven
