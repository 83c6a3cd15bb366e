#include "addressbook/AddressBook.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "addressbook/BookReader.h"
#include "platform/CommaText.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

size_t FindByte(std::string_view text, size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* p = std::memchr(text.data() + from, c, text.size() - from);
  return p == nullptr ? text.size()
                      : static_cast<size_t>(static_cast<const char*>(p) - text.data());
}

bool HasDoubledQuote(std::string_view text) {
  for (size_t q = FindByte(text, 0, '"'); q + 1 < text.size(); q = FindByte(text, q + 1, '"'))
    if (text[q + 1] == '"') return true;
  return false;
}

// Whether text holds an odd number of quotes.
bool OddQuotes(std::string_view text) {
  bool odd = false;
  for (size_t q = FindByte(text, 0, '"'); q < text.size(); q = FindByte(text, q + 1, '"'))
    odd = !odd;
  return odd;
}

// Where a plain run from i ends: the first byte below 0x20 (a line break, another control
// character, NUL) or quote, or n; eight bytes at a time.
size_t PlainRunEnd(std::string_view text, size_t i) {
  const size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    for (; i + 8 <= n; i += 8) {
      uint64_t x;
      std::memcpy(&x, text.data() + i, 8);
      const uint64_t quotes = x ^ (kOnes * '"');
      const uint64_t found = (((x - kOnes * 0x20) & ~x) | ((quotes - kOnes) & ~quotes)) & kHighs;
      if (found != 0) return i + static_cast<size_t>(std::countr_zero(found)) / 8;
    }
  }
  while (i < n && static_cast<unsigned char>(text[i]) >= 0x20 && text[i] != '"') ++i;
  return i;
}

// Cuts text into logical lines: a line break (CR LF, lone CR or lone LF) inside quotes joins the
// two physical lines with nothing between them. The quote switch is never reset at a line end, so
// a stray quote keeps joining lines up to the next quote anywhere in the text. Empty lines are
// skipped. scratch holds the pieces of a line that spans physical lines. emit takes the line and
// whether it is plain: with kMarkPlain, a physical line outside quotes with no quote and no byte
// below 0x20 is found by one scan and marked so (else no line is marked).
template <bool kMarkPlain, class Emit>
void ForEachJoinedLine(std::string_view text, std::string& scratch, Emit emit) {
  scratch.clear();
  bool inside = false;
  const size_t n = text.size();
  auto breakLength = [&](size_t end) {
    return end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1;
  };
  size_t nextLf = FindByte(text, 0, '\n'), nextCr = FindByte(text, 0, '\r');
  for (size_t start = 0; start < n;) {
    if constexpr (kMarkPlain) {
      if (!inside) {
        const size_t end = PlainRunEnd(text, start);
        if (end == n || text[end] == '\n' || text[end] == '\r') {
          if (end > start) emit(text.substr(start, end - start), true);
          start = end + breakLength(end);
          continue;
        }
      }
    }
    // The physical line [start, end) and the break after it (CR LF, CR or LF, or none at the end).
    if (nextLf < start) nextLf = FindByte(text, start, '\n');
    if (nextCr < start) nextCr = FindByte(text, start, '\r');
    const size_t end = std::min(nextLf, nextCr);
    const std::string_view piece = text.substr(start, end - start);
    start = end + breakLength(end);
    if (OddQuotes(piece)) inside = !inside;
    if (inside && end < n) {
      scratch.append(piece);
    } else if (scratch.empty()) {
      if (!piece.empty()) emit(piece, false);
    } else {
      scratch.append(piece);
      emit(std::string_view(scratch), false);
      scratch.clear();
    }
  }
  if (!scratch.empty()) emit(std::string_view(scratch), false);  // a quote left open at the end
}

// A run of quotes starting at i: its length.
size_t QuoteRun(std::string_view line, size_t i) {
  size_t k = 0;
  while (i + k < line.size() && line[i + k] == '"') ++k;
  return k;
}

// Splitting white space once blanks have been protected: control characters only.
bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x01 && b <= 0x1F;
}

// Whether an item's value needs quotes in the record line so that comma-text splitting gives it
// back whole: any white space the splitting knows (0x01-0x20) or a comma, or a leading quote.
bool NeedsQuotes(std::string_view value) {
  if (!value.empty() && value.front() == '"') return true;
  return std::any_of(value.begin(), value.end(),
                     [](char c) { return IsCommaTextBlank(c) || c == ','; });
}

// Appends text with every quote run of length m shortened to ceil(m / 2) quotes (a doubled quote
// reads as one, a lone quote stays).
void AppendHalvedQuotes(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '"') {
      const size_t q = text.find('"', i);
      const size_t end = q == std::string_view::npos ? text.size() : q;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    const size_t m = QuoteRun(text, i);
    out.append((m + 1) / 2, '"');
    i += m;
  }
}

// One item of a line: its text in the line; for a quoted item what lies between the opening and
// the closing quote, doubled quotes as written.
using Item = std::string_view;

void AppendItem(std::string& out, Item raw, std::string& value) {
  std::string_view v = raw;  // without quotes in it, the value is the raw text
  if (FindByte(raw, 0, '"') < raw.size()) {
    value.clear();
    AppendHalvedQuotes(value, raw);
    v = value;
  }
  if (NeedsQuotes(v)) {
    // raw already holds every quote doubled where the value holds one (or, for a lone quote in an
    // unquoted item, as it was written).
    out += '"';
    out.append(raw);
    out += '"';
  } else {
    out.append(v);
  }
}

// The items of a line as comma-text splitting finds them once every blank counts as an ordinary
// character: control characters and commas separate, an item that starts with a quote is read
// up to its closing quote (doubled quotes inside are content), any other item runs to the next
// comma or control character and keeps its quotes.
void SplitItems(std::string_view line, std::vector<Item>& items) {
  items.clear();
  if (const void* nul = std::memchr(line.data(), '\0', line.size()))
    line = line.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - line.data()));
  const size_t n = line.size();
  size_t i = 0;
  auto skipControls = [&] {
    while (i < n && IsControl(line[i])) ++i;
  };
  // Scans quoted content from i to its closing quote (the last quote of an odd run); returns the
  // content and leaves i after the closing quote.
  auto quotedContent = [&]() {
    const size_t start = i;
    for (;;) {
      const size_t q = line.find('"', i);
      if (q == std::string_view::npos) {
        i = n;
        return line.substr(start);
      }
      const size_t m = QuoteRun(line, q);
      if (m % 2 == 0) {
        i = q + m;
        continue;
      }
      i = q + m;
      return line.substr(start, q + m - 1 - start);
    }
  };
  skipControls();
  while (i < n) {
    Item& item = items.emplace_back();
    if (line[i] == '"') {
      // The quotes after the opening one pair up as content or close the field, so "" is an
      // empty field and """x""" is "x".
      ++i;
      item = quotedContent();
    } else {
      const size_t start = i;
      while (i < n && line[i] != ',' && !IsControl(line[i])) ++i;
      item = line.substr(start, i - start);
    }
    skipControls();
    if (i < n && line[i] == ',') {
      if (i == n - 1) items.emplace_back();
      ++i;
      skipControls();
    }
  }
}

// Whether a line is its own record line: no blank and no doubled quote to normalise.
bool IsRecordLineAsIs(std::string_view line) {
  return FindByte(line, 0, ' ') == line.size() && !HasDoubledQuote(line);
}

void AppendNormalisedLine(std::string& out, std::string_view line, std::vector<Item>& items,
                          std::string& value) {
  if (IsRecordLineAsIs(line)) {
    out.append(line);
    return;
  }
  SplitItems(line, items);
  if (items.empty()) {  // nothing before a NUL byte: keep the line, a record line is never empty
    out.append(line);
    return;
  }
  if (items.size() == 1 && items.front().empty()) {
    out += "\"\"";  // a lone empty field must stay one field
    return;
  }
  for (size_t j = 0; j < items.size(); ++j) {
    if (j > 0) out += ',';
    AppendItem(out, items[j], value);
  }
}

}  // namespace

std::string NormaliseCsvLine(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  std::vector<Item> items;
  std::string value;
  AppendNormalisedLine(out, line, items, value);
  return out;
}

std::string NormaliseCsvText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::string scratch, value;
  std::vector<Item> items;
  ForEachJoinedLine<false>(text, scratch, [&](std::string_view line, bool) {
    AppendNormalisedLine(out, line, items, value);
    out += "\r\n";
  });
  return out;
}

template <bool kMarkPlain, class OnLine>
void RecordLineCutter::CutLines(std::string_view text, OnLine onLine) {
  ForEachJoinedLine<kMarkPlain>(text, scratch_, [&](std::string_view line, bool plain) {
    if (plain || IsRecordLineAsIs(line)) {
      onLine(line, plain);
      return;
    }
    line_.clear();
    AppendNormalisedLine(line_, line, items_, value_);
    onLine(line_, false);
  });
}

void RecordLineCutter::Cut(std::string_view text,
                           const std::function<void(std::string_view)>& onLine) {
  CutLines<false>(text, [&](std::string_view line, bool) { onLine(line); });
}

void RecordLineCutter::CutMarkingPlain(
    std::string_view text, const std::function<void(std::string_view, bool)>& onLine) {
  CutLines<true>(text, onLine);
}

LoadedBook ReadAddressBook(const std::filesystem::path& path, InputEncoding wanted) {
  BookReader reader(path, wanted);
  RecordLineCutter cutter;
  LineTable lines;
  std::string piece;
  while (reader.Next(piece)) {
    const std::string text = reader.PiecesDecoded() ? std::move(piece) : reader.Text().Decode(piece);
    cutter.Cut(text, [&](std::string_view line) { lines.push_back(line); });
  }
  lines.shrink_to_fit();
  return {std::move(lines), std::move(reader.Text())};
}

}  // namespace norven
