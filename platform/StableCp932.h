#pragma once

#include <string>
#include <string_view>

namespace norven {

// True when RoundTripCp932(text) == text, that is when the bytes are already in the form in which
// a text read as cp932 comes out. Checked without copying; most texts are.
bool IsRoundTripStable(std::string_view text);

// text itself when it is stable, else its round-trip form kept in scratch.
std::string_view RoundTripped(std::string_view text, std::string& scratch);

}  // namespace norven
