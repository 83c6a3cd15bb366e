#include <windows.h>

#include <random>
#include <string>

#include "platform/FileError.h"
#include "platform/NewFile.h"
#include "platform/PlatformError.h"
#include "platform/WindowsPath.h"

namespace norven {
namespace {

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, DWORD err) {
  throw FileError(kFileWriteError, path, "\" に書き込めません。", static_cast<int>(err));
}

HANDLE Handle(const FileHandle& file) { return reinterpret_cast<HANDLE>(file.Native()); }

bool NameTaken(DWORD err) { return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS; }

// Whether the handle's file goes when the handle is closed; false when the file system cannot say.
bool DeleteOnClose(HANDLE h, bool erase) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = erase ? TRUE : FALSE;
  return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

// A hidden file beside target that nothing has yet, ".name.XXXXXX", open to write; it goes when
// it is closed (or the process ends) unless Commit keeps it.
FileHandle HiddenFileBeside(const std::filesystem::path& target, std::filesystem::path* written) {
  static thread_local std::mt19937_64 random{std::random_device{}() ^ ::GetCurrentProcessId()};
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
  for (int attempt = 0;; ++attempt) {
    std::wstring name = L"." + target.filename().wstring() + L".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters / sizeof *kLetters - 1)];
    const std::filesystem::path path = folder / name;
    const HANDLE h = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
                                   nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DeleteOnClose(h, true);
      *written = path;
      return FileHandle::Adopt(reinterpret_cast<intptr_t>(h));
    }
    const DWORD err = ::GetLastError();
    if (!NameTaken(err) || attempt == 100) ThrowWriteError(target, err);
  }
}

}  // namespace

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          NoReplaceMove) {
  if (::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_WRITE_THROUGH))
    return true;
  const DWORD err = ::GetLastError();
  if (NameTaken(err)) return false;
  ThrowWriteError(to, err);
}

NewFile::NewFile(FileHandle file, std::filesystem::path written, std::filesystem::path target,
                 bool replace)
    : file_(std::move(file)), written_(std::move(written)), target_(std::move(target)),
      replace_(replace) {}

std::unique_ptr<NewFile> NewFile::Create(const std::filesystem::path& path) {
  if (::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return nullptr;
  if (const DWORD err = ::GetLastError(); err != ERROR_FILE_NOT_FOUND) ThrowWriteError(path, err);
  std::filesystem::path written;
  FileHandle file = HiddenFileBeside(path, &written);
  return std::unique_ptr<NewFile>(new NewFile(std::move(file), std::move(written), path, false));
}

std::unique_ptr<NewFile> NewFile::Replacing(const std::filesystem::path& target) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      ThrowWriteError(target, static_cast<DWORD>(FileHandle::FolderError()));
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) ThrowWriteError(target, ERROR_CANT_ACCESS_FILE);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) ThrowWriteError(target, ERROR_ACCESS_DENIED);
  } else if (const DWORD err = ::GetLastError(); err != ERROR_FILE_NOT_FOUND) {
    ThrowWriteError(target, err);
  }
  std::filesystem::path written;
  FileHandle file = HiddenFileBeside(target, &written);
  return std::unique_ptr<NewFile>(new NewFile(std::move(file), std::move(written), target, true));
}

NewFile::~NewFile() {
  file_.Close();  // the hidden file goes with its handle unless it was kept
  if (!committed_ && !written_.empty()) ::DeleteFileW(SystemPath(written_).c_str());
}

void NewFile::Write(std::string_view bytes) {
  if (const int err = file_.WriteAll(bytes); err != 0) ThrowWriteError(target_, static_cast<DWORD>(err));
}

void NewFile::Finish() {
  // Kept from here on: the file is closed and then named. (Where the file system has no such
  // mark, it was never set.)
  DeleteOnClose(Handle(file_), false);
  if (const int err = file_.Close(); err != 0) ThrowWriteError(target_, static_cast<DWORD>(err));
}

bool NewFile::CommitAs(const std::filesystem::path& path) {
  if (file_.IsOpen()) Finish();
  if (!MoveWithoutReplacing(written_, path)) return false;
  target_ = path;
  committed_ = true;
  return true;
}

void NewFile::Commit() {
  if (!replace_) {
    if (!CommitAs(target_)) ThrowWriteError(target_, ERROR_FILE_EXISTS);
    return;
  }
  // A replacement must be on disk before its name moves over the old file.
  if (const int err = file_.Sync(); err != 0) ThrowWriteError(target_, static_cast<DWORD>(err));
  Finish();
  // A file that another program holds open (Excel keeps its CSV locked) cannot be replaced: the
  // move fails with the system's reason and the old file stays as it was.
  if (!::MoveFileExW(SystemPath(written_).c_str(), SystemPath(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowWriteError(target_, ::GetLastError());
  committed_ = true;
}

}  // namespace norven
