#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace norven {

// What the program reads of a link file: its text (line breaks counted as one byte each) and the
// address line. Larger files or addresses are refused, not cut.
inline constexpr std::size_t kMaxLinkFileText = 4999;
inline constexpr std::size_t kMaxLinkAddress = 151;

// The address a link file names: its sixth non-empty line, taken whole (blanks included). Lines
// end at LF; a CR just before an LF belongs to the break. nullopt when there are fewer than six
// non-empty lines or the file or the address is too long.
std::optional<std::string> LinkFileAddress(std::string_view fileBytes);

// The address the Help menu opens for a link file: LinkFileAddress, and only when it is a web
// address (http:// or https://). Anything else in the file must not decide what the desktop runs.
std::optional<std::string> LinkFileWebAddress(std::string_view fileBytes);

}  // namespace norven
