#include "addressbook/BookReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/Cp932.h"
#include "platform/FileError.h"
#include "platform/Interruption.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace norven {
namespace {

[[noreturn]] void ThrowFileError(const char* kind, const char* what,
                                 const std::filesystem::path& path, int err) {
  throw FileError(kind, path, what, err);
}

// Whether [from, to) of text holds an odd number of quotes.
bool OddQuotes(const char* from, const char* to) {
  bool odd = false;
  while (from < to) {
    const void* q = std::memchr(from, '"', static_cast<size_t>(to - from));
    if (q == nullptr) break;
    odd = !odd;
    from = static_cast<const char*>(q) + 1;
  }
  return odd;
}

// The last CR or LF before end, or nullptr. One pass back from end that stops at the first break
// of either kind, so that finding every break of a text in turn costs its length once, whichever
// breaks it uses (a search for each kind apart crosses a book without CRs again for every LF).
const char* LastBreak(const char* begin, const char* end) {
  while (end > begin) {
    --end;
    if (*end == '\n' || *end == '\r') return end;
  }
  return nullptr;
}

}  // namespace

size_t LastRecordEnd(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  bool odd = OddQuotes(begin, end);  // the quotes in [begin, pos)
  for (const char* pos = end;;) {
    const char* b = LastBreak(begin, pos);
    if (b == nullptr) return 0;
    odd ^= OddQuotes(b + 1, pos);
    pos = b;
    if (odd) {
      continue;
    }
    if (*b == '\r') {
      if (b + 1 == end) continue;  // its LF may still come
      if (b[1] == '\n') ++b;
    }
    return static_cast<size_t>(b + 1 - begin);
  }
}

void DecodeCp932Piece(std::string& piece, uint64_t* undecodable) {
  size_t bad = 0;
  RoundTripCp932InPlace(piece, &bad);
  *undecodable += bad;
}

BookReader::BookReader(const std::filesystem::path& path, InputEncoding wanted, size_t pieceBytes)
    : name_(path), wanted_(wanted), pieceBytes_(pieceBytes) {
  // A FIFO is opened without waiting for its writer; the reads wait for input (WaitForInput).
  int err = 0;
  file_ = FileHandle::OpenToRead(path, &err);
  if (!file_.IsOpen()) ThrowFileError(kFileOpenError, "\" を開けません。", path, err);
  Open();
}

BookReader::BookReader(FileHandle file, std::filesystem::path name, InputEncoding wanted,
                       size_t pieceBytes)
    : file_(std::move(file)), name_(std::move(name)), wanted_(wanted), pieceBytes_(pieceBytes) {
  Open();
}

BookReader::~BookReader() = default;

void BookReader::Open() {
  FileKind kind{};
  int err = 0;
  if (!file_.Describe(&kind, &size_, &err))
    ThrowFileError(kFileOpenError, "\" を開けません。", name_, err);
  if (kind == FileKind::Folder)
    ThrowFileError(kFileOpenError, "\" を開けません。", name_, FileHandle::FolderError());
  regular_ = kind == FileKind::Regular;
}

size_t BookReader::ReadSome(std::string& into, size_t wanted) {
  const size_t had = into.size();
  into.resize(had + wanted);
  int err = 0;
  const int64_t got = file_.Read(into.data() + had, wanted, &err);
  if (got < 0) {
    into.resize(had);
    ThrowFileError(kFileReadError, "\" を読み込めません。", name_, err);
  }
  into.resize(had + static_cast<size_t>(got));
  bytesRead_ += static_cast<uint64_t>(got);
  if (got == 0) atEnd_ = true;
  return static_cast<size_t>(got);
}

std::optional<BookReader::Evidence> BookReader::PeekEvidence() {
  uint64_t at = 0;
  if (!file_.Position(&at)) return std::nullopt;
  // Read at an offset: what is looked at stays to be read.
  const auto readAt = [this](std::string& into, size_t wanted, uint64_t offset) {
    into.resize(wanted);
    int err = 0;
    const int64_t got = file_.ReadAt(into.data(), wanted, offset, &err);
    into.resize(got > 0 ? static_cast<size_t>(got) : 0);
  };
  std::string block;
  for (;;) {
    readAt(block, 1 << 20, at);
    if (block.empty()) return Evidence{{}, true};  // ASCII to its end
    if (const size_t first = FirstNonAscii(block); first != std::string::npos) {
      Evidence evidence;
      readAt(evidence.bytes, kEncodingEvidenceBytes, at + first);
      evidence.complete = evidence.bytes.size() < kEncodingEvidenceBytes;
      return evidence;
    }
    at += block.size();
  }
}

void BookReader::Start() {
  started_ = true;
  std::string prefix;
  while (prefix.size() < kBookPrefixBytes && !atEnd_)
    ReadSome(prefix, kBookPrefixBytes - prefix.size());
  // The automatic choice looks at the bytes from the first non-ASCII one on, wherever it is. A
  // regular file is looked at ahead; a stream is held back until they are here, up to a limit.
  size_t first = FirstNonAscii(prefix);
  std::optional<Evidence> peeked;
  if (wanted_ == InputEncoding::Auto && ByteOrderMarkOf(prefix).length == 0) {
    if (first == std::string::npos && !atEnd_ && regular_) peeked = PeekEvidence();
    while (!peeked && !atEnd_ &&
           (first == std::string::npos ? prefix.size() < kHoldBackBytes
                                       : prefix.size() < first + kEncodingEvidenceBytes)) {
      const size_t scanned = prefix.size();
      ReadSome(prefix, 1 << 20);
      if (first == std::string::npos) first = FirstNonAscii(prefix, scanned);
    }
  }
  DetectedEncoding detected;
  if (peeked) {
    detected = DetectBookEncodingOn(prefix, peeked->bytes, wanted_, peeked->complete);
  } else {
    const std::string_view evidence =
        first == std::string::npos ? std::string_view()
                                   : std::string_view(prefix).substr(first, kEncodingEvidenceBytes);
    detected = DetectBookEncodingOn(prefix, evidence, wanted_,
                                    atEnd_ && first + evidence.size() >= prefix.size());
  }
  text_ = BookText(detected.encoding);
  prefix.erase(0, detected.markBytes);
  if (PiecesDecoded())
    carry_ = text_.Decode(prefix, atEnd_);
  else
    carry_ = std::move(prefix);
}

RecordTooLong::RecordTooLong()
    : PlatformError(kRecordTooLongError,
                    Sjis("住所録の 1 レコードが ") + std::to_string(kMaxRecordBytes) +
                        Sjis(" バイトを超えています。")) {}

bool BookReader::Next(std::string& piece) {
  if (!started_) Start();
  const bool decoding = PiecesDecoded();
  piece.clear();
  piece.swap(carry_);
  // A piece starts where a record line starts. Where no record line ends within the target, the
  // target doubles up to the longest record line allowed (and its line break) and no further.
  const size_t longest = std::max(pieceBytes_, kMaxRecordBytes + 2);
  for (size_t target = pieceBytes_;; target = std::min(target * 2, longest)) {
    while (piece.size() < target && !atEnd_) {
      if (decoding) {
        raw_.clear();
        ReadSome(raw_, target);
        piece.append(text_.Decode(raw_, atEnd_));
      } else {
        ReadSome(piece, target - piece.size());
      }
    }
    // The first piece may hold more than a piece (the bytes the encoding was decided on).
    if (atEnd_ && piece.size() <= target) return !piece.empty();
    const size_t cut = LastRecordEnd(std::string_view(piece).substr(0, target));
    if (cut > 0) {
      carry_.assign(piece, cut);
      piece.resize(cut);
      return true;
    }
    if (target == longest) throw RecordTooLong();
  }
}

}  // namespace norven
