#pragma once

#include <string>

#include "platform/DesktopOpener.h"

namespace norven {

// Opens documents and addresses with the desktop's launcher (xdg-open when it is installed, so
// the viewer starts in the given folder; otherwise Qt's desktop services). Refuses what the
// desktop cannot really show (DesktopCanShow), so that the Help menu falls back or says so.
class DesktopServicesOpener : public DesktopOpener {
 public:
  bool Open(const std::string& target, const std::string& workingDirectory) override;
};

}  // namespace norven
