// The reader's decisions that depend on where in the book things are: the encoding chosen by the
// first non-ASCII bytes wherever they stand, in a file and in a stream, and the record line limit.
#include "addressbook/BookReader.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/Cp932.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

enum class Source { File, Stream };

// Reads bytes whole through a reader over a file or a pipe fed by another thread.
struct Read {
  BookEncoding encoding;
  std::string text;  // cp932
  uint64_t undecodable;
};
Read ReadThrough(Source source, const std::string& bytes, const test::TempDir& dir) {
  Read got{};
  const auto collect = [&](BookReader& reader) {
    std::string piece;
    while (reader.Next(piece))
      got.text += reader.PiecesDecoded() ? piece : reader.Text().Decode(piece);
    got.encoding = reader.Text().Encoding();
    got.undecodable = reader.Text().UndecodableBytes();
  };
  if (source == Source::File) {
    test::WriteBytes(dir / "book.csv", bytes);
    BookReader reader(dir / "book.csv");
    collect(reader);
    return got;
  }
  test::FilledPipe pipe{std::string(bytes)};
  BookReader reader(pipe.TakeReadEnd(), "-");
  collect(reader);
  return got;
}

TEST(BookReader, EncodingFromTheFirstNonAsciiBytesWhereverTheyAre) {
  const std::string ascii = [] {
    std::string lines;
    while (lines.size() < 1200 * 1000) lines += "12345,1000001,Tokyo\r\n";
    return lines;
  }();
  const std::string japanese = "山田,1000001,東京都千代田区千代田\r\n";
  // A character that the end of the evidence cuts in two: 京 starts at its last byte.
  const std::string straddling = "東" + std::string(kEncodingEvidenceBytes - 4, 'a') + "京\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    BookEncoding encoding;
    std::string text;
    uint64_t undecodable;
  };
  const Case cases[] = {
      {"UTF-8 after 1.2 MB of ASCII", ascii + japanese, BookEncoding::Utf8, ascii + S(japanese), 0},
      {"cp932 after 1.2 MB of ASCII", ascii + S(japanese), BookEncoding::Cp932, ascii + S(japanese),
       0},
      {"UTF-8 with a stray byte", japanese + "\xFF" + japanese, BookEncoding::Utf8,
       S(japanese) + "?" + S(japanese), 1},
      {"a character cut by the end of the evidence", straddling, BookEncoding::Utf8, S(straddling),
       0},
      {"all ASCII", "a,b\r\n", BookEncoding::Cp932, "a,b\r\n", 0},
  };
  test::TempDir dir;
  for (Source source : {Source::File, Source::Stream}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (source == Source::File ? ", file" : ", stream"));
      const Read got = ReadThrough(source, c.bytes, dir);
      EXPECT_EQ(got.encoding, c.encoding);
      EXPECT_EQ(got.text, c.text);
      EXPECT_EQ(got.undecodable, c.undecodable);
    }
  }
  // A stream is held back only so far: all ASCII up to the limit, it is read as cp932.
  std::string long_ascii;
  while (long_ascii.size() <= BookReader::kHoldBackBytes) long_ascii += ascii;
  EXPECT_EQ(ReadThrough(Source::Stream, long_ascii + japanese, dir).encoding, BookEncoding::Cp932);
  EXPECT_EQ(ReadThrough(Source::File, long_ascii + japanese, dir).encoding, BookEncoding::Utf8);
}

// A record line over the limit stops the reading after the pieces before it, without reading
// more than about the limit; a line at the limit is read.
TEST(BookReader, RecordLineLimit) {
  test::TempDir dir;
  const std::string atLimit(kMaxRecordBytes, 'x');
  test::WriteBytes(dir / "book.csv", "a,b\n" + atLimit + "\n" + "\"" + atLimit + "\nc\n");
  BookReader reader(dir / "book.csv", InputEncoding::Auto, 4096);
  std::string piece, read;
  EXPECT_THROW(
      {
        while (reader.Next(piece)) read += piece;
      },
      RecordTooLong);
  EXPECT_EQ(read, "a,b\n" + atLimit + "\n");
  EXPECT_LT(reader.BytesRead(), 3 * kMaxRecordBytes);
}

}  // namespace
}  // namespace norven
