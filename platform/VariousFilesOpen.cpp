#include "platform/VariousFilesOpen.h"

#include <vector>

namespace norven {
namespace {

// Windows takes either slash in a path and writes the backslash.
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
constexpr char kSeparator = '\\';
#else
constexpr std::string_view kSeparators = "/";
constexpr char kSeparator = '/';
#endif

}  // namespace

std::optional<std::string> DocumentFolder(std::string_view path) {
  std::vector<std::string_view> pieces;
  if (!path.empty() && kSeparators.find(path.front()) != std::string_view::npos)
    pieces.emplace_back();  // the root, joined back as a separator
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of(kSeparators, start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) pieces.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (pieces.size() < 2) return std::nullopt;
  std::string built = std::string(pieces[0]) + kSeparator;
  std::string directory = built;
  built += pieces[1];
  for (size_t i = 2; i < pieces.size(); ++i) {
    directory = built;
    built += kSeparator;
    built += pieces[i];
  }
  return directory;
}

bool VariousFilesOpen::Open() {
  if (fileName_.empty()) return false;
  // A web address has no folder to start in.
  if (IsWebAddress(fileName_)) return opener_.Open(fileName_, {});
  const std::optional<std::string> directory = DocumentFolder(fileName_);
  if (!directory) return false;
  return opener_.Open(fileName_, *directory);
}

}  // namespace norven
