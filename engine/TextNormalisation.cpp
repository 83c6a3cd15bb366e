// Placeholder: the engine work replaces this file.
#include "engine/TextNormalisation.h"

namespace norven {
std::string ToHalfWidth(std::string_view t) { return std::string(t); }
std::string ToFullWidth(std::string_view t) { return std::string(t); }
std::string KanjiNumeralsToDigits(std::string_view t) { return std::string(t); }
std::string DigitsOnly(std::string_view t) { return std::string(t); }
std::string NormalisePostalCode(std::string_view t) { return std::string(t); }
std::string CutTownName(std::string_view t) { return std::string(t); }
}  // namespace norven
