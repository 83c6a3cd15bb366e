#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norven {

// Bytes of the well-formed UTF-8 sequence starting at s[i] (shortest form, no surrogates, at most
// U+10FFFF), 0 when malformed; *cut tells whether it is only cut off by the end of s (0 then too).
size_t Utf8SequenceLength(std::string_view s, size_t i, bool* cut);

// Bytes from s[i] (where no well-formed sequence starts) that stand for one malformed sequence,
// and so become one "?": the sequence its first byte announces, up to the first byte that cannot
// continue it. A stray continuation byte or a byte that starts nothing is one on its own.
size_t Utf8MalformedLength(std::string_view s, size_t i);

// The character of the well-formed sequence of len bytes at s[i].
char32_t Utf8Character(std::string_view s, size_t i, size_t len);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t c);

// Whether bytes read as UTF-8 text: they hold well-formed non-ASCII sequences, at least
// kUtf8Majority times as many as malformed ones (each counted as one, as the decoding counts
// them). A cp932 text of Japanese never comes near: its two-byte characters mostly start with what
// UTF-8 uses only inside a sequence, and not one line of KEN_ALL.CSV or JIGYOSYO.CSV has more
// well-formed sequences than malformed ones. A UTF-8 text with a stray byte or two still counts.
// When !complete, a sequence cut off by the end of bytes does not count (bytes are the first part
// of a file).
inline constexpr size_t kUtf8Majority = 4;
bool LooksLikeUtf8(std::string_view bytes, bool complete);

// Where the first byte at or after from that is not ASCII (0x80 or more) stands, or npos; eight
// bytes at a time.
size_t FirstNonAscii(std::string_view bytes, size_t from = 0);

}  // namespace norven
