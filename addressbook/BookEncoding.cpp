#include "addressbook/BookEncoding.h"

#include "platform/Utf8.h"

namespace norven {

DetectedEncoding DetectBookEncoding(std::string_view bytes, InputEncoding wanted, bool complete) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {BookEncoding::Utf8, 3};
  if (bytes.substr(0, 2) == "\xFF\xFE") return {BookEncoding::Utf16LE, 2};
  if (bytes.substr(0, 2) == "\xFE\xFF") return {BookEncoding::Utf16BE, 2};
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
