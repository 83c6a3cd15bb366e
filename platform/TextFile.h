#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The encoding a text file was read with; files are written back in it.
enum class TextEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

// The byte-order mark at the start of bytes: the encoding it names and its length; cp932 and 0
// when there is none.
struct ByteOrderMark {
  TextEncoding encoding = TextEncoding::Cp932;
  size_t length = 0;
};
ByteOrderMark ByteOrderMarkOf(std::string_view bytes);

// The mark a file in that encoding starts with ("" for cp932).
std::string_view ByteOrderMarkFor(TextEncoding encoding);

struct TextFileContent {
  std::vector<std::string> lines;  // cp932, without line breaks
  TextEncoding encoding = TextEncoding::Cp932;
};

// Decodes file bytes: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that encoding (the
// mark is dropped), anything else is cp932. Returns cp932 text; characters cp932 lacks become "?",
// and cp932 input comes out as Windows would write it back (see RoundTripCp932).
std::string DecodeTextBytes(std::string_view bytes, TextEncoding* encoding = nullptr);

// Cuts text at CR LF, lone CR and lone LF. A break at the very end makes no empty last line.
std::vector<std::string> SplitTextLines(std::string_view text);

// Encodes cp932 text for a file in the given encoding, with its byte-order mark (none for cp932).
std::string EncodeTextBytes(std::string_view cp932, TextEncoding encoding);

// Reads a whole regular file as bytes, at most maxBytes of them: a FIFO, a device or a file over
// the limit is refused (with its name) instead of holding the program up or filling its memory.
// Throws PlatformError (FileOpenError / FileReadError).
std::string ReadFileBytes(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);

// Reads a text file into cp932 lines with the byte-order-mark rule above (ReadFileBytes' limits).
TextFileContent LoadTextFile(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);

// The limit for the settings files of a few lines each (setup.dat, settings.dat).
inline constexpr size_t kSettingsFileLimit = 64 * 1024;

// Replaces a file's whole content atomically (NewFile::Replacing): a crash leaves either the old or
// the new content. Anything but a writable regular file at the path is refused. Throws
// PlatformError (FileWriteError).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Writes lines, each followed by CR LF, in the given encoding, atomically.
void SaveTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                  TextEncoding encoding = TextEncoding::Cp932);

// A path as cp932 text, for messages.
std::string PathForDisplay(const std::filesystem::path& path);

}  // namespace norven
