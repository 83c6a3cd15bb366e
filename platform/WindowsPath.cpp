#include "platform/WindowsPath.h"

namespace norven {

std::wstring SystemPath(const std::filesystem::path& path) {
  std::wstring text = path.native();
  if (text.starts_with(L"\\\\?\\") || text.starts_with(L"\\\\.\\")) return text;
  // Short names stay as they are: device names (NUL, CON) and "." keep their usual meaning.
  if (text.size() < 200) return text;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return text;
  text = absolute.lexically_normal().make_preferred().native();
  if (text.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + text.substr(2);
  return L"\\\\?\\" + text;
}

}  // namespace norven
