#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addressbook/BookEncoding.h"

namespace norven {

// The decoding of one address book into the cp932 text that the checks work on, and the way back.
//
// A cp932 book decodes as every cp932 text is read (see RoundTripCp932). A UTF-16 book decodes as
// Utf16ToCp932 converts: a character cp932 lacks becomes "?". A UTF-8 book keeps every character:
// one that cp932 lacks (𠮷, 𡈽, most variant kanji) or that lies in Unicode's private use area is
// given a code of cp932's user-defined area (F040-F9FC) for this book, in order of first
// appearance, and ToUtf8 turns such a code back into its character. So a UTF-8 book's fields come
// out of an export exactly as they were read, while the matching sees cp932 text (in which those
// characters match nothing, as they match nothing in the postal data). Only past 1,615 different
// such characters does one become "?"; it is then counted with the undecodable bytes. The area's
// last nine codes stand for the look-alikes that cp932 writes in a one-way form (〜 U+301C,
// − U+2212 ..., as Mac and web exports write them): exported as read, compared as the postal
// data's ～ and － (CompareAsPostalText), written in cp932 as that form. The 256 codes below them
// stand for the variation selectors (VariationSelectorCode): exported as read, passed over by the
// tolerant match.
class BookText {
 public:
  explicit BookText(BookEncoding encoding = BookEncoding::Cp932);

  BookEncoding Encoding() const { return encoding_; }

  // Decodes the next piece of the book (bytes after the byte-order mark). A character cut off by
  // the end of a piece is completed by the next one; last ends the book, and bytes of a character
  // still cut off then count as undecodable.
  std::string Decode(std::string_view bytes, bool last = true);

  // Bytes that did not decode (each became "?"): invalid sequences, cp932 codes without a
  // character, an odd last byte or a lone surrogate of UTF-16.
  uint64_t UndecodableBytes() const { return undecodable_; }

  // Whether an export should be UTF-8 (a UTF-8 book), so that no character is lost.
  bool ExportsUtf8() const { return encoding_ == BookEncoding::Utf8; }

  // UTF-8 of cp932 text made by Decode (or by the engine): this book's user-defined codes become
  // the characters they stand for.
  std::string ToUtf8(std::string_view cp932) const;

  // cp932 for a file in cp932: this book's user-defined codes become "?", as the characters they
  // stand for cannot be written in cp932, and a look-alike its one-way form.
  std::string ToCp932(std::string_view cp932) const;

  // A field of a book decoded from UTF-8, as the checks compare it: each look-alike in its
  // one-way form (〜 as ～). Any thread may call it while the book is decoded.
  static void CompareAsPostalText(std::string& field);

 private:
  std::string DecodeUtf8(std::string_view bytes, bool last);
  std::string DecodeUtf16(std::string_view bytes, bool last);
  std::string DecodeCp932(std::string_view bytes, bool last);
  void AppendKept(std::string& out, char32_t c, size_t bytes);
  // The character this book's user-defined code at s[i] stands for, or 0.
  char32_t KeptCharacter(std::string_view s, size_t i) const;

  BookEncoding encoding_;
  std::string carry_;  // the start of a character cut off by a piece's end
  uint64_t undecodable_ = 0;
  std::unordered_map<char32_t, uint16_t> codeOf_;  // kept character -> user-defined code
  std::vector<char32_t> kept_;                       // index (code - F040, trails packed) -> char
  bool fixedCodes_ = false;  // a look-alike's or a variation selector's code was written
};

// The encoding as the windows name it: "Shift_JIS", "UTF-8", "UTF-16".
std::string BookEncodingName(BookEncoding encoding);

// The message after reading a book with undecodable bytes (cp932). It names the encoding the book
// was read in: garbled text usually means a book in another encoding than the one chosen.
std::string UndecodableBytesMessage(uint64_t bytes, BookEncoding encoding);

}  // namespace norven
