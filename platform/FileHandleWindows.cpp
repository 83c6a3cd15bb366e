#include <windows.h>

#include <algorithm>

#include "platform/FileHandle.h"
#include "platform/Interruption.h"
#include "platform/WindowsPath.h"

namespace norven {
namespace {

HANDLE Handle(intptr_t native) { return reinterpret_cast<HANDLE>(native); }
intptr_t AsNative(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

// Reads and writes move at most this much in one call (their counts are 32 bits).
constexpr DWORD kMostInOneCall = 1u << 30;

}  // namespace

// What Windows itself answers when a folder is opened as a file.
int FileHandle::FolderError() { return ERROR_ACCESS_DENIED; }

FileHandle FileHandle::OpenToRead(const std::filesystem::path& path, int* err) {
  // Others may go on reading, writing, even renaming it, as they may on Linux; folders open too
  // (backup semantics), so that Describe can tell them.
  const HANDLE h = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *err = static_cast<int>(::GetLastError());
    return {};
  }
  return FileHandle(AsNative(h), true);
}

FileHandle FileHandle::OpenToWrite(const std::filesystem::path& path, WriteStart start, int* err) {
  DWORD access = GENERIC_WRITE, disposition = CREATE_NEW;
  switch (start) {
    case WriteStart::CreateNew:
      break;
    case WriteStart::Empty:
      disposition = CREATE_ALWAYS;
      break;
    case WriteStart::Append:
      access = FILE_APPEND_DATA;
      disposition = OPEN_ALWAYS;
      break;
  }
  // A link is opened as itself, not followed (and then refused: it is no regular file).
  const HANDLE h = ::CreateFileW(SystemPath(path).c_str(), access, FILE_SHARE_READ, nullptr,
                                 disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    *err = static_cast<int>(::GetLastError());
    return {};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    ::CloseHandle(h);
    *err = ERROR_CANT_ACCESS_FILE;
    return {};
  }
  return FileHandle(AsNative(h), true);
}

FileHandle FileHandle::StandardInput() {
  return FileHandle(AsNative(::GetStdHandle(STD_INPUT_HANDLE)), false);
}

bool FileHandle::Describe(FileKind* kind, uint64_t* size, int* err) const {
  const HANDLE h = Handle(native_);
  *size = 0;
  const DWORD type = ::GetFileType(h);
  if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
    *err = static_cast<int>(::GetLastError());
    return false;
  }
  if (type != FILE_TYPE_DISK) {
    *kind = FileKind::Stream;
    stream_ = true;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *kind = FileKind::Folder;
    return true;
  }
  // A handle inherited as standard input may lack the right to read attributes: its size comes
  // from GetFileSizeEx, and a disk file that is no folder is a regular file.
  *kind = FileKind::Regular;
  LARGE_INTEGER bytes{};
  if (::GetFileSizeEx(h, &bytes)) *size = static_cast<uint64_t>(bytes.QuadPart);
  return true;
}

int64_t FileHandle::Read(char* into, size_t wanted, int* err) {
  if (stream_) WaitForInput(native_);
  DWORD got = 0;
  if (::ReadFile(Handle(native_), into, static_cast<DWORD>(std::min<size_t>(wanted, kMostInOneCall)),
                 &got, nullptr))
    return got;
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer is done
  ThrowIfInterrupted();
  *err = static_cast<int>(error);
  return -1;
}

int64_t FileHandle::ReadAt(char* into, size_t wanted, uint64_t offset, int* err) {
  // A read at an offset moves the file's position on Windows: it is put back afterwards.
  uint64_t position = 0;
  if (!Position(&position)) {
    *err = static_cast<int>(::GetLastError());
    return -1;
  }
  size_t got = 0;
  int64_t result = 0;
  while (got < wanted) {
    OVERLAPPED at{};
    const uint64_t from = offset + got;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD n = 0;
    if (!::ReadFile(Handle(native_), into + got,
                    static_cast<DWORD>(std::min<size_t>(wanted - got, kMostInOneCall)), &n, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      *err = static_cast<int>(error);
      result = -1;
      break;
    }
    if (n == 0) break;
    got += n;
  }
  LARGE_INTEGER back{};
  back.QuadPart = static_cast<LONGLONG>(position);
  ::SetFilePointerEx(Handle(native_), back, nullptr, FILE_BEGIN);
  return result < 0 ? result : static_cast<int64_t>(got);
}

bool FileHandle::Position(uint64_t* at) const {
  if (stream_) return false;
  LARGE_INTEGER zero{}, now{};
  if (!::SetFilePointerEx(Handle(native_), zero, &now, FILE_CURRENT)) return false;
  *at = static_cast<uint64_t>(now.QuadPart);
  return true;
}

int FileHandle::WriteAll(std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    DWORD put = 0;
    if (!::WriteFile(Handle(native_), bytes.data() + done,
                     static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kMostInOneCall)),
                     &put, nullptr))
      return static_cast<int>(::GetLastError());
    done += put;
  }
  return 0;
}

int FileHandle::Sync() {
  return ::FlushFileBuffers(Handle(native_)) ? 0 : static_cast<int>(::GetLastError());
}

int FileHandle::Close() {
  const intptr_t h = std::exchange(native_, kNone);
  if (h == kNone || !owned_) return 0;
  return ::CloseHandle(Handle(h)) ? 0 : static_cast<int>(::GetLastError());
}

}  // namespace norven
