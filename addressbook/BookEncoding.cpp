/*
 * Picks a book's encoding from a byte-order mark first, then the user's choice, then a UTF-8 test
 * on the evidence; one function cuts that evidence out of the bytes and hands it to the other.
 */
#include "addressbook/BookEncoding.h"

#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace norven {

DetectedEncoding DetectBookEncodingOn(std::string_view head, std::string_view evidence,
                                      InputEncoding wanted, bool complete) {
  switch (const ByteOrderMark mark = ByteOrderMarkOf(head); mark.encoding) {
    case TextEncoding::Utf8:
      return {BookEncoding::Utf8, mark.length};
    case TextEncoding::Utf16LE:
      return {BookEncoding::Utf16LE, mark.length};
    case TextEncoding::Utf16BE:
      return {BookEncoding::Utf16BE, mark.length};
    // Here Cp932 means that no Unicode mark was found, which leaves the decision to wanted.
    case TextEncoding::Cp932:
      break;
  }
  switch (wanted) {
    case InputEncoding::Cp932:
      return {BookEncoding::Cp932, 0};
    case InputEncoding::Utf8:
      return {BookEncoding::Utf8, 0};
    case InputEncoding::Auto:
      break;
  }
  return {LooksLikeUtf8(evidence, complete) ? BookEncoding::Utf8 : BookEncoding::Cp932, 0};
}

DetectedEncoding DetectBookEncoding(std::string_view bytes, InputEncoding wanted, bool complete,
                                    size_t evidenceBytes) {
  const size_t first = FirstNonAscii(bytes);
  if (first == std::string_view::npos) return DetectBookEncodingOn(bytes, {}, wanted, complete);
  const std::string_view evidence = bytes.substr(first, evidenceBytes);
  // Evidence cut short is not complete even when bytes is: with the first non-ASCII byte at 10 of
  // 100000, the default evidence ends at 65546, perhaps inside a sequence.
  return DetectBookEncodingOn(bytes, evidence, wanted,
                              complete && first + evidence.size() == bytes.size());
}

}  // namespace norven
