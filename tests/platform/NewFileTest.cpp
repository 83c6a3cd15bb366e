/*
 * Checks that a file under construction gets its name only when it is complete. Create is for a
 * name that must be free, Replacing for an existing file; both are followed by Write calls and a
 * Commit, and an object destroyed without Commit leaves the directory as it was. The tests count
 * directory entries as well as reading contents, because a leftover temporary file would show up
 * only there. Failures are provoked by taken names, a killed process, a file held open and a size
 * limit.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/FileSizeLimit.h"
#endif

#include "platform/NewFile.h"
#include "platform/PlatformError.h"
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
  // A taken name gives an empty result here, not an exception.
  EXPECT_FALSE(NewFile::Create(dir / "a.csv"));  // taken
}

// Counts everything directly in the directory, temporary files included.
size_t Entries(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Nothing stands under the name while the file is written, nor after a kill; a name that another
// program takes meanwhile is never replaced, and the file can take another.
TEST(NewFile, NoNameUntilCommittedAndNeverOneTakenMeanwhile) {
  test::TempDir dir;
  auto file = NewFile::Create(dir / "a.csv");
  ASSERT_TRUE(file);
  file->Write("one");
  EXPECT_FALSE(fs::exists(dir / "a.csv"));
  test::WriteBytes(dir / "a.csv", "someone else's");
  // The failed Commit does not use up the file: what was written is still there for CommitAs to
  // put under another name.
  EXPECT_THROW(file->Commit(), PlatformError);
  EXPECT_EQ(test::ReadBytes(dir / "a.csv"), "someone else's");
  EXPECT_TRUE(file->CommitAs(dir / "b.csv"));
  EXPECT_EQ(test::ReadBytes(dir / "b.csv"), "one");
  // Just a.csv and b.csv, with no temporary file beside them.
  EXPECT_EQ(Entries(dir.path()), 2u);

#ifndef _WIN32
  // SIGKILL ends the child without running destructors, so no clean-up code can help: the name
  // must not have been given in the first place.
  const pid_t child = ::fork();
  if (child == 0) {
    auto killed = NewFile::Create(dir / "c.csv");
    killed->Write(std::string(1 << 20, 'x'));
    ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Proves that the child died from the signal and did not reach _exit.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(fs::exists(dir / "c.csv"));
#endif
}

#ifndef _WIN32
// Every way of giving a name without replacing: moves to a free name, refuses a taken one.
TEST(NewFile, MoveWithoutReplacingInEveryWay) {
  for (NoReplaceMove way : {NoReplaceMove::Rename, NoReplaceMove::Link,
                            NoReplaceMove::ReserveThenRename}) {
    SCOPED_TRACE(static_cast<int>(way));
    test::TempDir dir;
    test::WriteBytes(dir / "from", "new");
    test::WriteBytes(dir / "taken", "old");
    // A link to nothing looks absent to fs::exists, which follows it, yet its name is taken. The
    // move must neither replace the link nor create "nowhere" through it.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_FALSE(MoveWithoutReplacing(dir / "from", dir / "taken", way));
    EXPECT_FALSE(MoveWithoutReplacing(dir / "from", dir / "dangling", way));
    EXPECT_EQ(test::ReadBytes(dir / "taken"), "old");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_TRUE(MoveWithoutReplacing(dir / "from", dir / "free", way));
    EXPECT_EQ(test::ReadBytes(dir / "free"), "new");
    EXPECT_FALSE(fs::exists(dir / "from"));
    // That is "taken", "dangling" and "free"; a placeholder left by a refused move would be a
    // fourth.
    EXPECT_EQ(Entries(dir.path()), 3u);
  }
}
#endif

TEST(NewFile, ReplacingKeepsTheOldFileUntilCommitAndItsPermissions) {
  test::TempDir dir;
  const auto target = dir / "out.csv";
  test::WriteBytes(target, "old");
#ifndef _WIN32
  // Mode 0640, which the new file has to take over from the one it replaces.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  {
    auto file = NewFile::Replacing(target);
    file->Write("new");
    EXPECT_EQ(test::ReadBytes(target), "old");
  }
  EXPECT_EQ(test::ReadBytes(target), "old");
  // The abandoned temporary file is gone and only the old file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  auto file = NewFile::Replacing(target);
  file->Write("new");
  file->Commit();
  EXPECT_EQ(test::ReadBytes(target), "new");
#ifndef _WIN32
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(NewFile, ReplacingRefusesWhatIsNoWritableFile) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  test::WriteBytes(dir / "read-only", "x");
  fs::permissions(dir / "read-only", fs::perms::owner_read);
  // The refusal comes from Replacing itself, before anything is written.
  for (const char* name : {"folder", "read-only"})
    EXPECT_THROW(NewFile::Replacing(dir / name), PlatformError) << name;
#ifndef _WIN32
  // A link is judged by the file it points to, and the refusal leaves the link in place.
  fs::create_symlink(dir / "read-only", dir / "link");
  EXPECT_THROW(NewFile::Replacing(dir / "link"), PlatformError);
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
#endif
}

#ifdef _WIN32
// Excel keeps the CSV it shows open without letting others write or delete it: replacing it fails
// with the system's reason, and neither the file nor anything else is left changed.
TEST(NewFile, FileHeldOpenByAnotherProgramIsNotReplaced) {
  test::TempDir dir;
  const auto target = dir / "shown.csv";
  test::WriteBytes(target, "old");
  // Sharing is for reading only, so as long as this handle is open Windows refuses others who want
  // to write, delete or rename the file.
  const HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // All three steps are inside, as the test does not lay down which of them reports the failure.
  EXPECT_THROW(
      {
        auto file = NewFile::Replacing(target);
        file->Write("new");
        file->Commit();
      },
      PlatformError);
  ::CloseHandle(held);
  EXPECT_EQ(test::ReadBytes(target), "old");
  EXPECT_EQ(Entries(dir.path()), 1u);
}
#else

TEST(NewFile, FailedWriteLeavesNothing) {
  test::TempDir dir;
  test::WriteBytes(dir / "kept", "old");
  {
    // The limit of 16 bytes lies below the 64 to be written. It holds only within this block,
    // after "kept" was made and before the checks.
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
  // Only "kept" remains: neither failed write left a partial file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
#endif

}  // namespace
}  // namespace norven
