#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/DesktopOpener.h"

namespace norven {

// Records every request. By default it accepts a web address or a path that exists, as the
// desktop does; tests replace accepts to model a refusing desktop.
class RecordingOpener : public DesktopOpener {
 public:
  struct Request {
    std::string target;
    std::string workingDirectory;
  };
  bool Open(const std::string& target, const std::string& workingDirectory) override;
  std::vector<Request> requests;
  std::function<bool(const Request&)> accepts;
};

}  // namespace norven
