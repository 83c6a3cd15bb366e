// Windows: what the file associations say about the programs for documents and web pages.
#include <windows.h>
#include <shlwapi.h>

#include <memory>
#include <string>

#include "platform/DesktopApplications.h"
#include "platform/SystemApplications.h"

namespace norven {
namespace {

// The program that opens what key names (an extension, or a protocol with ASSOCF_IS_PROTOCOL),
// as UTF-8; empty when there is none.
std::string AssociatedProgram(const wchar_t* key, ASSOCF flags) {
  wchar_t program[MAX_PATH * 4];
  DWORD size = sizeof program / sizeof *program;
  if (::AssocQueryStringW(flags, ASSOCSTR_EXECUTABLE, key, L"open", program, &size) != S_OK)
    return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, program, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, program, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

class WindowsApplications : public DesktopApplications {
 public:
  std::string DefaultApplication(const std::string& mimeType) override {
    if (mimeType == "application/pdf") return AssociatedProgram(L".pdf", ASSOCF_NONE);
    if (mimeType == "text/html") return AssociatedProgram(L".html", ASSOCF_NONE);
    return {};
  }
  bool HasWebBrowser() override {
    return !AssociatedProgram(L"https", ASSOCF_IS_PROTOCOL).empty() ||
           !AssociatedProgram(L"http", ASSOCF_IS_PROTOCOL).empty();
  }
};

}  // namespace

std::unique_ptr<DesktopApplications> SystemApplications() {
  return std::make_unique<WindowsApplications>();
}

}  // namespace norven
