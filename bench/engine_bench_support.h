/*
 * Gives a benchmark its input and its measurements. The checked path argument goes to a data
 * folder, which links the file into a new temporary directory, and the sink counts messages so
 * that the caller can tell a silent run from one that complained. The folder object must outlive
 * whatever reads from its path.
 */
#pragma once

// Shared by the engine benchmarks: a throwaway data folder holding the real KEN_ALL.CSV (linked,
// not copied), a message sink that prints, and a clock.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Cp932.h"
#include "platform/MessageSink.h"

namespace norven::bench {

class DataFolder {
 public:
  explicit DataFolder(const std::filesystem::path& kenAll) {
    std::string pattern = (std::filesystem::temp_directory_path() / "norven-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // A relative link target would be resolved from the link's own folder, not the working
    // directory, hence the absolute path.
    std::filesystem::create_symlink(std::filesystem::absolute(kenAll), path_ / "KEN_ALL.CSV");
  }
  ~DataFolder() {
    std::error_code ec;
    // remove_all deletes the link without following it, so the real file stays; the error code
    // form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class PrintingSink : public MessageSink {
 public:
  int Show(OwnerHandle, const std::string& text, const std::string& caption, unsigned) override {
    std::fprintf(stderr, "%s: %s\n", Cp932ToUtf8(caption).c_str(), Cp932ToUtf8(text).c_str());
    ++shown;
    return mb::kIdOk;
  }
  int shown = 0;
};

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline std::filesystem::path KenAllArgument(int argc, char** argv) {
  if (argc < 2 || !std::filesystem::exists(argv[1])) {
    std::fprintf(stderr, "usage: %s path/to/KEN_ALL.CSV\n", argv[0]);
    std::exit(2);
  }
  return argv[1];
}

}  // namespace norven::bench
