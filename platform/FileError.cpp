#include "platform/FileError.h"

#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

namespace norven {

std::string ReasonInBrackets(int err) { return Sjis("（") + SystemErrorText(err) + Sjis("）"); }

PlatformError FileError(const char* kind, const std::filesystem::path& path, std::string_view what,
                        int err, std::string_view noun) {
  return PlatformError(kind, Sjis(noun) + Sjis(" \"") + PathForDisplay(path) + Sjis(what) +
                                 (err != 0 ? ReasonInBrackets(err) : std::string()));
}

}  // namespace norven
