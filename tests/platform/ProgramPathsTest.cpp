/*
 * Checks the folder lookups against the real file system: the running test binary must lie in
 * ProgramFolder, and DesktopFolder must name an existing folder.
 */
#include "platform/ProgramPaths.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace norven {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPaths, ProgramFolderHoldsTheRunningProgram) {
#ifdef _WIN32
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "norven_platform_tests.exe"));
#else
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "norven_platform_tests"));
#endif
}

// The desktop the system names, made when it is missing.
TEST(ProgramPaths, DesktopFolderIsTheSystems) {
#ifdef _WIN32
  const fs::path desktop = DesktopFolder();
  EXPECT_TRUE(fs::is_directory(desktop)) << desktop.string();
  EXPECT_TRUE(desktop.is_absolute());
#else
  test::TempDir dir;
  // This folder is not created here, so the directory check below passes only if DesktopFolder
  // makes it.
  const test::EnvironmentOverride xdg("XDG_DESKTOP_DIR", (dir / "デスクトップ").string());
  EXPECT_EQ(DesktopFolder(), dir / "デスクトップ");
  EXPECT_TRUE(fs::is_directory(dir / "デスクトップ"));
#endif
}

}  // namespace
}  // namespace norven
