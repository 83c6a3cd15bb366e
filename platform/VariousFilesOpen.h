#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/DesktopOpener.h"

namespace norven {

// The folder a document's viewer starts in: the path without its last piece, pieces being the
// runs between '/' (empty runs vanish, so "//" counts once). The root of an absolute path is its
// first piece: "/a/b/x.pdf" gives "/a/b", "/x.pdf" gives "/", "a/x.pdf" gives "a/" (a trailing
// separator only in this two-piece case). nullopt when the path has fewer than two pieces.
std::optional<std::string> DocumentFolder(std::string_view path);

// Opens one document, or a web address (http:// or https://), with the desktop.
class VariousFilesOpen {
 public:
  explicit VariousFilesOpen(DesktopOpener& opener) : opener_(opener) {}

  // path: the OS's own bytes, used whole.
  void SetFileName(std::string path) { fileName_ = std::move(path); }

  // True when the desktop accepted the document; false otherwise (also for an empty name or a name
  // without a folder, which the desktop is not asked about).
  bool Open();

 private:
  DesktopOpener& opener_;
  std::string fileName_;
};

}  // namespace norven
