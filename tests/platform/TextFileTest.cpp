/*
 * Checks how text files are split into lines, decoded, encoded, loaded and saved. Text in memory
 * is cp932 whatever the file's encoding, and loading also returns the encoding it found. The file
 * tests work in a temporary folder and check that a failed save throws PlatformError and leaves
 * the old content in place.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

TEST(TextFile, SplitsAtEveryKindOfLineBreak) {
  using V = std::vector<std::string>;
  // A break ends a line instead of separating two, and CR LF counts as one break. So "a\r\n" is
  // one line, "\r\n" is one empty line and "" is no line.
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines("a\r\n"), (V{"a"}));
  EXPECT_EQ(SplitTextLines("a\n\nb\n"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("\r\n"), (V{""}));
  EXPECT_EQ(SplitTextLines(""), V{});
}

TEST(TextFile, ByteOrderMarkSelectsTheEncoding) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
  };
  const std::string want = S("住所\r\n");
  const Case cases[] = {
      {S("住所\r\n"), TextEncoding::Cp932},
      {"\xEF\xBB\xBF" "\xE4\xBD\x8F\xE6\x89\x80\r\n", TextEncoding::Utf8},
      {std::string("\xFF\xFE\x4F\x4F\x40\x62\r\0\n\0", 10), TextEncoding::Utf16LE},
      {std::string("\xFE\xFF\x4F\x4F\x62\x40\0\r\0\n", 10), TextEncoding::Utf16BE},
  };
  for (const auto& c : cases) {
    TextEncoding got{};
    EXPECT_EQ(DecodeTextBytes(c.bytes, &got), want);
    EXPECT_EQ(got, c.encoding);
    // EncodeTextBytes has to write the byte order mark itself: without it the UTF-16 bytes would
    // be read as cp932 and the round trip would fail.
    EXPECT_EQ(DecodeTextBytes(EncodeTextBytes(want, c.encoding)), want);
  }
  // UTF-16 without a mark is read as cp932: its NUL bytes stay, nothing crashes.
  EXPECT_EQ(DecodeTextBytes(std::string("a\0", 2)), std::string("a\0", 2));
}

TEST(TextFile, LoadAndAtomicSave) {
  test::TempDir dir;
  const auto file = dir / "setup.dat";
  SaveTextFile(file, {S("一行目"), "x"});
  // Without an encoding argument the file is cp932 with no mark, and CR LF follows the last line
  // too.
  EXPECT_EQ(test::ReadBytes(file), S("一行目") + "\r\nx\r\n");
  SaveTextFile(file, {"y"}, TextEncoding::Utf8);
  EXPECT_EQ(test::ReadBytes(file), "\xEF\xBB\xBFy\r\n");
  const auto loaded = LoadTextFile(file);
  EXPECT_EQ(loaded.lines, std::vector<std::string>{"y"});
  EXPECT_EQ(loaded.encoding, TextEncoding::Utf8);
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(TextFile, FailuresAreReportedAndLoseNothing) {
  test::TempDir dir;
  EXPECT_THROW(LoadTextFile(dir / "missing.dat"), PlatformError);
  EXPECT_THROW(LoadTextFile(dir.path()), PlatformError);  // a folder
  EXPECT_THROW(SaveTextFile(dir.path(), {"x"}), PlatformError);
  EXPECT_THROW(SaveTextFile(dir / "no" / "such.dat", {"x"}), PlatformError);
  const auto readOnly = dir / "ro.dat";
  test::WriteBytes(readOnly, "keep\r\n");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  // Under POSIX, renaming a new file over an old one needs write permission on the folder only, so
  // a save done that way must look at the file's own permission to fail here.
  EXPECT_THROW(SaveTextFile(readOnly, {"x"}), PlatformError);
  EXPECT_EQ(test::ReadBytes(readOnly), "keep\r\n");
#ifndef _WIN32
  // A link at the name is neither followed nor replaced by a plain file.
  const auto other = dir / "other.dat";
  test::WriteBytes(other, "other\r\n");
  std::filesystem::create_symlink(other, dir / "link.dat");
  EXPECT_THROW(SaveTextFile(dir / "link.dat", {"x"}), PlatformError);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
  EXPECT_EQ(test::ReadBytes(other), "other\r\n");
#endif
  try {
    LoadTextFile(dir / "missing.dat");
  } catch (const PlatformError& e) {
    // That the load throws is checked at the top of the test; this looks at what the error
    // carries.
    EXPECT_EQ(e.Kind(), kFileOpenError);
    EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
  }
}

}  // namespace
}  // namespace norven
