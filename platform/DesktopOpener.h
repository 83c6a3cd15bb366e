#pragma once

#include <string>

namespace norven {

// Hands a document or a web address to the desktop, which opens it with the user's viewer or
// browser. The windows use the desktop's own launcher; tests record the requests instead.
class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  // target: a local path (the OS's own bytes) or a web address. workingDirectory: where the viewer
  // starts, empty for none. True when the desktop accepted the request; a missing document is
  // never accepted.
  virtual bool Open(const std::string& target, const std::string& workingDirectory) = 0;
};

// True for "http://..." and "https://..." (exact lower-case bytes).
bool IsWebAddress(const std::string& target);

}  // namespace norven
