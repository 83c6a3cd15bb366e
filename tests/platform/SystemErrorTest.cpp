/*
 * Checks the texts given for system error numbers, in UTF-8 and in Shift_JIS, and that a failed
 * file read carries such a text in its PlatformError. Off Windows the message language is state of
 * the whole process, taken from the environment, so UserLanguage sets it for one scope and resets
 * it at the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"
#include "tests/support/TestSupport.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace norven {
namespace {

#ifdef _WIN32

// The system's texts come from FormatMessageW in the user's language, as UTF-8 without the line
// break Windows ends them with.
TEST(SystemError, WindowsTextsComeAsUtf8Lines) {
  const std::string text = SystemErrorTextUtf8(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text, "error 2");
  EXPECT_EQ(SystemErrorText(ERROR_FILE_NOT_FOUND), Sjis(text));
  // No system text belongs to this number (0x3FFFFFFF is 1073741823), so the numbered fallback
  // appears. The check against "error 2" above makes sure a known number does not end up there.
  EXPECT_EQ(SystemErrorTextUtf8(0x3FFFFFFF), "error 1073741823");
  test::TempDir dir;
  try {
    ReadFileBytes(dir / "missing.csv");
    FAIL() << "no error for a missing file";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find(Sjis("（" + text + "）")), std::string::npos) << e.what();
  }
}

#else

// Sets the locale variables for one test and puts back the C locale's messages afterwards.
class UserLanguage {
 public:
  UserLanguage(const char* lcAll, const char* language) {
    ::setenv("LC_ALL", lcAll, 1);
    ::setenv("LANGUAGE", language, 1);
    // The variables must be set before this call, which takes the language from them.
    UseUserLanguageForSystemMessages();
  }
  ~UserLanguage() {
    ::unsetenv("LC_ALL");
    ::unsetenv("LANGUAGE");
    // Unsetting the variables does not change a locale already in use, so it is set back
    // explicitly; otherwise later tests would get translated texts.
    std::setlocale(LC_MESSAGES, "C");
  }
};

bool JapaneseSystemMessagesInstalled() {
  return std::filesystem::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo");
}

TEST(SystemError, FollowsTheUsersLanguage) {
  // (LC_ALL, LANGUAGE, the text for ENOENT)
  const struct {
    const char* lcAll;
    const char* language;
    const char* utf8;
  } cases[] = {
      {"C", "ja", "No such file or directory"},  // the C locale has no translations
      {"C.UTF-8", "", "No such file or directory"},
      {"C.UTF-8", "ja", "そのようなファイルやディレクトリはありません"},
      {"C.UTF-8", "fr:ja", "Aucun fichier ou dossier de ce type"},
  };
  // A program starts in the C locale whatever its environment says, so the text is English until
  // the language is asked for.
  EXPECT_EQ(SystemErrorTextUtf8(ENOENT), "No such file or directory") << "before the call";
  if (!JapaneseSystemMessagesInstalled()) GTEST_SKIP() << "libc-l10n is not installed";
  for (const auto& c : cases) {
    // Lives for one round of the loop, so each case starts from the C locale again.
    UserLanguage language(c.lcAll, c.language);
    EXPECT_EQ(SystemErrorTextUtf8(ENOENT), c.utf8) << c.lcAll << " " << c.language;
    EXPECT_EQ(SystemErrorText(ENOENT), Sjis(c.utf8)) << c.lcAll << " " << c.language;
  }
}

TEST(SystemError, FileErrorsCarryTheUsersLanguage) {
  if (!JapaneseSystemMessagesInstalled()) GTEST_SKIP() << "libc-l10n is not installed";
  test::TempDir dir;
  UserLanguage language("C.UTF-8", "ja");
  try {
    ReadFileBytes(dir / "missing.csv");
    FAIL() << "no error for a missing file";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find(Sjis("（そのようなファイルやディレクトリはありません）")),
              std::string::npos)
        << e.what();
  }
}

TEST(SystemError, UnknownNumbersStillGiveAText) {
  EXPECT_EQ(SystemErrorTextUtf8(99999), "Unknown error 99999");
  EXPECT_EQ(SystemErrorText(0), "Success");
}

#endif

}  // namespace
}  // namespace norven
