// Work folders left behind by programs that were killed are removed by the next one; a living
// program's folder is never touched.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>

#include "platform/WorkFolder.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// What a program killed while it held its work folder leaves: the folder, its files and its lock
// file, which the system has closed.
fs::path FolderOfAKilledProgram(const fs::path& report) {
  static int killed = 0;
  const fs::path folder = report.parent_path() / ("norven-work-kill0" + std::to_string(killed++));
  fs::create_directory(folder);
  test::WriteBytes(folder / ".locked", "");
  test::WriteBytes(folder / "1.dat", "x");
  return folder;
}
#else
// A process that makes a work folder, writes its name to report and is killed with SIGKILL.
fs::path FolderOfAKilledProgram(const fs::path& report) {
  const pid_t child = ::fork();
  if (child == 0) {
    WorkFolder folder;
    folder.Create();
    test::WriteBytes(folder.Path() / "1.dat", "x");
    test::WriteBytes(report, folder.Path().string());
    ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return test::ReadBytes(report);
}
#endif

TEST(WorkFolder, FoldersOfKilledProgramsGoWithTheNextStart) {
  test::TempDir dir;
  const test::EnvironmentOverride tmp(test::kTemporaryFolderVariable, dir.path().string());
  const fs::path stale = FolderOfAKilledProgram(dir / "report.txt");
  ASSERT_TRUE(fs::is_directory(stale));
  EXPECT_EQ(stale.parent_path(), dir.path());

  WorkFolder living;
  living.Create();
  EXPECT_FALSE(fs::exists(stale));
  ASSERT_TRUE(fs::is_directory(living.Path()));

  // Another start leaves the living program's folder, and anything not a work folder, alone.
  fs::create_directory(dir / "norven-work-mine");
  fs::create_directory(dir / "norven-workXXXXXXX");
  test::WriteBytes(dir / "norven-work-file00", "x");
  const fs::path second = FolderOfAKilledProgram(dir / "report.txt");
  WorkFolder another;
  another.Create();
  EXPECT_TRUE(fs::is_directory(living.Path()));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_TRUE(fs::exists(dir / "norven-work-mine"));
  EXPECT_TRUE(fs::exists(dir / "norven-workXXXXXXX"));
  EXPECT_TRUE(fs::exists(dir / "norven-work-file00"));
  EXPECT_EQ(RemoveStaleWorkFolders(dir.path()), 0);

  // A folder that has no lock mark yet (its owner is still making it) or never gets one (a program
  // that takes no lock) is no proof of a dead owner.
  fs::create_directory(dir / "norven-work-unmark");
  test::WriteBytes(dir / "norven-work-unmark" / "1.dat", "x");
  EXPECT_EQ(RemoveStaleWorkFolders(dir.path()), 0);
  EXPECT_TRUE(fs::exists(dir / "norven-work-unmark" / "1.dat"));

  living.Remove();
  EXPECT_FALSE(fs::exists(living.Path()));
}

#ifdef _WIN32
// The open lock file keeps a living program's folder from every clean-up. (Windows also refuses to
// rename a folder that holds an open file, so the name a clean-up finds stands for the folder it
// could lock; Wine does not copy that rule, so it is not checked here.)
TEST(WorkFolder, LivingFolderIsNotRemoved) {
  test::TempDir dir;
  const test::EnvironmentOverride tmp(test::kTemporaryFolderVariable, dir.path().string());
  WorkFolder folder;
  folder.Create();
  const fs::path path = folder.Path();
  test::WriteBytes(path / "1.dat", "x");
  EXPECT_EQ(RemoveStaleWorkFolders(dir.path()), 0);
  EXPECT_TRUE(fs::exists(path / "1.dat"));
  folder.Remove();
  EXPECT_FALSE(fs::exists(path));
}
#else
// The clean-up deletes what lies in the folder it locked, found through its descriptor: a folder
// moved in under the name meanwhile keeps its files, and the name is left to it.
TEST(WorkFolder, DeletesThroughTheLockedFolderNotItsName) {
  test::TempDir dir;
  fs::create_directories(dir / "norven-work-aaaaaa" / "sub");
  test::WriteBytes(dir / "norven-work-aaaaaa" / "1.dat", "x");
  test::WriteBytes(dir / "norven-work-aaaaaa" / "sub" / "2.dat", "x");
  fs::create_directory(dir / "outside");
  test::WriteBytes(dir / "outside" / "keep.txt", "keep");
  fs::create_directory_symlink(dir / "outside", dir / "norven-work-aaaaaa" / "link");
  const int parent = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  const int locked = ::open((dir / "norven-work-aaaaaa").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(parent, 0);
  ASSERT_GE(locked, 0);
  // Swapped: the locked folder gets another name, and a victim's folder takes its name.
  fs::rename(dir / "norven-work-aaaaaa", dir / "moved");
  fs::create_directory(dir / "norven-work-aaaaaa");
  test::WriteBytes(dir / "norven-work-aaaaaa" / "victim.txt", "mine");

  EXPECT_FALSE(RemoveFolderThrough(parent, "norven-work-aaaaaa", locked));
  EXPECT_EQ(test::ReadBytes(dir / "norven-work-aaaaaa" / "victim.txt"), "mine");
  EXPECT_TRUE(fs::is_empty(dir / "moved"));
  EXPECT_EQ(test::ReadBytes(dir / "outside" / "keep.txt"), "keep");

  // Unswapped, the folder goes as a whole.
  const int again = ::open((dir / "norven-work-aaaaaa").c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_TRUE(RemoveFolderThrough(parent, "norven-work-aaaaaa", again));
  EXPECT_FALSE(fs::exists(dir / "norven-work-aaaaaa"));
  for (int fd : {parent, locked, again}) ::close(fd);
}

// An empty TMPDIR counts as unset, as for other tools: the work folder goes to /tmp.
TEST(WorkFolder, EmptyTmpdirMeansTheSystemFolder) {
  const test::EnvironmentOverride tmp("TMPDIR", "");
  WorkFolder folder;
  folder.Create();
  EXPECT_EQ(folder.Path().parent_path(), fs::path("/tmp"));
}

#endif

}  // namespace
}  // namespace norven
