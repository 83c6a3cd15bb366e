#pragma once

#include <filesystem>
#include <string>

#include "platform/MessageSink.h"

namespace norven {

// What the Help menu items do (the main window's Manual1Click, Newest1Click, MyWebSite1Click and
// MyWebSite2Click call these with the main window as owner).
class HelpMenu {
 public:
  HelpMenu(std::filesystem::path folder, MessageSink& sink);
  void Manual1Click(OwnerHandle owner);
  void Newest1Click(OwnerHandle owner);
  void MyWebSite1Click(OwnerHandle owner);
  void MyWebSite2Click(OwnerHandle owner);

 private:
  std::filesystem::path folder_;
  MessageSink& sink_;
};

}  // namespace norven
