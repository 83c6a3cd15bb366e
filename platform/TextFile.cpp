#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileError.h"
#include "platform/Cp932.h"
#include "platform/NewFile.h"
#include "platform/PlatformError.h"

namespace norven {
namespace {

[[noreturn]] void ThrowFileError(const char* kind, std::string_view what,
                                 const std::filesystem::path& path, int err) {
  throw FileError(kind, path, what, err);
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return out;
}

}  // namespace

std::string PathForDisplay(const std::filesystem::path& path) { return Utf8ToCp932(path.string()); }

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::string_view mark = ByteOrderMarkFor(encoding);
    if (bytes.starts_with(mark)) return {encoding, mark.size()};
  }
  return {};
}

std::string_view ByteOrderMarkFor(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
      return "\xFF\xFE";
    case TextEncoding::Utf16BE:
      return "\xFE\xFF";
    case TextEncoding::Cp932:
      break;
  }
  return "";
}

std::string DecodeTextBytes(std::string_view bytes, TextEncoding* encoding) {
  const ByteOrderMark mark = ByteOrderMarkOf(bytes);
  const std::string_view rest = bytes.substr(mark.length);
  std::string text;
  switch (mark.encoding) {
    case TextEncoding::Utf8:
      text = Utf8ToCp932(rest);
      break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      text = Utf16ToCp932(Utf16FromBytes(rest, mark.encoding == TextEncoding::Utf16BE));
      break;
    case TextEncoding::Cp932:
      text = RoundTripCp932(bytes);
      break;
  }
  if (encoding != nullptr) *encoding = mark.encoding;
  return text;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

std::string EncodeTextBytes(std::string_view cp932, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Cp932:
      return std::string(cp932);
    case TextEncoding::Utf8:
      return std::string(ByteOrderMarkFor(encoding)) + Cp932ToUtf8(cp932);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
      const bool be = encoding == TextEncoding::Utf16BE;
      std::string out(ByteOrderMarkFor(encoding));
      for (char16_t u : Cp932ToUtf16(cp932)) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += be ? hi : lo;
        out += be ? lo : hi;
      }
      return out;
    }
  }
  return std::string(cp932);
}

std::string ReadFileBytes(const std::filesystem::path& path, size_t maxBytes) {
  // Opened without waiting, so that a FIFO's missing writer cannot hold the program up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowFileError(kFileOpenError, "\" を開けません。", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    ThrowFileError(kFileOpenError, "\" を開けません。", path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowFileError(kFileOpenError, "\" はファイルではないため開けません。", path, 0);
  }
  const auto tooLarge = [&] {
    ::close(fd);
    ThrowFileError(kFileReadError,
                   "\" は " + std::to_string(maxBytes) + " バイトを超えるため読み込めません。",
                   path, 0);
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) tooLarge();
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0 && bytes.size() + static_cast<size_t>(got) > maxBytes) tooLarge();  // it grew
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ThrowFileError(kFileReadError, "\" を読み込めません。", path, err);
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

TextFileContent LoadTextFile(const std::filesystem::path& path, size_t maxBytes) {
  TextFileContent content;
  content.lines =
      SplitTextLines(DecodeTextBytes(ReadFileBytes(path, maxBytes), &content.encoding));
  return content;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const auto file = NewFile::Replacing(path);
  file->Write(bytes);
  file->Commit();
}

void SaveTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                  TextEncoding encoding) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  WriteFileAtomically(path, EncodeTextBytes(text, encoding));
}

}  // namespace norven
