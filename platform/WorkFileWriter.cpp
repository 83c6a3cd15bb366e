/*
 * Sends the lines of many files through one shared buffer and one open handle. Select switches
 * files, EndLine flushes a nearly full buffer, and Finish must come last, because the destructor
 * writes nothing out.
 */
#include "platform/FileError.h"
#include "platform/PlatformError.h"
#include "platform/PathText.h"
#include "platform/WorkFolder.h"

namespace norven {
namespace {

constexpr size_t kWriteBuffer = 64 * 1024;

PlatformError WriteError(const std::filesystem::path& file, int err) {
  return FileError(kFileWriteError, file, "\" に書き込めません。", err);
}

}  // namespace

WorkFileWriter::~WorkFileWriter() = default;

void WorkFileWriter::Select(size_t id, const std::string& fileName) {
  if (id == current_) return;
  // The buffer still holds the previous file's bytes, so they must go out before path_ and file_
  // change.
  Finish();
  if (created_.size() <= id) created_.resize(id + 1);
  path_ = folder_.Path() / PathFromUtf8(fileName);
  // A file written before is continued; a name never leads out of the folder (no link followed).
  int err = 0;
  file_ = FileHandle::OpenToWrite(path_, created_[id] ? WriteStart::Append : WriteStart::Empty, &err);
  if (!file_.IsOpen()) throw WriteError(path_, err);
  created_[id] = true;
  current_ = id;
  if (buffer_.capacity() < kWriteBuffer) buffer_.reserve(kWriteBuffer);
}

void WorkFileWriter::EndLine() {
  buffer_.append("\r\n");
  // Flushing 512 bytes early lets a next line of up to that size fit without growing the buffer.
  if (buffer_.size() >= kWriteBuffer - 512) Flush();
}

void WorkFileWriter::Flush() {
  const int err = file_.WriteAll(buffer_);
  buffer_.clear();
  if (err != 0) throw WriteError(path_, err);
}

void WorkFileWriter::Finish() {
  if (!file_.IsOpen()) return;
  Flush();
  // With the id forgotten, selecting the same file again reopens it for appending.
  current_ = SIZE_MAX;
  if (const int err = file_.Close(); err != 0) throw WriteError(path_, err);
}

}  // namespace norven
