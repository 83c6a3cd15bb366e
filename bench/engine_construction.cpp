// CheckProgram construction on the real KEN_ALL.CSV: in fresh processes (as at program start) and
// repeated in one process, next to the bare I/O it cannot beat (reading the file through the same
// buffer size, writing the same work files).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "engine/CheckProgram.h"
#include "engine_bench_support.h"

// POSIX leaves this declaration to the program; it hands the child process the parent's
// environment.
extern char** environ;

namespace norven::bench {
namespace {

// Times the constructor alone: the folder is made before the clock starts, and the work files are
// read back after it stops, only when files is not null. A shown message or a termination request
// ends the process with status 1, so no figure comes from a failed construction.
double ConstructOnce(const std::filesystem::path& kenAll,
                     std::map<std::string, std::string>* files) {
  DataFolder data(kenAll);
  PrintingSink sink;
  const auto start = std::chrono::steady_clock::now();
  CheckProgram program(CheckProgram::DataFolder{data.path()}, sink);
  const double ms = MillisecondsSince(start);
  if (sink.shown != 0 || program.TerminationRequested()) std::exit(1);
  if (files != nullptr) {
    for (const auto& entry : std::filesystem::directory_iterator(program.WorkFolder())) {
      std::ifstream in(entry.path(), std::ios::binary);
      (*files)[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return ms;
}

// Runs this program again with --once and reads the figure it prints.
double ConstructInFreshProcess(const char* self, const std::filesystem::path& kenAll) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child prints to standard output as usual, and the pipe's write end takes its place. The
  // child also drops its copy of the read end, which only the parent uses.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string path = kenAll.string();
  char once[] = "--once";
  char* args[] = {const_cast<char*>(self), path.data(), once, nullptr};
  pid_t pid = 0;
  // /proc/self/exe finds the running program even when argv[0] is a bare name from the search
  // path; self only fills the child's argv[0].
  if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ) != 0) std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  char text[64] = {};
  // The parent's write end is closed by now, so a child that exits without printing gives end of
  // file here instead of a wait without end. Reading one byte less than the zeroed array holds
  // leaves a terminator for atof.
  const ssize_t got = ::read(pipeFds[0], text, sizeof text - 1);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A nonzero status covers both a failing exit code and death by a signal.
  if (got <= 0 || status != 0) std::exit(1);
  return std::atof(text);
}

// The floor: reading the file through a 128 KiB buffer and writing the work files' bytes.
double BareInputOutput(const std::filesystem::path& kenAll,
                       const std::map<std::string, std::string>& files) {
  // Only the output goes to this folder; the input is read from kenAll itself.
  DataFolder scratch(kenAll);
  const auto start = std::chrono::steady_clock::now();
  std::vector<char> buffer(128 * 1024);
  const int in = ::open(kenAll.c_str(), O_RDONLY);
  while (::read(in, buffer.data(), buffer.size()) > 0) {
  }
  ::close(in);
  for (const auto& [name, bytes] : files) {
    const int out = ::open((scratch.path() / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Writes go out in pieces of at most the buffer's size: 300,000 bytes become 131,072, 131,072
    // and 37,856. An empty file is created without a write.
    for (size_t done = 0; done < bytes.size(); done += buffer.size())
      if (::write(out, bytes.data() + done, std::min(buffer.size(), bytes.size() - done)) < 0)
        std::exit(1);
    ::close(out);
  }
  return MillisecondsSince(start);
}

// Takes a copy, so sorting leaves the caller's list in run order. The list must not be empty; of
// nine values the fifth smallest is returned.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace
}  // namespace norven::bench

int main(int argc, char** argv) {
  using namespace norven::bench;
  const auto kenAll = KenAllArgument(argc, argv);
  // The child's side of ConstructInFreshProcess: it prints the bare figure and nothing else,
  // because the parent parses the start of this output as a number.
  if (argc > 2 && std::strcmp(argv[2], "--once") == 0) {
    std::printf("%.3f\n", ConstructOnce(kenAll, nullptr));
    return 0;
  }
  std::vector<double> fresh, repeated, bare;
  for (int i = 0; i < 9; ++i) fresh.push_back(ConstructInFreshProcess(argv[0], kenAll));
  std::map<std::string, std::string> files;
  // This construction's time is dropped; it runs to collect the work files' names and bytes, which
  // BareInputOutput and the totals below need.
  ConstructOnce(kenAll, &files);
  for (int i = 0; i < 9; ++i) repeated.push_back(ConstructOnce(kenAll, nullptr));
  for (int i = 0; i < 9; ++i) bare.push_back(BareInputOutput(kenAll, files));
  size_t written = 0;
  for (const auto& [name, bytes] : files) written += bytes.size();
  std::printf("KEN_ALL.CSV: %zu bytes read; %zu work files, %zu bytes written\n",
              static_cast<size_t>(std::filesystem::file_size(kenAll)), files.size(), written);
  std::printf("construction, fresh process:  median %6.1f ms  min %6.1f ms  max %6.1f ms\n",
              Median(fresh), *std::min_element(fresh.begin(), fresh.end()),
              *std::max_element(fresh.begin(), fresh.end()));
  std::printf("construction, same process:   median %6.1f ms  min %6.1f ms\n", Median(repeated),
              *std::min_element(repeated.begin(), repeated.end()));
  std::printf("bare read + write (the floor): median %6.1f ms  min %6.1f ms\n", Median(bare),
              *std::min_element(bare.begin(), bare.end()));
  return 0;
}
