/*
 * Checks the steps that judge a chosen address book path: cutting out its extension, sorting the
 * path into a kind, and probing whether the file can be read. The extension is tested on text
 * alone, while the other two get real files and folders in a temporary directory of their own.
 * Links, pipes and permission bits are tried outside Windows only.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "addressbook/AddressBookPath.h"
#include "platform/PathText.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

TEST(PathExtension, IsTakenFromTheLastElementOnly) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/home/a/list.csv", ".csv"},
      {"list.CSV", ".CSV"},
      {"名簿.Csv", ".Csv"},
      {"/a.b/list", ""},
      {"/a/archive.tar.csv", ".csv"},
      {"/a/.csv", ".csv"},
      {"/a/list.", "."},
      {"", ""},
      {"/a/dir/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathExtension(c.path), c.extension);
  }
}

TEST(ClassifyAddressBookPath, RefusesWhatCannotBeAnAddressBook) {
  test::TempDir dir;
  test::WriteBytes(dir / "list.csv", "a,b\r\n");
  // Where the file system ignores case this is the same file as list.csv; both get the same bytes,
  // so the expectations hold either way.
  test::WriteBytes(dir / "LIST.CSV", "a,b\r\n");
  test::WriteBytes(dir / "名簿.Csv", "a,b\r\n");
  test::WriteBytes(dir / "list.txt", "a,b\r\n");
  std::filesystem::create_directory(dir / "data.csv");
#ifndef _WIN32
  // The link's target does not exist. On Windows the link is not made, and its row below still
  // expects Missing because nothing has that name.
  std::filesystem::create_symlink(dir / "gone.csv", dir / "dangling.csv");
#endif

  // The extension passes as .csv or .CSV but not in mixed case. A folder is told apart even when
  // its name ends in .csv, and a path below a plain file counts as Missing.
  const struct {
    std::filesystem::path path;
    AddressBookPath kind;
  } cases[] = {
      {"", AddressBookPath::Empty},
      {dir / "list.csv", AddressBookPath::CsvFile},
      {dir / "LIST.CSV", AddressBookPath::CsvFile},
      {dir / "名簿.Csv", AddressBookPath::OtherExtension},
      {dir / "list.txt", AddressBookPath::OtherExtension},
      {dir / "data.csv", AddressBookPath::Folder},
      {dir / "missing.csv", AddressBookPath::Missing},
      {dir / "dangling.csv", AddressBookPath::Missing},
      {dir / "list.csv" / "below.csv", AddressBookPath::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8FromPath(c.path));
    EXPECT_EQ(ClassifyAddressBookPath(c.path), c.kind);
  }
}

TEST(ProbeAddressBook, NeedsAReadableNonEmptyFile) {
  test::TempDir dir;
  test::WriteBytes(dir / "list.csv", "a\r\n");
  test::WriteBytes(dir / "empty.csv", "");
  EXPECT_TRUE(ProbeAddressBook(dir / "list.csv"));
  EXPECT_FALSE(ProbeAddressBook(dir / "empty.csv"));
  EXPECT_FALSE(ProbeAddressBook(dir / "missing.csv"));
  EXPECT_FALSE(ProbeAddressBook(dir.path()));
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
  EXPECT_FALSE(ProbeAddressBook(dir / "pipe.csv"));  // and does not wait for a writer
  if (::geteuid() != 0) {                            // root reads everything
    test::WriteBytes(dir / "locked.csv", "a\r\n");
    std::filesystem::permissions(dir / "locked.csv", std::filesystem::perms::none);
    EXPECT_FALSE(ProbeAddressBook(dir / "locked.csv"));
  }
#endif
}

}  // namespace
}  // namespace norven
