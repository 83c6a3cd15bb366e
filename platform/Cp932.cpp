#include "platform/Cp932.h"

#include "platform/Utf8.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace norven {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One conversion descriptor per call keeps the functions reentrant.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Decode table: for each two-byte code (lead << 8 | trail) its UTF-16 unit, 0 when undefined.
// Single bytes: ASCII, half-width katakana A1-DF -> U+FF61-FF9F; the rest undefined.
struct DecodeTable {
  std::array<char16_t, 65536> pair{};
  DecodeTable() {
    Iconv cd("UTF-16LE", "CP932");
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char out[8];
        char* ip = in;
        char* op = out;
        size_t il = 2, ol = sizeof out;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd.get(), &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 &&
            op - out == 2) {
          pair[(lead << 8) | trail] =
              static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                    (static_cast<unsigned char>(out[1]) << 8));
        }
      }
    }
  }
};

// Round-trip table: the cp932 bytes a defined pair comes back as (itself, or its IBM form).
struct RoundTripTable {
  std::array<uint16_t, 65536> pair{};
  explicit RoundTripTable(const DecodeTable& dec) {
    Iconv cd("CP932", "UTF-16LE");
    for (int code = 0; code < 65536; ++code) {
      const char16_t u = dec.pair[code];
      if (u == 0) continue;
      char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      unsigned char out[4];
      char* ip = in;
      char* op = reinterpret_cast<char*>(out);
      size_t il = 2, ol = sizeof out;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd.get(), &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
          op - reinterpret_cast<char*>(out) == 2) {
        pair[code] = static_cast<uint16_t>((out[0] << 8) | out[1]);
      }
    }
  }
};

const DecodeTable& Decoder() {
  static const DecodeTable table;
  return table;
}

const RoundTripTable& RoundTrip() {
  static const RoundTripTable table(Decoder());
  return table;
}

// Appends the UTF-16 units of one cp932 character starting at s[i]; returns bytes consumed.
size_t DecodeOne(std::string_view s, size_t i, char16_t& out) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    out = b;
    return 1;
  }
  if (b >= 0xA1 && b <= 0xDF) {
    out = static_cast<char16_t>(0xFF61 + (b - 0xA1));
    return 1;
  }
  if (IsCp932LeadByte(b) && i + 1 < s.size() && IsCp932TrailByte(s[i + 1])) {
    const char16_t u = Decoder().pair[(b << 8) | static_cast<unsigned char>(s[i + 1])];
    out = u != 0 ? u : kReplacement;  // an undefined pair is one unknown character
    return 2;
  }
  out = kReplacement;
  return 1;
}

// Converts with iconv, writing "?" for each character the target lacks and skipping invalid input
// units (also as "?").
std::string EncodeCp932(const char* from, const char* data, size_t size, size_t unit) {
  Iconv cd("CP932", from);
  std::string out;
  out.resize(size + 16);
  char* ip = const_cast<char*>(data);
  size_t il = size;
  size_t used = 0;
  while (il > 0) {
    char* op = out.data() + used;
    size_t ol = out.size() - used;
    size_t r = iconv(cd.get(), &ip, &il, &op, &ol);
    used = static_cast<size_t>(op - out.data());
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
    } else if (errno == EILSEQ || errno == EINVAL) {
      // Unmappable or malformed: one "?" for the character, then go on after it.
      if (used + 1 > out.size()) out.resize(out.size() * 2 + 16);
      out[used++] = '?';
      size_t skip = unit;
      if (unit == 1) {  // UTF-8: skip the whole sequence when it is well formed
        auto b = static_cast<unsigned char>(*ip);
        skip = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        for (size_t k = 1; k < skip; ++k) {
          if (k >= il || (static_cast<unsigned char>(ip[k]) & 0xC0) != 0x80) {
            skip = k;
            break;
          }
        }
      } else if (unit == 2 && il >= 4) {  // UTF-16LE surrogate pair
        auto hi = static_cast<uint16_t>(static_cast<unsigned char>(ip[0]) |
                                        (static_cast<unsigned char>(ip[1]) << 8));
        if (hi >= 0xD800 && hi <= 0xDBFF) skip = 4;
      }
      if (skip > il) skip = il;
      ip += skip;
      il -= skip;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    } else {
      break;
    }
  }
  out.resize(used);
  return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  if (utf8.empty()) return {};
  return EncodeCp932("UTF-8", utf8.data(), utf8.size(), 1);
}

std::string Utf16ToCp932(std::u16string_view utf16) {
  if (utf16.empty()) return {};
  return EncodeCp932("UTF-16LE", reinterpret_cast<const char*>(utf16.data()),
                     utf16.size() * 2, 2);
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
  std::u16string out;
  out.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size();) {
    char16_t u;
    i += DecodeOne(cp932, i, u);
    out += u;
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  for (size_t i = 0; i < cp932.size();) {
    char16_t u;
    i += DecodeOne(cp932, i, u);
    AppendUtf8(out, u);
  }
  return out;
}

std::string RoundTripCp932(std::string_view cp932, size_t* undecodable) {
  size_t bad = 0;
  const auto& table = RoundTrip().pair;
  std::string out;
  out.resize(cp932.size());
  size_t o = 0;
  const size_t n = cp932.size();
  for (size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      out[o++] = static_cast<char>(b);
      ++i;
      continue;
    }
    if (IsCp932LeadByte(b) && i + 1 < n && IsCp932TrailByte(cp932[i + 1])) {
      const uint16_t back = table[(b << 8) | static_cast<unsigned char>(cp932[i + 1])];
      if (back != 0) {
        out[o++] = static_cast<char>(back >> 8);
        out[o++] = static_cast<char>(back & 0xFF);
      } else {
        out[o++] = '?';
        bad += 2;
      }
      i += 2;
      continue;
    }
    out[o++] = '?';
    ++bad;
    ++i;
  }
  out.resize(o);
  if (undecodable != nullptr) *undecodable += bad;
  return out;
}

uint16_t Cp932CodeOf(char32_t c) {
  // For every BMP character the code it comes back as from any of its cp932 forms.
  struct EncodeTable {
    std::array<uint16_t, 65536> code{};
    EncodeTable() {
      const auto& dec = Decoder().pair;
      const auto& back = RoundTrip().pair;
      for (int k = 0; k < 65536; ++k)
        if (dec[k] != 0 && back[k] != 0) code[dec[k]] = back[k];
      for (int b = 0; b < 0x80; ++b) code[b] = static_cast<uint16_t>(b);
      for (int b = 0xA1; b <= 0xDF; ++b) code[0xFF61 + (b - 0xA1)] = static_cast<uint16_t>(b);
    }
  };
  static const EncodeTable table;
  if (c >= 0x10000) return 0;
  const uint16_t code = table.code[c];
  return c == 0 ? 0 : code;
}

std::string Utf8ToCp932ByTable(std::string_view utf8, size_t* undecodable) {
  std::string out;
  out.reserve(utf8.size());
  size_t bad = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    bool cut;
    const size_t len = Utf8SequenceLength(utf8, i, &cut);
    if (len == 0) {
      out += '?';
      ++bad;
      ++i;
      continue;
    }
    const uint16_t code = Cp932CodeOf(Utf8Character(utf8, i, len));
    if (code == 0) {
      out += '?';
    } else {
      if (code >= 0x100) out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
    i += len;
  }
  if (undecodable != nullptr) *undecodable += bad;
  return out;
}

}  // namespace norven
