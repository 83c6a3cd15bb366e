#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/DesktopApplications.h"
#include "platform/SystemApplications.h"
#ifndef _WIN32
#include "platform/XdgApplications.h"
#endif
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

// A desktop with the given default applications and, or not, a web browser.
class StandInApplications : public DesktopApplications {
 public:
  StandInApplications(std::map<std::string, std::string> defaults, bool browser)
      : defaults_(std::move(defaults)), browser_(browser) {}
  // Notes the type before looking it up, so types without a default show up in the list too. An
  // empty string is the answer for "no program".
  std::string DefaultApplication(const std::string& mimeType) override {
    asked.push_back(mimeType);
    const auto found = defaults_.find(mimeType);
    return found != defaults_.end() ? found->second : "";
  }
  bool HasWebBrowser() override { return browser_; }
  // Types in the order they were asked for; the test reads it directly.
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> defaults_;
  bool browser_;
};

TEST(DocumentMimeType, ByExtension) {
  // Case is ignored, and only an extension of the last path component counts: "/a.pdf/manual" has
  // its dot in a directory name and "/a/pdf" has no dot, so both give an empty type.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/norven/bin/help/manual.pdf", "application/pdf"},
      {"/a/MANUAL.PDF", "application/pdf"},
      {"/a/manual.html", "text/html"},
      {"/a/manual.HTM", "text/html"},
      {"/a/manual.txt", ""},
      {"/a.pdf/manual", ""},
      {"/a/pdf", ""},
      {"", ""},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(DocumentMimeType(path), type) << path;
}

TEST(DesktopCanShow, ADocumentNeedsAProgramForItsType) {
  const std::map<std::string, std::string> pdfViewer = {{"application/pdf", "evince.desktop"}};
  const std::map<std::string, std::string> htmlViewer = {{"text/html", "firefox-esr.desktop"}};
  const std::map<std::string, std::string> httpsHandler = {
      {"x-scheme-handler/https", "chromium.desktop"}};
  // A browser is enough for web pages and HTML but not for PDF, which needs a default of its own
  // type. The handler is looked up by exact scheme, so one for https does nothing for http. A type
  // that is not known counts as showable even on a desktop with nothing installed.
  const struct {
    const char* what;
    std::string target;
    std::map<std::string, std::string> defaults;
    bool browser;
    bool shown;
  } cases[] = {
      {"pdf with a viewer", "/h/manual.pdf", pdfViewer, false, true},
      {"pdf, no viewer, nothing else", "/h/manual.pdf", {}, false, false},
      {"pdf, no viewer but a browser", "/h/manual.pdf", {}, true, false},
      {"pdf, only an html viewer", "/h/manual.pdf", htmlViewer, true, false},
      {"html with a default", "/h/manual.html", htmlViewer, false, true},
      {"html with a browser", "/h/manual.html", {}, true, true},
      {"html with nothing", "/h/manual.html", pdfViewer, false, false},
      {"web page with a browser", "https://norven.example.jp/", {}, true, true},
      {"web page with a handler", "https://norven.example.jp/", httpsHandler, false, true},
      {"http is another scheme", "http://norven.example.jp/", httpsHandler, false, false},
      {"web page with nothing", "http://norven.example.jp/", pdfViewer, false, false},
      {"unknown type: left to the desktop", "/h/notes.txt", {}, false, true},
  };
  for (const auto& c : cases) {
    StandInApplications applications(c.defaults, c.browser);
    EXPECT_EQ(DesktopCanShow(c.target, applications), c.shown) << c.what;
  }
}

TEST(DesktopCanShow, AsksForTheDocumentsType) {
  StandInApplications applications({}, false);
  // The results do not matter here, only the questions: comparing the whole list also proves that
  // each target costs one query, in the order of the calls.
  DesktopCanShow("/h/manual.pdf", applications);
  DesktopCanShow("https://x.example.jp/", applications);
  EXPECT_EQ(applications.asked,
            (std::vector<std::string>{"application/pdf", "x-scheme-handler/https"}));
}

#ifdef _WIN32
// The file associations answer: a browser for web pages (Windows and Wine always have one), no
// program for a type the Help menu never opens.
TEST(SystemApplications, AskTheFileAssociations) {
  const auto applications = SystemApplications();
  EXPECT_TRUE(applications->HasWebBrowser());
  EXPECT_EQ(applications->DefaultApplication("image/x-none"), "");
}
#else
// Sets PATH and BROWSER for one test and puts them back afterwards.
class Environment {
 public:
  // Both old values are saved before either variable is changed. A null browser removes BROWSER,
  // which is not the same as setting it to an empty string.
  Environment(const std::string& path, const char* browser) {
    Keep("PATH");
    Keep("BROWSER");
    ::setenv("PATH", path.c_str(), 1);
    if (browser != nullptr)
      ::setenv("BROWSER", browser, 1);
    else
      ::unsetenv("BROWSER");
  }
  ~Environment() {
    // A variable that was not set before is removed again rather than left behind empty.
    for (const auto& [name, value] : kept_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  void Keep(const char* name) {
    // The value is copied into a string because the pointer from getenv may not survive the next
    // setenv.
    const char* value = std::getenv(name);
    kept_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  // nullopt marks a variable that did not exist.
  std::map<std::string, std::optional<std::string>> kept_;
};

// Writes a shell script and sets its execute bit, without which a file in PATH is no command.
void WriteCommand(const std::filesystem::path& file, const std::string& script) {
  test::WriteBytes(file, "#!/bin/sh\n" + script);
  ::chmod(file.c_str(), 0755);
}

TEST(XdgApplications, AsksXdgMimeForTheDefault) {
  test::TempDir dir;
  // Stands in for xdg-mime: a viewer for PDF (with the blanks and line break it prints), none
  // for HTML, and a failure for any other type.
  WriteCommand(dir / "xdg-mime",
               "[ \"$1 $2\" = 'query default' ] || exit 2\n"
               "case \"$3\" in\n"
               "  application/pdf) echo '  org.gnome.Evince.desktop ' ;;\n"
               "  text/html) ;;\n"
               "  *) echo 'xdg-mime: no method'; exit 3 ;;\n"
               "esac\n");
  // The temporary directory comes first in PATH, so its xdg-mime is found before an installed one.
  Environment environment(dir.path().string() + ":/bin:/usr/bin", nullptr);
  XdgApplications applications;
  EXPECT_EQ(applications.DefaultApplication("application/pdf"), "org.gnome.Evince.desktop");
  EXPECT_EQ(applications.DefaultApplication("text/html"), "");
  // The script prints an error line and exits with 3; that text must not be taken for a program's
  // name.
  EXPECT_EQ(applications.DefaultApplication("image/png"), "") << "a failing xdg-mime";
}

TEST(XdgApplications, NoXdgMimeMeansNoDefault) {
  test::TempDir dir;
  // PATH holds nothing but an empty directory, which hides an xdg-mime installed on the machine.
  Environment environment(dir.path().string(), nullptr);
  EXPECT_EQ(XdgApplications().DefaultApplication("application/pdf"), "");
}

TEST(XdgApplications, WebBrowsersAsXdgOpenFindsThem) {
  test::TempDir dir;
  // The only directory in PATH during the cases. The program my-browser lies outside it and can be
  // reached only by its full path.
  const auto bin = dir / "bin";
  std::filesystem::create_directory(bin);
  WriteCommand(bin / "lynx", "exit 0\n");  // a text browser does not count
  // Has a browser's name but no execute bit, so it must not count.
  test::WriteBytes(bin / "firefox", "not executable");
  const std::string own = (dir / "my-browser").string();
  WriteCommand(own, "exit 0\n");
  // BROWSER is a list separated by colons, tried in turn: in "missing:lynx" the first entry is not
  // found and the second is, and lynx counts because it is named there. Blanks around an entry and
  // its %s are not part of the command. Once set, BROWSER replaces the built-in list, so
  // "missing-browser %s" finds nothing although x-www-browser exists.
  const struct {
    const char* what;
    bool xWwwBrowser;
    std::optional<std::string> browserVariable;
    bool found;
  } cases[] = {
      {"nothing graphical", false, std::nullopt, false},
      {"x-www-browser", true, std::nullopt, true},
      {"BROWSER names one in PATH", false, "missing:lynx", true},
      {"BROWSER with a path and %s", false, "missing: " + own + " %s", true},
      {"BROWSER overrides the list", true, "missing-browser %s", false},
      {"empty BROWSER is unset", true, "", true},
  };
  for (const auto& c : cases) {
    // Clears what an earlier case left; removing a file that is not there is no error.
    std::filesystem::remove(bin / "x-www-browser");
    if (c.xWwwBrowser) WriteCommand(bin / "x-www-browser", "exit 0\n");
    Environment environment(bin.string(), c.browserVariable ? c.browserVariable->c_str() : nullptr);
    EXPECT_EQ(XdgApplications().HasWebBrowser(), c.found) << c.what;
  }
}

#endif

}  // namespace
}  // namespace norven
