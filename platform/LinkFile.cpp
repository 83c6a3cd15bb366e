/*
 * Copies the bytes with each CR LF reduced to LF, then walks that copy line by line up to the
 * sixth non-empty one.
 */
#include "platform/LinkFile.h"

#include "platform/DesktopOpener.h"

namespace norven {

std::optional<std::string> LinkFileAddress(std::string_view fileBytes) {
  std::string text;
  text.reserve(fileBytes.size());
  for (size_t i = 0; i < fileBytes.size(); ++i) {
    if (fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n') continue;
    text += fileBytes[i];
  }
  if (text.size() > kMaxLinkFileText) return std::nullopt;

  int nonEmpty = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The count rises only for a line with bytes, since && stops at an empty one: in "a", "", "b"
    // the line "b" is the second, not the third.
    if (end > start && ++nonEmpty == 6) {
      if (end - start > kMaxLinkAddress) return std::nullopt;
      return text.substr(start, end - start);
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> LinkFileWebAddress(std::string_view fileBytes) {
  std::optional<std::string> address = LinkFileAddress(fileBytes);
  if (!address || !IsWebAddress(*address)) return std::nullopt;
  return address;
}

}  // namespace norven
