#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/MessageSink.h"

namespace norven::test {

// A fresh folder under the system's temporary directory, removed (recursively) on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // name is UTF-8, as the tests write names.
  std::filesystem::path operator/(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Records every message box and answers from a script (default: OK / Yes).
class RecordingSink : public MessageSink {
 public:
  struct Shown {
    OwnerHandle owner;
    std::string text;  // cp932
    std::string caption;
    unsigned flags;
  };
  int Show(OwnerHandle owner, const std::string& text, const std::string& caption,
           unsigned flags) override;
  std::vector<Shown> shown;
  std::vector<int> answers;  // consumed front to back; when empty: Yes for Yes/No, else OK
};

// Sets an environment variable (or removes it, for nullopt) for the life of the object.
class EnvironmentOverride {
 public:
  EnvironmentOverride(std::string name, const std::optional<std::string>& value);
  ~EnvironmentOverride();
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Makes `folder` the user's desktop for the life of the object: XDG_DESKTOP_DIR on Linux, the
// user's shell folder setting on Windows.
class DesktopOverride {
 public:
  explicit DesktopOverride(const std::filesystem::path& folder);
  ~DesktopOverride();
  DesktopOverride(const DesktopOverride&) = delete;
  DesktopOverride& operator=(const DesktopOverride&) = delete;

 private:
  std::optional<std::wstring> oldSetting_;
  std::optional<EnvironmentOverride> variable_;
};

// The variable that names the system's temporary folder: TMPDIR, or TMP on Windows.
#ifdef _WIN32
inline constexpr const char* kTemporaryFolderVariable = "TMP";
#else
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
#endif

// Deletes a running program's work folder behind its back: the folder on Linux; on Windows what
// is in it but its lock file, which the system keeps while the program holds it open.
void RemoveWorkFolderContents(const std::filesystem::path& folder);

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// cp932 form of a UTF-8 literal (test shorthand).
std::string S(std::string_view utf8);
// UTF-8 form of cp932 bytes, for readable failure messages.
std::string U(std::string_view cp932);
// UTF-8 of cp932 text as Japan Post's UTF-8 edition and Mac and web exports write it: the JIS
// forms 〜 U+301C, − U+2212, — U+2014, ‖ U+2016, ¢ £ ¬ where a cp932 decoder writes ～ － ― ∥ ￠ ￡ ￢.
std::string JisFormUtf8(std::string_view cp932);

// A pipe that a thread fills with bytes and then closes: its read end stands for a stream (standard
// input from another program).
class FilledPipe {
 public:
  explicit FilledPipe(std::string bytes);
  ~FilledPipe();
  FilledPipe(const FilledPipe&) = delete;
  FilledPipe& operator=(const FilledPipe&) = delete;
  FileHandle TakeReadEnd() { return std::move(read_); }

 private:
  FileHandle read_;
  std::thread writer_;
};

#ifndef _WIN32
// A finished child process: exit status (-1 when it did not exit normally), the signal that ended
// it (0 when none) and what it printed.
struct ProgramRun {
  int status = -1;
  int signal = 0;
  long maxResidentKb = 0;  // the most memory it held (its peak resident set)
  std::string out;
  std::string err;
};

// Runs a program with stdin from /dev/null, its output captured through files in scratch;
// extraEnv entries ("NAME=value") are added to the environment.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                      const std::vector<std::string>& extraEnv = {});

// The same in two steps: starts the program (stdin from the file stdinPath: /dev/null, a FIFO, a
// terminal's device), then waits for it. A program still running after timeoutSeconds is killed
// and reported as not ended (status -1, signal 0, err saying so).
struct StartedProgram {
  int pid = -1;
  std::filesystem::path scratch;
};
StartedProgram StartProgram(const std::vector<std::string>& argv,
                            const std::filesystem::path& scratch,
                            const std::vector<std::string>& extraEnv = {},
                            const std::string& stdinPath = "/dev/null");
ProgramRun WaitForProgram(const StartedProgram& started, double timeoutSeconds = 600);
#endif

// The folder holding data/KEN_ALL.CSV (the real 2023 postal data) unpacked from ../shared, or an
// empty path when it is not there. Tests that need it skip with a reason.
std::filesystem::path RealDataFolder();

}  // namespace norven::test

// Skips the current test when the real postal data is absent.
#define NORVEN_REQUIRE_REAL_DATA()                                                        \
  do {                                                                                    \
    if (::norven::test::RealDataFolder().empty())                                         \
      GTEST_SKIP() << "real KEN_ALL.CSV not found (expected ../shared/data/ken_all.zip)"; \
  } while (0)
