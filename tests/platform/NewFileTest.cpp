#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/PlatformError.h"
#include "platform/NewFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

namespace fs = std::filesystem;

TEST(NewFile, AppearsOnlyWhenCommitted) {
  test::TempDir dir;
  {
    auto file = NewFile::Create(dir / "a.csv");
    ASSERT_TRUE(file);
    file->Write("half");
  }  // not committed
  EXPECT_FALSE(fs::exists(dir / "a.csv"));

  auto file = NewFile::Create(dir / "a.csv");
  ASSERT_TRUE(file);
  file->Write("one,");
  file->Write("two\r\n");
  file->Commit();
  EXPECT_EQ(test::ReadBytes(dir / "a.csv"), "one,two\r\n");
  EXPECT_FALSE(NewFile::Create(dir / "a.csv"));  // taken
}

TEST(NewFile, ReplacingKeepsTheOldFileUntilCommitAndItsPermissions) {
  test::TempDir dir;
  const auto target = dir / "out.csv";
  test::WriteBytes(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    auto file = NewFile::Replacing(target);
    file->Write("new");
    EXPECT_EQ(test::ReadBytes(target), "old");
  }
  EXPECT_EQ(test::ReadBytes(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  auto file = NewFile::Replacing(target);
  file->Write("new");
  file->Commit();
  EXPECT_EQ(test::ReadBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(NewFile, ReplacingRefusesWhatIsNoWritableFile) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  test::WriteBytes(dir / "read-only", "x");
  fs::permissions(dir / "read-only", fs::perms::owner_read);
  fs::create_symlink(dir / "read-only", dir / "link");
  for (const char* name : {"folder", "read-only", "link"})
    EXPECT_THROW(NewFile::Replacing(dir / name), PlatformError) << name;
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

TEST(NewFile, FailedWriteLeavesNothing) {
  test::TempDir dir;
  test::WriteBytes(dir / "kept", "old");
  {
    const test::FileSizeLimit limit(16);
    const std::string big(64, 'x');
    EXPECT_THROW(WriteNewFile(dir / "new", big), PlatformError);
    EXPECT_THROW(
        {
          auto file = NewFile::Replacing(dir / "kept");
          file->Write(big);
          file->Commit();
        },
        PlatformError);
  }
  EXPECT_FALSE(fs::exists(dir / "new"));
  EXPECT_EQ(test::ReadBytes(dir / "kept"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace norven
