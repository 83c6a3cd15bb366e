/*
 * Loads and saves whole text files, holding the text in memory as cp932. Loading reads the bytes
 * up to a limit, picks the encoding from the byte order mark, decodes and then splits into lines.
 * Saving joins the lines, encodes them behind the matching mark and passes the bytes to NewFile,
 * which replaces the target. The encoding found on loading is returned with the lines, so a caller
 * can save in the same one.
 */
#include "platform/TextFile.h"

#include "platform/Cp932.h"
#include "platform/FileError.h"
#include "platform/FileHandle.h"
#include "platform/NewFile.h"
#include "platform/PathText.h"
#include "platform/PlatformError.h"

namespace norven {
namespace {

[[noreturn]] void ThrowFileError(const char* kind, std::string_view what,
                                 const std::filesystem::path& path, int err) {
  throw FileError(kind, path, what, err);
}

// Joins two bytes to a unit: 42 30 gives 0x3042 in little-endian order, 0x4230 in big-endian. An
// odd byte at the end is dropped. Surrogates pass through as separate units.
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

std::string PathForDisplay(const std::filesystem::path& path) {
  return Utf8ToCp932(Utf8FromPath(path));
}

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::string_view mark = ByteOrderMarkFor(encoding);
    if (bytes.starts_with(mark)) return {encoding, mark.size()};
  }
  return {};
}

// None of the marks contains a zero byte, so the view made from each literal covers the whole
// mark. Cp932 has no mark and gives an empty view.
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
  // Reports the encoding the bytes had, not that of the returned text, which is cp932 in each
  // case.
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
    // A CR LF pair ends one line, not two: "a\r\n\nb" gives "a", an empty line and "b".
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A line end at the very end of the text adds no empty line after it, so "a\n" is one line and
  // an empty text has none.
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
        // Splitting the unit by shifts keeps the output independent of the machine's own byte
        // order: 0x3042 is written 42 30 or 30 42.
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
  FileKind kind{};
  uint64_t size = 0;
  FileHandle file = OpenFileToRead(path, &kind, &size);
  int err = 0;
  // A FIFO or a device could hold the program up or never end.
  if (kind != FileKind::Regular)
    ThrowFileError(kFileOpenError, "\" はファイルではないため開けません。", path, 0);
  const auto tooLarge = [&] {
    ThrowFileError(kFileReadError,
                   "\" は " + std::to_string(maxBytes) + " バイトを超えるため読み込めません。",
                   path, 0);
  };
  // Checked before the reserve below, so that a huge file is refused without asking for its
  // memory. A file of exactly maxBytes passes.
  if (size > maxBytes) tooLarge();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const int64_t got = file.Read(buffer, sizeof buffer, &err);
    if (got < 0) ThrowFileError(kFileReadError, "\" を読み込めません。", path, err);
    if (got == 0) break;
    // The size was taken at opening, so the limit is checked again before each append and bytes
    // cannot exceed it.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) tooLarge();  // it grew
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

TextFileContent LoadTextFile(const std::filesystem::path& path, size_t maxBytes) {
  TextFileContent content;
  content.lines =
      SplitTextLines(DecodeTextBytes(ReadFileBytes(path, maxBytes), &content.encoding));
  return content;
}

// On Windows the bytes go to a hidden file beside path, which Commit moves over the old one. When
// Write or Commit throws, the NewFile is destroyed uncommitted and discards the hidden file.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const auto file = NewFile::Replacing(path);
  file->Write(bytes);
  file->Commit();
}

// Each line gets CR LF, the last one too, so a file loaded with bare LF ends comes back with CR
// LF. With no lines, what is written is the mark alone, or nothing for Cp932.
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
