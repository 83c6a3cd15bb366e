// Placeholder: the dialogs work replaces this file.
#include "shell/HelpMenu.h"

namespace norven {
HelpMenu::HelpMenu(std::filesystem::path folder, MessageSink& sink)
    : folder_(std::move(folder)), sink_(sink) {}
void HelpMenu::Manual1Click(OwnerHandle) {}
void HelpMenu::Newest1Click(OwnerHandle) {}
void HelpMenu::MyWebSite1Click(OwnerHandle) {}
void HelpMenu::MyWebSite2Click(OwnerHandle) {}
}  // namespace norven
