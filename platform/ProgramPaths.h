#pragma once

#include <filesystem>

namespace norven {

// The folder that holds the running executable (its data/ and help/ folders lie beside it).
std::filesystem::path ProgramFolder();

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs, else ~/Desktop (on Windows the
// known folder Desktop). Created when it does not exist yet; returns it either way.
std::filesystem::path DesktopFolder();

}  // namespace norven
