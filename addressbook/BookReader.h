#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "addressbook/BookEncoding.h"
#include "addressbook/BookText.h"
#include "platform/FileHandle.h"
#include "platform/PlatformError.h"

namespace norven {

// The longest record line a book may hold (as read, its line break not counted): 8 MiB, room for a
// header line of a million columns. No real address book comes near it; a longer one (a quote
// left open, a file that is no CSV, /dev/zero) is refused instead of being held in memory.
inline constexpr size_t kMaxRecordBytes = 8 << 20;

inline constexpr const char* kRecordTooLongError = "RecordTooLongError";

// Thrown by BookReader::Next when the next record line is longer than kMaxRecordBytes: the record
// line that stops the run is the one after those of the pieces read before.
class RecordTooLong : public PlatformError {
 public:
  RecordTooLong();
};

// Reads an address book piece by piece, so that a book of any size is never held whole. A piece is
// whole physical lines, cut only where a record line ends (never inside quotes), so each piece can
// be cut into record lines on its own, in any order or in parallel, and the record lines of all
// pieces in order are those of the whole book.
//
// The encoding is decided (DetectBookEncodingOn) when the first piece is read: on the bytes from the
// book's first non-ASCII byte on, wherever that is. A regular file is looked at ahead for them
// (nothing of it is held); a stream (standard input, a FIFO) is held back until they come, up to
// kHoldBackBytes, and a stream all ASCII that far is read as cp932. Reading and
// decoding are separate steps for a cp932 book: its pieces are its bytes, which any thread may
// decode (DecodeCp932Piece; cp932 needs nothing from earlier pieces once a piece ends at a line
// break). Any other book is decoded here, in order, by Text() (a UTF-8 book's characters outside
// cp932 get codes in the order they first appear), and its pieces come decoded.
// Failures throw PlatformError (file open / read error); a read that waits for input (a terminal,
// a pipe, a FIFO) ends with Interrupted when the program is asked to stop (CatchInterruptSignals).
class BookReader {
 public:
  static constexpr size_t kDefaultPiece = 512 * 1024;
  static constexpr size_t kBookPrefixBytes = 1 << 20;
  static constexpr size_t kHoldBackBytes = 16 << 20;

  explicit BookReader(const std::filesystem::path& path, InputEncoding wanted = InputEncoding::Auto,
                      size_t pieceBytes = kDefaultPiece);
  // Reads an open file (standard input for "-"); name is shown in messages.
  BookReader(FileHandle file, std::filesystem::path name, InputEncoding wanted = InputEncoding::Auto,
             size_t pieceBytes = kDefaultPiece);
  ~BookReader();
  BookReader(const BookReader&) = delete;
  BookReader& operator=(const BookReader&) = delete;

  // The next piece (about pieceBytes; more when one record line is longer); false at the end.
  // Throws RecordTooLong for a record line over kMaxRecordBytes, having read at most about that
  // much beyond the pieces before.
  bool Next(std::string& piece);

  // Whether the pieces are decoded already (else they are cp932 bytes). Known after the first Next.
  bool PiecesDecoded() const { return text_.Encoding() != BookEncoding::Cp932; }
  // The book's decoding: its encoding, the bytes it could not decode, the way back for the export.
  BookText& Text() { return text_; }
  const BookText& Text() const { return text_; }

  // Bytes read so far, and the book's size (0 when not known, as for a pipe).
  uint64_t BytesRead() const { return bytesRead_; }
  uint64_t Size() const { return size_; }

 private:
  struct Evidence {
    std::string bytes;
    bool complete = false;
  };

  void Open();
  void Start();
  // A regular file's bytes from its first non-ASCII byte after the read position on, read without
  // moving that position; nullopt when the file cannot be looked at so.
  std::optional<Evidence> PeekEvidence();
  size_t ReadSome(std::string& into, size_t wanted);  // 0 at the end

  FileHandle file_;
  bool regular_ = false;  // a regular file: reads never wait
  std::filesystem::path name_;
  InputEncoding wanted_;
  size_t pieceBytes_;
  bool started_ = false;
  bool atEnd_ = false;
  BookText text_;
  std::string carry_;  // text after the last cut, the start of the next piece
  std::string raw_;    // bytes read but not decoded yet (books decoded here)
  uint64_t bytesRead_ = 0;
  uint64_t size_ = 0;
};

// Decodes a piece of a cp932 book in place as the whole book would be (see RoundTripCp932); adds
// the bytes that did not decode to *undecodable.
void DecodeCp932Piece(std::string& piece, uint64_t* undecodable);

// Where a piece of text may end: just after the last line break at which no quoted field is open
// (the quotes before it are even), counting from the start of text, which must be such a place.
// A CR at the very end does not count (an LF may follow). 0 when there is none.
size_t LastRecordEnd(std::string_view text);

}  // namespace norven
