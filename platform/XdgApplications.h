#pragma once

#include <string>

#include "platform/DesktopApplications.h"

namespace norven {

// The freedesktop answer: `xdg-mime query default TYPE` for the default application, and the web
// browsers that xdg-open falls back on ($BROWSER, else x-www-browser, firefox and the other
// graphical ones it tries), looked up in PATH.
class XdgApplications : public DesktopApplications {
 public:
  std::string DefaultApplication(const std::string& mimeType) override;
  bool HasWebBrowser() override;
};

// True when command names an executable file: a path with a '/' as it is, else found in PATH.
bool CommandExists(const std::string& command);

}  // namespace norven
