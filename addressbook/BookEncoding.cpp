#include "addressbook/BookEncoding.h"

namespace norven {

size_t Utf8SequenceLength(std::string_view s, size_t i, bool* cut) {
  *cut = false;
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;  // no overlong forms
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // at most U+10FFFF
  } else {
    return 0;
  }
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) {
      *cut = true;
      return 0;
    }
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return len;
}

size_t ValidUtf8Prefix(std::string_view bytes) {
  size_t i = 0;
  bool cut;
  while (i < bytes.size()) {
    const size_t len = Utf8SequenceLength(bytes, i, &cut);
    if (len == 0) break;
    i += len;
  }
  return i;
}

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
  bool nonAscii = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    bool cut;
    const size_t len = Utf8SequenceLength(bytes, i, &cut);
    if (len == 0) {
      if (cut && !complete) break;
      return {BookEncoding::Cp932, 0};
    }
    nonAscii = true;
    i += len;
  }
  return {nonAscii ? BookEncoding::Utf8 : BookEncoding::Cp932, 0};
}

}  // namespace norven
