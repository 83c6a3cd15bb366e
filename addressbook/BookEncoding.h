#pragma once

#include <cstddef>
#include <string_view>

namespace norven {

// How an address book's bytes are written.
enum class BookEncoding { Cp932, Utf8, Utf16LE, Utf16BE };

// What the user asked for: auto (the default) decides from the bytes.
enum class InputEncoding { Auto, Cp932, Utf8 };

struct DetectedEncoding {
  BookEncoding encoding = BookEncoding::Cp932;
  size_t markBytes = 0;  // the byte-order mark to skip: 3 (UTF-8), 2 (UTF-16) or 0
};

// How many bytes, from a book's first non-ASCII byte on, the automatic choice looks at.
inline constexpr size_t kEncodingEvidenceBytes = 64 * 1024;

// The encoding of a book. A UTF-8 or UTF-16 byte-order mark at the start of head always decides.
// Without one, InputEncoding::Cp932 / Utf8 decide; Auto takes UTF-8 when evidence (the book's
// bytes from its first non-ASCII byte on, kEncodingEvidenceBytes of them or up to the book's end)
// reads as UTF-8 text (LooksLikeUtf8), else cp932 (also when the book is all ASCII, evidence
// empty). A book of ASCII text with Japanese only further on is thus decided by its Japanese, and
// a stray byte in a UTF-8 book is counted as undecodable instead of turning the book into cp932.
// complete: evidence reaches the book's end (else a UTF-8 sequence cut off at its end does not
// count). A pure function of its arguments, so a reader that streams can decide on what it holds.
DetectedEncoding DetectBookEncodingOn(std::string_view head, std::string_view evidence,
                                      InputEncoding wanted, bool complete);

// The same for a book's first bytes (all of them when complete), which hold the evidence when
// they reach evidenceBytes past their first non-ASCII byte.
DetectedEncoding DetectBookEncoding(std::string_view bytes, InputEncoding wanted, bool complete,
                                    size_t evidenceBytes = kEncodingEvidenceBytes);

}  // namespace norven
