#include "platform/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <libintl.h>

#include <clocale>
#include <cstring>
#endif

#include "platform/Cp932.h"

namespace norven {

#ifdef _WIN32

// FormatMessageW answers in the user's language by itself.
void UseUserLanguageForSystemMessages() {}

std::string SystemErrorTextUtf8(int err) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide(text != nullptr ? text : L"", n);
  if (text != nullptr) ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
    wide.pop_back();
  if (wide.empty()) return "error " + std::to_string(err);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                        nullptr, nullptr);
  return utf8;
}

#else

void UseUserLanguageForSystemMessages() {
  std::setlocale(LC_MESSAGES, "");
  // glibc's messages otherwise come in the character set of LC_CTYPE, which stays "C" (ASCII):
  // every Japanese character would arrive as '?'.
  bind_textdomain_codeset("libc", "UTF-8");
}

std::string SystemErrorTextUtf8(int err) {
  // The GNU strerror_r, safe beside other threads: it returns either buf or a static text.
  char buf[256];
  return strerror_r(err, buf, sizeof buf);
}

#endif

std::string SystemErrorText(int err) { return Utf8ToCp932(SystemErrorTextUtf8(err)); }

}  // namespace norven
