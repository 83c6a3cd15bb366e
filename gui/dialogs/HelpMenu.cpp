/*
 * Carries out the Help menu items by handing a document or a web address to a desktop opener. The
 * requests go through opener_, which points either to an opener owned here or to the caller's. A
 * click ends with something opened or with one error message to the given owner.
 */
#include "gui/dialogs/HelpMenu.h"

#include <exception>

#include "gui/common/DesktopServicesOpener.h"
#include "platform/LinkFile.h"
#include "platform/PathText.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"
#include "platform/VariousFilesOpen.h"

namespace norven {

// opener_ takes its pointer from ownOpener_, which must therefore stay declared before it: members
// are initialised in the order of declaration.
HelpMenu::HelpMenu(std::filesystem::path folder, MessageSink& sink)
    : folder_(std::move(folder)),
      sink_(sink),
      ownOpener_(std::make_unique<DesktopServicesOpener>()),
      opener_(ownOpener_.get()) {}

// ownOpener_ stays null here and the caller keeps ownership, so opener must outlive this object;
// the same holds for sink in both constructors.
HelpMenu::HelpMenu(std::filesystem::path folder, MessageSink& sink, DesktopOpener& opener)
    : folder_(std::move(folder)), sink_(sink), opener_(&opener) {}

HelpMenu::~HelpMenu() = default;

void HelpMenu::Manual1Click(OwnerHandle owner) {
  VariousFilesOpen document(*opener_);
  document.SetFileName(Utf8FromPath(folder_ / "help" / "manual.pdf"));
  // The HTML manual is tried only when the PDF did not open, and the message appears only when
  // both failed.
  if (document.Open()) return;
  document.SetFileName(Utf8FromPath(folder_ / "help" / "manual.html"));
  if (document.Open()) return;
  sink_.Show(owner, Sjis("ファイルのオープンエラーが発生しました！"), Sjis("エラー"), mb::kError);
}

void HelpMenu::Newest1Click(OwnerHandle owner) { OpenLinkFile(owner, kNewestLinkFile); }
void HelpMenu::MyWebSite1Click(OwnerHandle owner) { OpenLinkFile(owner, kWebSiteLinkFile); }
void HelpMenu::MyWebSite2Click(OwnerHandle owner) { OpenLinkFile(owner, kRagnoteLinkFile); }

void HelpMenu::OpenLinkFile(OwnerHandle owner, const char* fileName) {
  try {
    // A bare name: the file is found only in the current working directory.
    const std::string bytes = ReadFileBytes(PathFromUtf8(fileName));
    const std::optional<std::string> address = LinkFileWebAddress(bytes);
    // A file without a web address and an address the opener refuses both fall through to the
    // message, as an exception does.
    if (address && opener_->Open(*address, {})) return;
  } catch (const std::exception&) {
    // A missing or unreadable file ends like every other failure: with the one message below.
  }
  sink_.Show(owner, Sjis("エラーが発生したため、処理を中止します！"), Sjis("エラー"), mb::kError);
}

}  // namespace norven
