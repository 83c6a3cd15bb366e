// JIGYOSYO.CSV lines: each is taken or refused with a list index error; a taken line's code finds
// an address whose parts are the line's fields.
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
    try {
      codes.AddLine(line);
    } catch (const norven::PlatformError& e) {
      if (e.Kind() != norven::kListIndexError) std::abort();
      return;
    }
    fields.Split(line);
    if (fields.size() < 8) std::abort();
    // Codes are kept in the form a cp932 text reads back as.
    if (codes.Find(norven::RoundTripCp932(fields[7])).empty()) std::abort();
  });
  return 0;
}
