// Reading the settings file from arbitrary contents: either a list index error with the file left
// as it was, or a mode, with the file left as it was or holding exactly the default line.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "engine/MatchModeFile.h"
#include "tests/fuzz/FuzzPostalFixture.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = norven::fuzz::MakePostalFolder();
  const auto path = norven::SettingsFilePath(folder);
  const std::string before(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << before;
  }
  norven::MatchModeFile file(folder);
  try {
    const norven::MatchMode mode = file.Read();
    const std::string after = Slurp(path);
    if (after != before) {
      if (mode != norven::MatchMode::All) std::abort();
      const auto lines = norven::LoadTextFile(path).lines;
      if (lines.size() != 1 || lines[0] != norven::MatchModeLine(norven::MatchMode::All))
        std::abort();
    }
  } catch (const norven::PlatformError&) {
    if (Slurp(path) != before) std::abort();
  }
  return 0;
}
