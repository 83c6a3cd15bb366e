#include "platform/TemporaryFolder.h"

#include <cstdlib>

namespace norven {

std::filesystem::path TemporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return "/tmp";
}

}  // namespace norven
