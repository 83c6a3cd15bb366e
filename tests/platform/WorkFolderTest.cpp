// Work folders left behind by programs that were killed are removed by the next one; a living
// program's folder is never touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/WorkFolder.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for the life of the object.
class TempDirectoryVariable {
 public:
  explicit TempDirectoryVariable(const fs::path& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TempDirectoryVariable() {
    if (old_.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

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

TEST(WorkFolder, FoldersOfKilledProgramsGoWithTheNextStart) {
  test::TempDir dir;
  const TempDirectoryVariable tmp(dir.path());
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

}  // namespace
}  // namespace norven
