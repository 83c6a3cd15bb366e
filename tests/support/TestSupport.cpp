/*
 * Gives tests what they need from the system around them: temporary folders, byte files, changed
 * environment and desktop settings, a filled pipe, and programs run with their output captured.
 * The overriding types save the old state in the constructor and put it back in the destructor, so
 * overlapping ones must end in reverse order. StartProgram and WaitForProgram, built outside
 * Windows, belong together: the first sends the output to two files in the scratch folder, the
 * second reads and removes them.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/Cp932.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"

namespace norven::test {

TempDir::TempDir() {
  std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("norven-test-" + std::to_string(random() % 100'000'000));
    std::error_code ec;
    // Gives false for a folder that already exists, so a name in use is passed over and two tests
    // do not share a folder. Other failures lead to the next attempt as well, up to 100.
    if (std::filesystem::create_directory(path, ec)) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ec);
      path_ = path;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
  // The overloads taking an error code keep a folder that cannot be removed from throwing out of
  // the destructor.
  std::error_code ec;
  // Tests may leave read-only entries behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Done before increment, which is what enters a subfolder, so a folder without read permission
    // can be opened by then. A failure here does not end the walk: increment sets ec afresh before
    // the loop looks at it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::operator/(const std::string& name) const {
  return path_ / PathFromUtf8(name);
}

int RecordingSink::Show(OwnerHandle owner, const std::string& text, const std::string& caption,
                        unsigned flags) {
  shown.push_back({owner, text, caption, flags});
  // Prepared answers are used up in order, one for each message; after that the default below
  // applies.
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // The low four bits of the flags hold the kind of buttons: a yes/no question is answered yes,
  // other messages OK.
  return (flags & 0xF) == mb::kYesNo ? mb::kIdYes : mb::kIdOk;
}

namespace {

// No value means the variable is removed. On Windows _putenv_s does that when it gets an empty
// string.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // Both the C library's copy and the system's, which GetTempPathW and the like read.
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
  ::SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
#endif
}

}  // namespace

EnvironmentOverride::EnvironmentOverride(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied before the change, because setting the variable may invalidate the pointer from getenv.
  // If the variable was not set, old_ stays empty and the destructor removes it again.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  SetEnvironment(name_, value);
}

EnvironmentOverride::~EnvironmentOverride() { SetEnvironment(name_, old_); }

#ifdef _WIN32
namespace {
const wchar_t* const kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Reads the setting unexpanded, so a %NAME% part stays as it is in the text that is later put
// back. A value that is missing or cannot be read gives nullopt.
std::optional<std::wstring> ReadDesktopSetting() {
  wchar_t value[32768];
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, L"Desktop",
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                     &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

// Writes the value, or deletes it for nullopt, which restores the state of a user who had no such
// setting. The size passed is in bytes and includes the closing null: 10 characters make 22 bytes.
void WriteDesktopSetting(const std::optional<std::wstring>& value) {
  HKEY key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot open the shell folder settings");
  if (value)
    ::RegSetValueExW(key, L"Desktop", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                     static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
  else
    ::RegDeleteValueW(key, L"Desktop");
  ::RegCloseKey(key);
}
}  // namespace

// The old setting is read in the initialiser list, before the body overwrites it.
DesktopOverride::DesktopOverride(const std::filesystem::path& folder)
    : oldSetting_(ReadDesktopSetting()) {
  WriteDesktopSetting(folder.wstring());
}

DesktopOverride::~DesktopOverride() { WriteDesktopSetting(oldSetting_); }
#else
DesktopOverride::DesktopOverride(const std::filesystem::path& folder) {
  variable_.emplace("XDG_DESKTOP_DIR", folder.string());
}

DesktopOverride::~DesktopOverride() = default;
#endif

// On Windows the folder itself and an entry named .locked stay; elsewhere the folder goes together
// with its contents.
void RemoveWorkFolderContents(const std::filesystem::path& folder) {
#ifdef _WIN32
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != ".locked") std::filesystem::remove_all(entry.path());
#else
  std::filesystem::remove_all(folder);
#endif
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open as well: writing to such a stream leaves it in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty string, not an exception; WaitForProgram can
// therefore read output files that were never made.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string S(std::string_view utf8) { return Utf8ToCp932(utf8); }
std::string U(std::string_view cp932) { return Cp932ToUtf8(cp932); }

std::string JisFormUtf8(std::string_view cp932) {
  // Each pair holds the character cp932 decodes to and the one the JIS mapping gives for the same
  // symbol.
  static const std::pair<std::string_view, std::string_view> kForms[] = {
      {"～", "〜"}, {"－", "−"}, {"―", "—"}, {"∥", "‖"}, {"￠", "¢"}, {"￡", "£"}, {"￢", "¬"}};
  std::string utf8 = Cp932ToUtf8(cp932);
  // The search goes on after the inserted text, whose length may differ: "￠" takes three bytes and
  // "¢" two, so after a replacement at 3 it resumes at 5.
  for (const auto& [from, to] : kForms)
    for (size_t at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at + to.size()))
      utf8.replace(at, from.size(), to);
  return utf8;
}

// The bytes are written by a thread of their own, since a pipe holds a limited amount and a longer
// write blocks until someone reads. The thread owns the bytes and the write end; closing that end
// lets the reader see the end of the data.
FilledPipe::FilledPipe(std::string bytes) {
#ifdef _WIN32
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 0)) throw std::runtime_error("CreatePipe failed");
  read_ = FileHandle::Adopt(reinterpret_cast<intptr_t>(readEnd));
  writer_ = std::thread([writeEnd, bytes = std::move(bytes)] {
    for (size_t done = 0; done < bytes.size();) {
      DWORD put = 0;
      if (!::WriteFile(writeEnd, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                       nullptr))
        break;
      done += put;
    }
    ::CloseHandle(writeEnd);
  });
#else
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
  read_ = FileHandle::Adopt(ends[0]);
  writer_ = std::thread([writeEnd = ends[1], bytes = std::move(bytes)] {
    // One write may take just part of the bytes, so done moves on by what was accepted; a failed
    // write ends the loop.
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t put = ::write(writeEnd, bytes.data() + done, bytes.size() - done);
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    ::close(writeEnd);
  });
#endif
}

FilledPipe::~FilledPipe() {
  read_.Close();  // a writer still writing then fails and ends
  // Joining before the close could wait forever on a writer blocked by a full pipe.
  writer_.join();
}

#ifndef _WIN32

// Starts argv[0] as a path, without a PATH search, and returns without waiting. The output files
// have fixed names, so programs running at the same time need scratch folders of their own.
StartedProgram StartProgram(const std::vector<std::string>& argv,
                            const std::filesystem::path& scratch,
                            const std::vector<std::string>& extraEnv,
                            const std::string& stdinPath) {
  // posix_spawn wants null-terminated arrays of non-const pointers, hence the copies. The strings
  // are complete before their pointers are taken, as a growing vector would move them.
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> cenv;
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const std::string outPath = (scratch / ".stdout").string();
  const std::string errPath = (scratch / ".stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  StartedProgram started;
  started.scratch = scratch;
  pid_t pid = 0;
  // The first environment entry for a name wins in getenv, so extraEnv comes first.
  if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) == 0)
    started.pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Polls about every 5 ms until the program ends or the timeout is used up. The time is summed from
// the steps, not read from a clock: 1 second is some 200 polls.
ProgramRun WaitForProgram(const StartedProgram& started, double timeoutSeconds) {
  ProgramRun run;
  if (started.pid > 0) {
    int status = 0;
    bool ended = false;
    for (double waited = 0; !ended; waited += 0.005) {
      struct rusage usage {};
      // With WNOHANG the result is 0 while the program still runs, and its pid once, when it has
      // ended; the resource usage is filled in then.
      const pid_t got = wait4(started.pid, &status, WNOHANG, &usage);
      if (got == started.pid) run.maxResidentKb = usage.ru_maxrss;
      if (got == started.pid) {
        ended = true;
      } else if (got == 0) {
        usleep(5000);
      } else if (errno != EINTR) {
        break;
      }
      if (!ended && waited >= timeoutSeconds) {
        kill(started.pid, SIGKILL);
        // Collects the killed process so that no zombie stays behind. As ended is still false,
        // neither its status nor its signal is reported, just the note in err.
        waitpid(started.pid, &status, 0);
        run.err = "(still running after " + std::to_string(timeoutSeconds) + " s: killed)\n";
        break;
      }
    }
    if (ended && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (ended && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  const std::string outPath = (started.scratch / ".stdout").string();
  const std::string errPath = (started.scratch / ".stderr").string();
  run.out = ReadBytes(outPath);
  // Appended, so that a timeout note stays in front of what the program wrote itself.
  run.err += ReadBytes(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                      const std::vector<std::string>& extraEnv) {
  return WaitForProgram(StartProgram(argv, scratch, extraEnv));
}

#endif

// The folder is fixed at build time by NORVEN_REAL_DATA_DIR. An empty path tells the caller that
// the postal data file is not there.
std::filesystem::path RealDataFolder() {
  const std::filesystem::path dir = NORVEN_REAL_DATA_DIR;
  return std::filesystem::exists(dir / "data" / "KEN_ALL.CSV") ? dir : std::filesystem::path();
}

}  // namespace norven::test
