#pragma once

#include <string>
#include <string_view>

namespace norven {

// What the desktop knows about the programs that show documents and web pages. The desktop's
// launcher accepts any document, and when no program takes it nothing appears; asking first lets
// the Help menu fall back to another document or say that nothing could be opened.
class DesktopApplications {
 public:
  virtual ~DesktopApplications() = default;
  // The desktop file of the default application for a MIME type ("org.gnome.Evince.desktop");
  // empty when there is none.
  virtual std::string DefaultApplication(const std::string& mimeType) = 0;
  // True when a graphical web browser is there for the launcher to fall back on.
  virtual bool HasWebBrowser() = 0;
};

// The MIME type of a document by its extension (any letter case): "application/pdf" for .pdf,
// "text/html" for .html and .htm; empty for any other.
std::string DocumentMimeType(std::string_view path);

// True when the desktop can really show target: a web address (http:// or https://) or an HTML
// page when there is a default application for it or a web browser; a PDF or other document of a
// known type only with a default application for its type. A document of an unknown type is
// left to the desktop (true).
bool DesktopCanShow(const std::string& target, DesktopApplications& applications);

}  // namespace norven
