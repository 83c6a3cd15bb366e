// cp932 conversions and width conversions on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/TextNormalisation.h"
#include "platform/Cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // What a text read as cp932 becomes is stable and survives Unicode and back unchanged.
  const std::string once = norven::RoundTripCp932(bytes);
  if (norven::RoundTripCp932(once) != once) std::abort();
  if (norven::Utf8ToCp932(norven::Cp932ToUtf8(once)) != once) std::abort();
  if (norven::Utf16ToCp932(norven::Cp932ToUtf16(once)) != once) std::abort();
  // Any UTF-8 input converts without failing.
  (void)norven::Utf8ToCp932(bytes);
  // Width conversions keep their length bounds.
  const std::string full = norven::ToFullWidth(bytes);
  if (full.size() > 2 * bytes.size()) std::abort();
  const std::string half = norven::ToHalfWidth(bytes);
  if (half.size() > bytes.size()) std::abort();
  (void)norven::ToHalfWidth(full);
  (void)norven::CutTownName(bytes);
  return 0;
}
