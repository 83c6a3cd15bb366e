/*
 * Sends UTF-8 text to standard output or standard error and tells whether that stream is a
 * terminal, through Win32 handles on Windows and through stdio and isatty elsewhere.
 */
#include "platform/Console.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

namespace norven {

#ifdef _WIN32

namespace {

HANDLE HandleOf(ConsoleStream stream) {
  return ::GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

void WriteText(ConsoleStream stream, std::string_view utf8) {
  const HANDLE h = HandleOf(stream);
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so output redirected to a file or pipe goes
  // on to WriteFile below.
  if (::GetConsoleMode(h, &mode)) {
    // The first call only measures; as the length is passed explicitly, no terminator is counted
    // in n.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    DWORD put = 0;
    ::WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &put, nullptr);
    return;
  }
  DWORD put = 0;
  ::WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &put, nullptr);
}

bool IsTerminal(ConsoleStream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(stream), &mode);
}

#else

void WriteText(ConsoleStream stream, std::string_view utf8) {
  std::FILE* out = stream == ConsoleStream::Output ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), out);
  // Without the flush, text that has no line end yet could stay in the stdio buffer instead of
  // showing at once.
  std::fflush(out);
}

bool IsTerminal(ConsoleStream stream) {
  return ::isatty(stream == ConsoleStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

#endif

}  // namespace norven
