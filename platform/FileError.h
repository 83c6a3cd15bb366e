#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"
#include "platform/PlatformError.h"

namespace norven {

// The error of an operation on a file as the user reads it (cp932): the noun ("ファイル",
// "作業フォルダ"), the path in quotes, what failed ("\" を開けません。" and the like, UTF-8) and the
// system's reason in brackets (none when err is 0).
PlatformError FileError(const char* kind, const std::filesystem::path& path, std::string_view what,
                        int err, std::string_view noun = "ファイル");

// The system's reason for err in brackets, as the file errors end: "（...）" (cp932).
std::string ReasonInBrackets(int err);

// Opens path to read (FileHandle::OpenToRead) and tells its kind and size. A failure, or a folder,
// throws the file open error: "ファイル "…" を開けません。" with the system's reason.
FileHandle OpenFileToRead(const std::filesystem::path& path, FileKind* kind, uint64_t* size);

}  // namespace norven
