/*
 * Answers two questions about the desktop: which application handles a MIME type, found by running
 * a child process and capturing its output, and whether a browser is present, found by looking for
 * executable files without starting anything. Failures of the child collapse into an empty string,
 * so callers cannot tell them from an empty answer. The code holds no state between calls, but
 * reads the environment afresh on each one.
 */
#include "platform/XdgApplications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/SystemApplications.h"

extern char** environ;

namespace norven {
namespace {

// The standard output of a command (no shell), empty when it cannot run or fails.
std::string OutputOf(std::vector<std::string> argv) {
  int pipeEnds[2];
  // Close-on-exec keeps the child from inheriting either end; the copy that adddup2 makes as
  // descriptor 1 loses the flag and survives the exec.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // These pointers lead into the strings of argv, which must stay alive and unchanged until the
  // spawn returns.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const bool started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string out;
  if (started) {
    char buf[4096];
    for (;;) {
      // End of file comes only once all write ends are closed, hence the parent's own close above.
      // Reading before waitpid matters too: a child filling the pipe would otherwise block and
      // never exit.
      const ssize_t got = ::read(pipeEnds[0], buf, sizeof buf);
      if (got > 0) {
        out.append(buf, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  ::close(pipeEnds[0]);
  if (!started) return {};
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output from a child that was killed or returned non-zero is dropped, even if some was read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // Directories usually carry the execute bit as well, so access alone would accept them.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool CommandExists(const std::string& command) {
  if (command.empty()) return false;
  if (command.find('/') != std::string::npos) return IsExecutableFile(command);
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  // The <= lets a trailing ':' yield a last empty entry: "/bin:" has size 5, so start becomes 5
  // and runs once more, while "/bin" moves start from 0 to 5, past its size of 4.
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string dir(dirs.substr(start, end - start));
    // An empty PATH entry means the current directory.
    if (IsExecutableFile((dir.empty() ? "." : dir) + "/" + command)) return true;
    start = end + 1;
  }
  return false;
}

std::string XdgApplications::DefaultApplication(const std::string& mimeType) {
  // Trimming removes the newline that ends the command's output.
  return Trimmed(OutputOf({"xdg-mime", "query", "default", mimeType}));
}

bool XdgApplications::HasWebBrowser() {
  // $BROWSER: commands separated by ':', each possibly with arguments ("firefox %s").
  const char* browser = std::getenv("BROWSER");
  const std::string_view list = browser != nullptr && *browser != '\0'
                                    ? std::string_view(browser)
                                    : "x-www-browser:firefox:iceweasel:seamonkey:mozilla:epiphany:"
                                      "konqueror:chromium:chromium-browser:google-chrome";
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string entry = Trimmed(list.substr(start, end - start));
    // Cuts "firefox %s" to "firefox"; without a space, find gives npos and the whole entry stays.
    // Empty entries are turned down by CommandExists.
    const std::string command = entry.substr(0, entry.find(' '));
    if (CommandExists(command)) return true;
    start = end + 1;
  }
  return false;
}

std::unique_ptr<DesktopApplications> SystemApplications() {
  return std::make_unique<XdgApplications>();
}

}  // namespace norven
