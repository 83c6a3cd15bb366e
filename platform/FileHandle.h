#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

namespace norven {

// What an open file is: a regular file, a folder, or a stream (a terminal, a pipe, a FIFO, a
// device), whose reads may wait for input.
enum class FileKind { Regular, Folder, Stream };

// How a file opened to write begins: created anew (refused when the name is taken), emptied, or
// continued at its end (created when missing).
enum class WriteStart { CreateNew, Empty, Append };

// An open file of the system (a descriptor on Linux, a handle on Windows), closed with the object.
// Failures come back as the system's error code (errno on Linux, GetLastError() on Windows), which
// SystemErrorText words; the callers add the file's name for the user.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle() { Close(); }
  FileHandle(FileHandle&& other) noexcept
      : native_(std::exchange(other.native_, kNone)), owned_(other.owned_), stream_(other.stream_) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      native_ = std::exchange(other.native_, kNone);
      owned_ = other.owned_;
      stream_ = other.stream_;
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens an existing file, folder or stream to read; a FIFO opens without waiting for its writer.
  // Not open (and *err set) on failure.
  static FileHandle OpenToRead(const std::filesystem::path& path, int* err);
  // Opens a file to write, never through a link; a created file is for its owner only.
  static FileHandle OpenToWrite(const std::filesystem::path& path, WriteStart start, int* err);
  // Standard input, left open when the object goes.
  static FileHandle StandardInput();
  // An open descriptor or handle that the object now owns.
  static FileHandle Adopt(intptr_t native) { return FileHandle(native, true); }
  // Someone else's open descriptor or handle, left open when the object goes.
  static FileHandle Borrow(intptr_t native) { return FileHandle(native, false); }

  bool IsOpen() const { return native_ != kNone; }
  // The descriptor or the handle, for the platform's own calls.
  intptr_t Native() const { return native_; }

  // The kind of the open file and, for a regular file, its size. False (and *err) on failure.
  bool Describe(FileKind* kind, uint64_t* size, int* err) const;
  // Reads up to wanted bytes: how many came, 0 at the end, -1 (and *err) on failure. A stream
  // waits for input in WaitForInput, so a request to stop ends the wait (Interrupted).
  int64_t Read(char* into, size_t wanted, int* err);
  // A regular file's bytes from offset on, without moving where Read goes on: fewer at the end,
  // -1 on failure.
  int64_t ReadAt(char* into, size_t wanted, uint64_t offset, int* err);
  // Where the next Read begins; false for a stream.
  bool Position(uint64_t* at) const;
  // Writes all of bytes; 0 or the error.
  int WriteAll(std::string_view bytes);
  // Makes the written bytes reach the disk; 0 or the error.
  int Sync();
  // Closes it; 0 or the error (delayed write errors show here).
  int Close();

  // The error code for a folder where a file is wanted.
  static int FolderError();

 private:
  static constexpr intptr_t kNone = -1;
  FileHandle(intptr_t native, bool owned) : native_(native), owned_(owned) {}

  intptr_t native_ = kNone;
  bool owned_ = true;
  mutable bool stream_ = false;  // known from Describe: reads wait for input first
};

}  // namespace norven
