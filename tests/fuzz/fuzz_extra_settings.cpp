// settings.dat contents: either a damaged-file error or settings that, written back, read the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ExtraSettings.h"
#include "platform/PlatformError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  norven::ExtraSettings settings;
  try {
    settings = norven::ParseExtraSettings(bytes, "settings.dat");
  } catch (const norven::PlatformError& e) {
    if (e.Kind() != norven::kSettingsFormatError) std::abort();
    return 0;
  }
  const std::string written = norven::FormatExtraSettings(settings);
  if (norven::ParseExtraSettings(written, "settings.dat") != settings) std::abort();
  return 0;
}
