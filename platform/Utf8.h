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

// Whether bytes are UTF-8 that holds at least one non-ASCII character: what a text of Japanese in
// UTF-8 is, and a cp932 text of Japanese practically never is. When !complete, a sequence cut off
// by the end of bytes does not count against it (bytes are the first part of a file).
bool LooksLikeUtf8(std::string_view bytes, bool complete);

}  // namespace norven
