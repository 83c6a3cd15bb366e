// Encoding detection and decoding of address book bytes: detection on a prefix agrees with the
// whole; decoding in two pieces gives the whole's text and count; a UTF-8 book comes back exactly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addressbook/BookEncoding.h"
#include "addressbook/BookText.h"
#include "platform/Cp932.h"
#include "platform/Utf8.h"

using norven::BookEncoding;
using norven::BookText;
using norven::InputEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the bytes are cut into two pieces.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  const auto whole = norven::DetectBookEncoding(bytes, InputEncoding::Auto, true);
  const auto prefix = norven::DetectBookEncoding(bytes.substr(0, cut), InputEncoding::Auto, false);
  // A UTF-8 book is seen as UTF-8 from any prefix that holds a whole non-ASCII character and
  // nothing malformed (a sequence cut off by the prefix's end does not count).
  if (whole.encoding == BookEncoding::Utf8 && whole.markBytes == 0 &&
      prefix.encoding != BookEncoding::Utf8) {
    const std::string_view head = bytes.substr(0, cut);
    bool wellFormed = false, malformed = false;
    for (size_t i = 0; i < head.size();) {
      if (static_cast<unsigned char>(head[i]) < 0x80) {
        ++i;
        continue;
      }
      bool cutOff = false;
      if (const size_t len = norven::Utf8SequenceLength(head, i, &cutOff); len > 0) {
        wellFormed = true;
        i += len;
      } else {
        malformed = malformed || !cutOff;
        i += norven::Utf8MalformedLength(head, i);
      }
    }
    if (wellFormed && !malformed) std::abort();
  }
  if (whole.markBytes > bytes.size()) std::abort();

  for (BookEncoding encoding :
       {BookEncoding::Cp932, BookEncoding::Utf8, BookEncoding::Utf16LE, BookEncoding::Utf16BE}) {
    BookText one(encoding);
    const std::string text = one.Decode(bytes);
    BookText two(encoding);
    std::string pieces = two.Decode(bytes.substr(0, cut), false);
    pieces += two.Decode(bytes.substr(cut), true);
    if (pieces != text || one.UndecodableBytes() != two.UndecodableBytes()) std::abort();
    if (one.UndecodableBytes() > bytes.size()) std::abort();
    // Written as cp932, a UTF-8 book's own characters become "?": the length never grows.
    if (one.ToCp932(text).size() > text.size()) std::abort();
    if (encoding == BookEncoding::Cp932 && text != norven::RoundTripCp932(bytes)) std::abort();
    if (encoding == BookEncoding::Utf8 && one.UndecodableBytes() == 0 &&
        one.ToUtf8(text) != bytes)
      std::abort();
  }
  return 0;
}
