/*
 * Tests what the help menu asks the desktop to open and which message appears when nothing can be
 * opened. The manual is looked for in the help folder of the program folder, PDF before HTML,
 * while the web links come from files in the working directory. Most of the tests pass a recording
 * opener that notes each request and can refuse it. One group, not built on Windows, leaves the
 * opener out and puts scripts on PATH in place of the desktop's commands. Both PATH and the
 * working directory belong to the whole process, so guard objects restore them when a test or a
 * loop round ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "gui/dialogs/HelpMenu.h"
#include "platform/LinkFile.h"
#include "platform/PathText.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

// Runs a test inside a folder of its own: the link files are looked up in the working directory.
class InFolder {
 public:
  // The old directory is saved in the initialiser, before the change. Declare this guard after the
  // TempDir it enters: locals are destroyed in reverse order, so the process leaves the folder
  // before the TempDir is destroyed.
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// The address of a static variable serves as a window handle that is not null and is the same on
// each call, so a test can recognise it in the recorded message.
OwnerHandle Owner() {
  static int window;
  return &window;
}

TEST(HelpMenuManual, PdfFirstThenHtmlThenTheOpenError) {
  const struct {
    const char* what;
    bool pdf, html, desktopTakesPdf;
    // The targets in the order they must be requested. A refused PDF stays in the list, because
    // the menu learns of the refusal by asking.
    std::vector<const char*> asked;
    const char* opened;  // nullptr: the error message
  } cases[] = {
      {"pdf there", true, true, true, {"manual.pdf"}, "manual.pdf"},
      {"pdf missing", false, true, true, {"manual.pdf", "manual.html"}, "manual.html"},
      {"no pdf viewer", true, true, false, {"manual.pdf", "manual.html"}, "manual.html"},
      {"both missing", false, false, true, {"manual.pdf", "manual.html"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    std::filesystem::create_directory(folder / "help");
    if (c.pdf) test::WriteBytes(folder / "help" / "manual.pdf", "%PDF");
    if (c.html) test::WriteBytes(folder / "help" / "manual.html", "<html>");
    RecordingOpener opener;
    if (!c.desktopTakesPdf) {
      // Refuses a PDF even though the file exists, which separates "no viewer" from "file
      // missing". The HTML page is still accepted when it is there.
      opener.accepts = [](const RecordingOpener::Request& r) {
        return !r.target.ends_with(".pdf") && std::filesystem::exists(r.target);
      };
    }
    test::RecordingSink sink;
    HelpMenu(folder.path(), sink, opener).Manual1Click(Owner());

    // A fatal check, since the loop below indexes the requests by the expected count.
    ASSERT_EQ(opener.requests.size(), c.asked.size());
    for (size_t i = 0; i < c.asked.size(); ++i) {
      EXPECT_EQ(opener.requests[i].target, (folder / "help" / c.asked[i]).string());
      EXPECT_EQ(opener.requests[i].workingDirectory, (folder / "help").string());
    }
    // A successful fallback to HTML stays silent. The user sees a message only after both manuals
    // have failed.
    if (c.opened != nullptr) {
      EXPECT_TRUE(sink.shown.empty());
    } else {
      ASSERT_EQ(sink.shown.size(), 1u);
      EXPECT_EQ(sink.shown[0].text, S("ファイルのオープンエラーが発生しました！"));
      EXPECT_EQ(sink.shown[0].caption, S("エラー"));
      EXPECT_EQ(sink.shown[0].flags, 0x10u);
      EXPECT_EQ(sink.shown[0].owner, Owner());
    }
  }
}

#ifndef _WIN32
// The Linux desktop's launcher (xdg-open and its helpers, stood in for by scripts on PATH).

// Sets PATH for one test and puts it back afterwards.
class SearchPath {
 public:
  // The folder replaces the whole of PATH instead of being put in front, so commands installed on
  // the test machine are not found and cannot change the result.
  explicit SearchPath(const std::filesystem::path& folder) : previous_(std::getenv("PATH")) {
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~SearchPath() { ::setenv("PATH", previous_.c_str(), 1); }

 private:
  std::string previous_;
};

void WriteCommand(const std::filesystem::path& file, const std::string& script) {
  // The interpreter is given by its full path and the file gets the execute permission, since the
  // script has to start as a command of its own.
  test::WriteBytes(file, "#!/bin/sh\n" + script);
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// What the stand-in xdg-open was given, once it has run (it starts detached).
std::string OpenedDocument(const std::filesystem::path& record) {
  // Waits at most 200 times 50 ms, about ten seconds, and stops as soon as the record exists. If
  // it never appears the result is an empty string, and the comparison in the test fails.
  for (int tries = 0; tries < 200 && !std::filesystem::exists(record); ++tries) ::usleep(50000);
  return std::filesystem::exists(record) ? test::ReadBytes(record) : "";
}

TEST(HelpMenuManual, TheDesktopsOwnLauncherShowsOnlyWhatSomeProgramTakes) {
  // (case, default applications by type, a graphical browser, the manual that opens or "")
  const struct {
    const char* what;
    const char* pdfApplication;
    const char* htmlApplication;
    bool browser;
    const char* opened;
  } cases[] = {
      {"a PDF viewer", "org.gnome.Evince.desktop", "", false, "manual.pdf"},
      {"no PDF viewer, a default for HTML", "", "firefox-esr.desktop", false, "manual.html"},
      {"no PDF viewer, a web browser", "", "", true, "manual.html"},
      {"nothing to show either", "", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    std::filesystem::create_directory(folder / "help");
    test::WriteBytes(folder / "help" / "manual.pdf", "%PDF");
    test::WriteBytes(folder / "help" / "manual.html", "<html>");
    const auto bin = folder / "bin";
    std::filesystem::create_directory(bin);
    const auto record = folder / "opened";
    // The text goes to a ".part" file that is then renamed, so the waiting test cannot read a
    // half-written record. mv needs its full path because PATH holds just the bin folder, and
    // printf adds no line break that would spoil the comparison.
    WriteCommand(bin / "xdg-open", "printf %s \"$1\" > '" + record.string() + ".part'\n" +
                                       "/bin/mv '" + record.string() + ".part' '" +
                                       record.string() + "'\n");
    // Answers by the type in the third argument. With an empty application name it prints a blank
    // line, which stands for a type without a default application.
    WriteCommand(bin / "xdg-mime", std::string("case \"$3\" in\n") +
                                       "  application/pdf) echo '" + c.pdfApplication + "' ;;\n" +
                                       "  text/html) echo '" + c.htmlApplication + "' ;;\n" +
                                       "esac\n");
    // The browser only has to be found as an executable command. The document still goes through
    // xdg-open, which writes the record.
    if (c.browser) WriteCommand(bin / "x-www-browser", "exit 0\n");
    SearchPath path(bin);

    test::RecordingSink sink;
    // Both manuals exist in each case, so the choice depends on the applications alone: without a
    // PDF viewer the menu must move on to HTML before it launches anything.
    HelpMenu(folder.path(), sink).Manual1Click(Owner());
    if (*c.opened != '\0') {
      EXPECT_TRUE(sink.shown.empty());
      EXPECT_EQ(OpenedDocument(record), (folder / "help" / c.opened).string());
    } else {
      ASSERT_EQ(sink.shown.size(), 1u);
      EXPECT_EQ(sink.shown[0].text, S("ファイルのオープンエラーが発生しました！"));
      EXPECT_FALSE(std::filesystem::exists(record)) << "the launcher was not asked";
    }
  }
}
#endif

// Puts the address on the seventh line, after a blank line and with mixed line breaks. The "five
// lines" case below ends before that line.
std::string LinkFile(const std::string& address) {
  return "<html>\n<head>\n\n<title>t</title>\n</head>\r\n<body>\n" + address + "\n</body>\n";
}

void ExpectError(const test::RecordingSink& sink) {
  // A fatal failure here leaves this helper only; the calling test goes on with its next
  // statement.
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].text, S("エラーが発生したため、処理を中止します！"));
  EXPECT_EQ(sink.shown[0].caption, S("エラー"));
  EXPECT_EQ(sink.shown[0].flags, 0x10u);
  EXPECT_EQ(sink.shown[0].owner, Owner());
}

TEST(HelpMenuLinks, EachItemOpensTheAddressInItsOwnFile) {
  test::TempDir cwd;
  test::WriteBytes(cwd / kNewestLinkFile, LinkFile("https://norven.example.jp/download/"));
  test::WriteBytes(cwd / kWebSiteLinkFile, LinkFile("https://norven.example.jp/"));
  test::WriteBytes(cwd / kRagnoteLinkFile, LinkFile("http://ragnote.example.jp/"));
  InFolder in(cwd.path());
  RecordingOpener opener;
  test::RecordingSink sink;
  // The program folder does not exist, which shows that the links do not depend on it.
  HelpMenu menu("/nowhere", sink, opener);

  menu.Newest1Click(Owner());
  menu.MyWebSite1Click(Owner());
  menu.MyWebSite2Click(Owner());
  EXPECT_TRUE(sink.shown.empty());
  ASSERT_EQ(opener.requests.size(), 3u);
  EXPECT_EQ(opener.requests[0].target, "https://norven.example.jp/download/");
  EXPECT_EQ(opener.requests[1].target, "https://norven.example.jp/");
  EXPECT_EQ(opener.requests[2].target, "http://ragnote.example.jp/");
  // A web address is opened without a working directory, unlike the manual, which is opened with
  // the help folder.
  for (const auto& r : opener.requests) EXPECT_EQ(r.workingDirectory, "");
}

TEST(HelpMenuLinks, EveryFailureGivesTheOneErrorMessage) {
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: no link file
    bool desktopAccepts;
    // Whether the opener may be reached at all. A path or a file: address has to be turned down
    // before that, so only the refused web address counts one request.
    bool asked;
  } cases[] = {
      {"no link file", std::nullopt, true, false},
      {"five lines", "<html>\n<head>\n</head>\n<body>\n</body>\n", true, false},
      {"a program instead of an address", LinkFile("/usr/bin/xterm"), true, false},
      {"a local file address", LinkFile("file:///etc/passwd"), true, false},
      {"the desktop refuses", LinkFile("https://norven.example.jp/"), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir cwd;
    if (c.file) test::WriteBytes(cwd / kNewestLinkFile, *c.file);
    InFolder in(cwd.path());
    RecordingOpener opener;
    opener.accepts = [&](const RecordingOpener::Request&) { return c.desktopAccepts; };
    test::RecordingSink sink;
    HelpMenu("/nowhere", sink, opener).Newest1Click(Owner());
    EXPECT_EQ(opener.requests.size(), c.asked ? 1u : 0u);
    ExpectError(sink);
  }
}

TEST(HelpMenuLinks, AFolderInPlaceOfTheFileIsAnError) {
  test::TempDir cwd;
  // Something with the right name exists here, so testing for existence is not enough: the failure
  // has to be noticed when the content is read.
  std::filesystem::create_directory(cwd / kWebSiteLinkFile);
  InFolder in(cwd.path());
  RecordingOpener opener;
  test::RecordingSink sink;
  HelpMenu("/nowhere", sink, opener).MyWebSite1Click(Owner());
  EXPECT_TRUE(opener.requests.empty());
  ExpectError(sink);
}

// The link files shipped with the program name web pages the menu can open.
TEST(SuppliedLinkFiles, NameWebAddresses) {
  for (const char* name : {kNewestLinkFile, kWebSiteLinkFile, kRagnoteLinkFile}) {
    const std::string bytes =
        test::ReadBytes(std::filesystem::path(NORVEN_SOURCE_DIR) / "links" / PathFromUtf8(name));
    ASSERT_FALSE(bytes.empty()) << name;
    const std::optional<std::string> address = LinkFileWebAddress(bytes);
    ASSERT_TRUE(address.has_value()) << name;
    // Stricter than the menu, which also opens http addresses, as the test with three items shows.
    EXPECT_TRUE(address->starts_with("https://")) << *address;
    // The page shows the same address it names, so a browser opening the file leads there too.
    EXPECT_NE(bytes.find("href=\"" + *address + "\""), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace norven
