#pragma once

#include <string>
#include <string_view>

#include "platform/Cp932.h"

namespace norven {

// cp932 form of a UTF-8 source text. The sources are UTF-8; data texts are cp932. Callers on hot
// paths keep the result in a static.
inline std::string Sjis(std::string_view utf8) { return Utf8ToCp932(utf8); }

}  // namespace norven
