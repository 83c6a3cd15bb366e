#include "platform/DesktopApplications.h"

#include <algorithm>
#include <cctype>

#include "platform/DesktopOpener.h"

namespace norven {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string DocumentMimeType(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string extension = Lower(name.substr(dot + 1));
  if (extension == "pdf") return "application/pdf";
  if (extension == "html" || extension == "htm") return "text/html";
  return {};
}

bool DesktopCanShow(const std::string& target, DesktopApplications& applications) {
  if (IsWebAddress(target)) {
    const std::string scheme = target.substr(0, target.find(':'));
    return !applications.DefaultApplication("x-scheme-handler/" + scheme).empty() ||
           applications.HasWebBrowser();
  }
  const std::string type = DocumentMimeType(target);
  if (type.empty()) return true;
  if (!applications.DefaultApplication(type).empty()) return true;
  // Without a program for its type the launcher hands a document to a web browser, which shows
  // a web page but not reliably anything else.
  return type == "text/html" && applications.HasWebBrowser();
}

}  // namespace norven
