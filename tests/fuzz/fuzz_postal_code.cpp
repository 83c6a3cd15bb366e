// Postal code normalisation: the result is ASCII digits only and never longer than the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/TextNormalisation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view field(reinterpret_cast<const char*>(data), size);
  const std::string code = norven::NormalisePostalCode(field);
  if (code.size() > field.size()) std::abort();
  for (char c : code)
    if (c < '0' || c > '9') std::abort();
  const std::string digits = norven::KanjiNumeralsToDigits(field);
  if (digits.size() > field.size()) std::abort();
  return 0;
}
