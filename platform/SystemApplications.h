#pragma once

#include <memory>

#include "platform/DesktopApplications.h"

namespace norven {

// What this system's desktop knows about the programs for documents: xdg-mime and the web browsers
// xdg-open falls back on (XdgApplications) on Linux, the file associations on Windows, where the
// launcher is the shell's "open".
std::unique_ptr<DesktopApplications> SystemApplications();

}  // namespace norven
