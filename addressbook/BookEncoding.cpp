#include "addressbook/BookEncoding.h"

#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace norven {

DetectedEncoding DetectBookEncoding(std::string_view bytes, InputEncoding wanted, bool complete) {
  switch (const ByteOrderMark mark = ByteOrderMarkOf(bytes); mark.encoding) {
    case TextEncoding::Utf8:
      return {BookEncoding::Utf8, mark.length};
    case TextEncoding::Utf16LE:
      return {BookEncoding::Utf16LE, mark.length};
    case TextEncoding::Utf16BE:
      return {BookEncoding::Utf16BE, mark.length};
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
  return {LooksLikeUtf8(bytes, complete) ? BookEncoding::Utf8 : BookEncoding::Cp932, 0};
}

}  // namespace norven
