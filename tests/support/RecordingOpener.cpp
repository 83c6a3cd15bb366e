/*
 * Keeps each open request, refused ones too, and answers it from the accepts hook or, without one,
 * a default rule.
 */
#include "tests/support/RecordingOpener.h"

#include <filesystem>
#include <system_error>

namespace norven {

bool RecordingOpener::Open(const std::string& target, const std::string& workingDirectory) {
  requests.push_back({target, workingDirectory});
  if (accepts) return accepts(requests.back());
  std::error_code ec;
  // With ec, a path that cannot be examined counts as refused instead of throwing.
  return IsWebAddress(target) || std::filesystem::exists(target, ec);
}

}  // namespace norven
