#include "platform/LineReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <memory>
#include <string>

#include "platform/FileError.h"
#include "platform/FileHandle.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

constexpr size_t kPiece = 128 * 1024;

[[noreturn]] void ThrowFileError(const char* kind, const char* what,
                                 const std::filesystem::path& path, int err) {
  throw FileError(kind, path, what, err);
}

bool StartsWithByteOrderMark(std::string_view bytes) { return ByteOrderMarkOf(bytes).length > 0; }

// The first CR or LF in [i, size), or size. Sixteen bytes at a time where the processor can.
size_t NextBreak(const char* data, size_t i, size_t size) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int hits =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
#endif
  while (i < size && data[i] != '\r' && data[i] != '\n') ++i;
  return i;
}

// Hands over the complete lines of data[0, size) and returns where the unfinished rest begins.
// A CR at the very end waits for the next piece, which may start with its LF.
size_t CompleteLines(const char* data, size_t size, bool atEnd,
                     const std::function<void(std::string_view)>& onLine) {
  size_t start = 0;
  for (size_t i = NextBreak(data, 0, size); i < size; i = NextBreak(data, i + 1, size)) {
    const char c = data[i];
    if (c == '\r' && i + 1 == size && !atEnd) break;
    onLine(std::string_view(data + start, i - start));
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (atEnd && start < size) {
    onLine(std::string_view(data + start, size - start));
    start = size;
  }
  return start;
}

}  // namespace

size_t NextLineBreak(std::string_view text, size_t from) {
  return NextBreak(text.data(), from, text.size());
}

void ForEachLine(std::string_view text, const std::function<void(std::string_view)>& onLine) {
  CompleteLines(text.data(), text.size(), true, onLine);
}

void ForEachFileLine(const std::filesystem::path& path,
                     const std::function<void(std::string_view)>& onLine) {
  FileKind kind{};
  uint64_t size = 0;
  FileHandle file = OpenFileToRead(path, &kind, &size);
  int err = 0;

  std::string buffer(kPiece, '\0');
  size_t filled = 0;
  bool checkedMark = false;
  auto readMore = [&]() -> size_t {
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2);  // a line longer than a piece
    const int64_t got = file.Read(buffer.data() + filled, buffer.size() - filled, &err);
    if (got < 0) ThrowFileError(kFileReadError, "\" を読み込めません。", path, err);
    filled += static_cast<size_t>(got);
    return static_cast<size_t>(got);
  };
  for (;;) {
    const bool atEnd = readMore() == 0;
    if (!checkedMark) {
      if (filled < 3 && !atEnd) continue;  // the mark is not complete yet
      checkedMark = true;
      if (StartsWithByteOrderMark(std::string_view(buffer.data(), filled))) {
        // Rare: a converted file. Read the rest and decode it whole.
        if (!atEnd)
          while (readMore() != 0) {
          }
        ForEachLine(DecodeTextBytes(std::string_view(buffer.data(), filled)), onLine);
        return;
      }
    }
    const size_t used = CompleteLines(buffer.data(), filled, atEnd, onLine);
    if (atEnd) return;
    std::memmove(buffer.data(), buffer.data() + used, filled - used);
    filled -= used;
  }
}

}  // namespace norven
