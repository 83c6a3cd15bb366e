#include "platform/ProgramStart.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>

#include <cstdlib>
#endif

#include "platform/SystemError.h"

namespace norven {
namespace {

#ifdef _WIN32

std::string Utf8(const wchar_t* wide) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
  return text;
}

#else

// A large book means millions of small allocations, and the page faults of fresh memory cost more
// than the work itself (about a third of the run on a 1,000,000-record book). glibc's malloc uses
// transparent huge pages only when its tunable says so at start-up, so the program runs itself
// once more with the tunable added. Where huge pages are off the tunable does nothing; where the
// new start fails the run goes on as it is.
void RestartWithHugePages(char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::string value = tunables != nullptr ? tunables : "";
  if (value.find("glibc.malloc.hugetlb") != std::string::npos) return;
  value += value.empty() ? "glibc.malloc.hugetlb=1" : ":glibc.malloc.hugetlb=1";
  if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
}

#endif

}  // namespace

std::vector<std::string> StartCommandLineProgram(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
#else
  RestartWithHugePages(argv);
  args.assign(argv + 1, argv + argc);
#endif
  UseUserLanguageForSystemMessages();
  return args;
}

}  // namespace norven
