#pragma once

#include <cstddef>
#include <string_view>

namespace norven {

// How an address book's bytes are written.
enum class BookEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

// What the user asked for: auto (the default) decides from the bytes.
enum class InputEncoding { Auto, Cp932, Utf8 };

struct DetectedEncoding {
  BookEncoding encoding = BookEncoding::Cp932;
  size_t markBytes = 0;  // the byte-order mark to skip: 3 (UTF-8), 2 (UTF-16) or 0
};

// The encoding of a book from its first bytes (all of them when complete). A UTF-8 or UTF-16
// byte-order mark always decides. Without one, InputEncoding::Cp932 / Utf8 decide; Auto takes
// UTF-8 when the bytes are valid UTF-8 and hold at least one non-ASCII character, else cp932 (a
// cp932 text of Japanese is practically never valid UTF-8). When !complete, a UTF-8 sequence cut
// off by the end of bytes does not count against UTF-8. A pure function of its arguments, so a
// reader that streams can decide on a prefix.
DetectedEncoding DetectBookEncoding(std::string_view bytes, InputEncoding wanted, bool complete);

}  // namespace norven
