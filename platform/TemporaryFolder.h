#pragma once

#include <filesystem>

namespace norven {

// The system's folder for temporary files: TMPDIR when it is set and not empty (an empty value
// counts as unset, as it does for other tools), else /tmp; on Windows the folder GetTempPathW
// names (%TMP% or %TEMP%). Whether it exists is for its user to find out.
std::filesystem::path TemporaryFolder();

}  // namespace norven
