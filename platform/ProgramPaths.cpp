#include "platform/ProgramPaths.h"

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#endif

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace norven {

#ifdef _WIN32

std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) {
      std::error_code ec;
      return std::filesystem::current_path(ec);
    }
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);  // a longer name than the room: try again with more
  }
}

std::filesystem::path DesktopFolder() {
  std::filesystem::path desktop;
  wchar_t* folder = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_CREATE, nullptr, &folder) == S_OK)
    desktop = folder;
  ::CoTaskMemFree(folder);
  folder = nullptr;
  // A desktop that cannot be made (its drive gone, a file in its way) is still the user's: what is
  // written there fails with its own error rather than landing in a folder the user does not see.
  if (desktop.empty() &&
      ::SHGetKnownFolderPath(FOLDERID_Desktop, KF_FLAG_DONT_VERIFY, nullptr, &folder) == S_OK)
    desktop = folder;
  ::CoTaskMemFree(folder);
  if (desktop.empty()) {
    const wchar_t* profile = ::_wgetenv(L"USERPROFILE");
    desktop = std::filesystem::path(profile != nullptr ? profile : L".") / L"Desktop";
  }
  std::error_code ec;
  std::filesystem::create_directories(desktop, ec);
  return desktop;
}

#else

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::path("/");
}

// Reads XDG_DESKTOP_DIR="$HOME/..." from the user-dirs file, if there is one.
std::filesystem::path XdgDesktopFromFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path file = (config != nullptr && *config != '\0')
                                   ? std::filesystem::path(config)
                                   : HomeFolder() / ".config";
  std::ifstream in(file / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DESKTOP_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) return HomeFolder() / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::filesystem::path DesktopFolder() {
  std::filesystem::path desktop;
  if (const char* env = std::getenv("XDG_DESKTOP_DIR"); env != nullptr && *env != '\0')
    desktop = env;
  if (desktop.empty()) desktop = XdgDesktopFromFile();
  if (desktop.empty()) desktop = HomeFolder() / "Desktop";
  std::error_code ec;
  std::filesystem::create_directories(desktop, ec);
  return desktop;
}

#endif

}  // namespace norven
