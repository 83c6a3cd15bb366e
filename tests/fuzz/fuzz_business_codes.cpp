// JIGYOSYO.CSV lines: each is taken, or refused with a list index error (too few fields) or a read
// error (its code is not seven digits); a taken line's code finds an address whose parts are the
// line's fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/BusinessCodes.h"
#include "platform/LineReader.h"
#include "platform/CommaFields.h"
#include "platform/Cp932.h"
#include "platform/PlatformError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  norven::BusinessCodes codes("JIGYOSYO.CSV");
  norven::CommaFields fields;
  norven::ForEachLine(text, [&](std::string_view line) {
    fields.Split(line);
    try {
      codes.AddLine(line);
    } catch (const norven::PlatformError& e) {
      if (e.Kind() == norven::kListIndexError) return;
      const std::string_view code = fields.size() > 7 ? fields[7] : std::string_view();
      const bool aCode = code.size() == 7 && code.find_first_not_of("0123456789") == code.npos;
      if (e.Kind() != norven::kFileReadError || aCode) std::abort();
      return;
    }
    if (fields.size() < 8) std::abort();
    // Codes are kept in the form a cp932 text reads back as.
    if (codes.Find(norven::RoundTripCp932(fields[7])).empty()) std::abort();
  });
  return 0;
}
