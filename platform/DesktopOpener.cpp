/*
 * Tells web addresses from other targets by their literal scheme prefix.
 */
#include "platform/DesktopOpener.h"

namespace norven {

bool IsWebAddress(const std::string& target) {
  return target.starts_with("http://") || target.starts_with("https://");
}

}  // namespace norven
