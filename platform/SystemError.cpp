#include "platform/SystemError.h"

#include <libintl.h>

#include <clocale>
#include <cstring>

#include "platform/Cp932.h"

namespace norven {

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

std::string SystemErrorText(int err) { return Utf8ToCp932(SystemErrorTextUtf8(err)); }

}  // namespace norven
