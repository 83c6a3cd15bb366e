/*
 * Converts a book's bytes to cp932 piece by piece, and that text back to UTF-8 or to plain cp932.
 * Characters of a UTF-8 book that cp932 lacks travel as user-defined codes, and the table filled
 * while decoding later turns those codes back. Pieces must therefore be decoded in book order,
 * with last set on the final one, since an unfinished character waits in carry_ for the next call.
 * Bytes that cannot be read are counted in undecodable_.
 */
#include "addressbook/BookText.h"

#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "platform/Utf8.h"

namespace norven {
namespace {

// The last codes stand for the one-way forms' look-alikes (〜, − ...), and the codes below them
// for the variation selectors, always the same ones, so that any thread can tell them in any
// book's text; the others go to the book's characters.
const size_t kOneWayCodes = Cp932OneWayForms().size();
// Indexes run from the book's own characters at 0 up to kBookCodes, then the variation selectors,
// then the one-way forms at the very end.
const size_t kFirstOneWay = kCp932UserDefinedCodes - kOneWayCodes;
const size_t kBookCodes = kFirstVariationSelectorIndex;

uint16_t UserDefinedCode(size_t index) { return Cp932UserDefinedCode(index); }

void AppendCode(std::string& out, uint16_t code) {
  if (code >= 0x100) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

bool PrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// The place of a look-alike among the one-way forms, or -1.
long OneWayIndex(char32_t c) {
  const auto forms = Cp932OneWayForms();
  for (size_t k = 0; k < forms.size(); ++k)
    if (forms[k].from == c) return static_cast<long>(k);
  return -1;
}

// The index of the user-defined code at s[i] (0 for F040), or -1.
long UserDefinedIndex(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0xF0 || lead > 0xF9 || i + 1 >= s.size() || !IsCp932TrailByte(s[i + 1])) return -1;
  const auto trail = static_cast<unsigned char>(s[i + 1]);
  // Each lead byte has 188 trail bytes; 7F is not one of them, so those above it move down by one:
  // F1 80 gives 188 + 64 - 1 = 251.
  return static_cast<long>((lead - 0xF0) * 188 + (trail - 0x40) - (trail > 0x7F));
}

// Where the cp932 character at s[i] ends.
size_t NextCp932(std::string_view s, size_t i) {
  return i + CharLengthAt(s, i);
}

}  // namespace

BookText::BookText(BookEncoding encoding) : encoding_(encoding) {}

std::string BookText::Decode(std::string_view bytes, bool last) {
  std::string joined;
  if (!carry_.empty()) {
    joined.reserve(carry_.size() + bytes.size());
    joined.append(carry_).append(bytes);
    carry_.clear();
    // joined is declared outside the if because bytes points into it until the decoder returns.
    bytes = joined;
  }
  switch (encoding_) {
    case BookEncoding::Utf8:
      return DecodeUtf8(bytes, last);
    case BookEncoding::Utf16LE:
    case BookEncoding::Utf16BE:
      return DecodeUtf16(bytes, last);
    case BookEncoding::Cp932:
      break;
  }
  return DecodeCp932(bytes, last);
}

std::string BookText::DecodeCp932(std::string_view bytes, bool last) {
  size_t end = bytes.size();
  if (!last) {  // keep a lead byte whose trail byte is in the next piece
    size_t i = 0;
    while (i + 1 < bytes.size()) i = NextCp932(bytes, i);
    // The walk goes character by character because a trail byte may have the value of a lead byte;
    // a last byte is held back only when it does not already belong to a pair.
    if (i + 1 == bytes.size() && IsCp932LeadByte(bytes[i])) end = i;
  }
  carry_.assign(bytes.substr(end));
  size_t bad = 0;
  std::string out = RoundTripCp932(bytes.substr(0, end), &bad);
  undecodable_ += bad;
  return out;
}

void BookText::AppendKept(std::string& out, char32_t c, size_t bytes) {
  if (auto it = codeOf_.find(c); it != codeOf_.end()) {
    AppendCode(out, it->second);
    return;
  }
  // All codes below the variation selectors are taken; one more would read back as a selector.
  if (kept_.size() == kBookCodes) {
    out += '?';
    undecodable_ += bytes;
    return;
  }
  const uint16_t code = UserDefinedCode(kept_.size());
  kept_.push_back(c);
  codeOf_.emplace(c, code);
  AppendCode(out, code);
}

std::string BookText::DecodeUtf8(std::string_view bytes, bool last) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    bool cut;
    const size_t len = Utf8SequenceLength(bytes, i, &cut);
    if (len == 0) {
      const size_t malformed = Utf8MalformedLength(bytes, i);
      // Completed by the next piece, or a malformed sequence that may go on in it (it is one "?"
      // however the book is cut).
      if (!last && (cut || i + malformed == n)) {
        carry_.assign(bytes.substr(i));
        break;
      }
      out += '?';
      undecodable_ += malformed;
      i += malformed;
      continue;
    }
    const char32_t c = Utf8Character(bytes, i, len);
    // Private-use characters skip the direct lookup: their cp932 codes lie in the same
    // user-defined range from which the book's codes are handed out, so they could read back as
    // another character.
    if (const uint16_t code = PrivateUse(c) ? 0 : Cp932CodeOf(c); code != 0)
      AppendCode(out, code);
    else if (const long oneWay = OneWayIndex(c); oneWay >= 0) {
      AppendCode(out, UserDefinedCode(kFirstOneWay + static_cast<size_t>(oneWay)));
      // One-way and selector codes do not enter kept_, so this flag is what makes ToUtf8 and
      // ToCp932 look for them.
      fixedCodes_ = true;
    } else if (const uint16_t selector = VariationSelectorCode(c); selector != 0) {
      AppendCode(out, selector);
      fixedCodes_ = true;
    }
    else
      AppendKept(out, c, len);
    i += len;
  }
  return out;
}

std::string BookText::DecodeUtf16(std::string_view bytes, bool last) {
  const bool be = encoding_ == BookEncoding::Utf16BE;
  size_t end = bytes.size() & ~size_t{1};
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(be ? (a << 8) | b : (b << 8) | a);
  };
  // A high surrogate in the last whole unit waits for its partner: with 7 bytes, end is 6, drops
  // to 4, and 3 bytes are carried over.
  if (!last && end >= 2 && unit(end - 2) >= 0xD800 && unit(end - 2) <= 0xDBFF) end -= 2;
  if (!last) {
    carry_.assign(bytes.substr(end));
  } else if (end < bytes.size()) {
    ++undecodable_;  // an odd last byte
  }
  std::u16string units;
  units.reserve(end / 2);
  for (size_t i = 0; i < end; i += 2) {
    const char16_t u = unit(i);
    const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
    // i + 3 is the second byte of the next unit, so a pair is taken only when that unit is whole.
    // A surrogate without its partner becomes "?" and counts as two bytes.
    if (high && i + 3 < end && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      units += u;
      units += unit(i + 2);
      i += 2;
    } else if (high || low) {
      units += u'?';
      undecodable_ += 2;
    } else {
      units += u;
    }
  }
  return Utf16ToCp932(units);
}

// A result of 0 tells the callers to treat the position as ordinary text. Only the kept_ test
// depends on the book; the ranges above it are the same for every book.
char32_t BookText::KeptCharacter(std::string_view s, size_t i) const {
  const long index = UserDefinedIndex(s, i);
  if (index < 0) return 0;
  const auto k = static_cast<size_t>(index);
  if (k < kept_.size()) return kept_[k];
  if (k >= kFirstOneWay) return Cp932OneWayForms()[k - kFirstOneWay].from;
  return VariationSelectorOf(UserDefinedCode(k));
}

void BookText::CompareAsPostalText(std::string& field) {
  // The one-way codes are the last of the user-defined range, under lead byte F9. That value can
  // also be a trail byte, so finding it only means that the field has to be walked.
  if (field.find('\xF9') == std::string::npos) return;
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size();) {
    const size_t next = NextCp932(field, i);
    const long index = UserDefinedIndex(field, i);
    if (index >= static_cast<long>(kFirstOneWay))
      AppendCode(out, Cp932OneWayForms()[static_cast<size_t>(index) - kFirstOneWay].to);
    else
      out.append(field, i, next - i);
    i = next;
  }
  field = std::move(out);
}

std::string BookText::ToUtf8(std::string_view cp932) const {
  // Where decoding assigned no codes, user-defined codes are the book's own characters. Without
  // this exit KeptCharacter would take the topmost of them for one-way forms.
  if (kept_.empty() && !fixedCodes_) return Cp932ToUtf8(cp932);
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  size_t from = 0;
  for (size_t i = 0; i < cp932.size();) {
    const char32_t c = KeptCharacter(cp932, i);
    if (c == 0) {
      i = NextCp932(cp932, i);
      continue;
    }
    // Ordinary text since from is converted in one call, just before the kept character that ends
    // the run, which keeps the output in order.
    out += Cp932ToUtf8(cp932.substr(from, i - from));
    AppendUtf8(out, c);
    i += 2;
    from = i;
  }
  out += Cp932ToUtf8(cp932.substr(from));
  return out;
}

std::string BookText::ToCp932(std::string_view cp932) const {
  if (kept_.empty() && !fixedCodes_) return std::string(cp932);
  std::string out;
  out.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size();) {
    if (const char32_t c = KeptCharacter(cp932, i); c != 0) {
      const long oneWay = OneWayIndex(c);
      // Kept characters and variation selectors have no cp932 form and become "?"; a one-way form
      // is written as its cp932 counterpart.
      if (oneWay < 0)
        out += '?';
      else
        AppendCode(out, Cp932OneWayForms()[static_cast<size_t>(oneWay)].to);
      i += 2;
      continue;
    }
    const size_t next = NextCp932(cp932, i);
    out.append(cp932.substr(i, next - i));
    i = next;
  }
  return out;
}

std::string BookEncodingName(BookEncoding encoding) {
  switch (encoding) {
    case BookEncoding::Utf8:
      return "UTF-8";
    case BookEncoding::Utf16LE:
    case BookEncoding::Utf16BE:
      return "UTF-16";
    case BookEncoding::Cp932:
      break;
  }
  return "Shift_JIS";
}

std::string UndecodableBytesMessage(uint64_t bytes, BookEncoding encoding) {
  return Sjis("住所録を ") + BookEncodingName(encoding) + Sjis(" として読み込みました。") +
         std::to_string(bytes) +
         Sjis(" バイトは文字として読めなかったため、「?」に置き換えています。");
}

}  // namespace norven
