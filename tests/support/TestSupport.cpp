#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Cp932.h"
#include "platform/MessageSink.h"

namespace norven::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "norven-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only entries behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

int RecordingSink::Show(OwnerHandle owner, const std::string& text, const std::string& caption,
                        unsigned flags) {
  shown.push_back({owner, text, caption, flags});
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  return (flags & 0xF) == mb::kYesNo ? mb::kIdYes : mb::kIdOk;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string S(std::string_view utf8) { return Utf8ToCp932(utf8); }
std::string U(std::string_view cp932) { return Cp932ToUtf8(cp932); }

std::filesystem::path RealDataFolder() {
  const std::filesystem::path dir = NORVEN_REAL_DATA_DIR;
  return std::filesystem::exists(dir / "data" / "KEN_ALL.CSV") ? dir : std::filesystem::path();
}

}  // namespace norven::test
