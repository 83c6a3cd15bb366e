#pragma once

#include <string_view>

namespace norven {

// Writes all of bytes to standard output as they are (no line-end translation), retrying after
// interruptions. Throws PlatformError (FileWriteError) naming standard output and the system's
// reason (a closed pipe, a full disk).
void WriteToStandardOutput(std::string_view bytes);

}  // namespace norven
