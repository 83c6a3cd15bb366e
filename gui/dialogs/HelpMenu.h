#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/DesktopOpener.h"
#include "platform/MessageSink.h"

namespace norven {

// Names of the link files, looked up in the current working directory (UTF-8 file names).
inline constexpr const char* kNewestLinkFile = "最新版のダウンロード.html";
inline constexpr const char* kWebSiteLinkFile = "作者のホームページ.html";
inline constexpr const char* kRagnoteLinkFile = "ラグノートのダウンロード.html";

// What the Help menu items do (the main window's Manual1Click, Newest1Click, MyWebSite1Click and
// MyWebSite2Click call these with the main window as owner).
class HelpMenu {
 public:
  // Opens documents and addresses with the desktop.
  HelpMenu(std::filesystem::path folder, MessageSink& sink);
  // The same with another opener (tests record the requests).
  HelpMenu(std::filesystem::path folder, MessageSink& sink, DesktopOpener& opener);
  ~HelpMenu();

  // help/manual.pdf, else help/manual.html, else "ファイルのオープンエラーが発生しました！".
  void Manual1Click(OwnerHandle owner);
  // The web address in a link file, else "エラーが発生したため、処理を中止します！".
  void Newest1Click(OwnerHandle owner);
  void MyWebSite1Click(OwnerHandle owner);
  void MyWebSite2Click(OwnerHandle owner);

 private:
  void OpenLinkFile(OwnerHandle owner, const char* fileName);

  std::filesystem::path folder_;
  MessageSink& sink_;
  std::unique_ptr<DesktopOpener> ownOpener_;
  DesktopOpener* opener_;
};

}  // namespace norven
