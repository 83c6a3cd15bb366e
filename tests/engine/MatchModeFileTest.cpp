/*
 * Pins how data/setup.dat stores the match mode in its first line. Reading can also write: a
 * missing file is created and an unknown first line is repaired, both with the default mode.
 * Content without any line raises an error and is left alone. A MatchModeFile remembers the
 * encoding it read, so the bytes of a later write depend on what that same object read before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Cp932.h"
#include "platform/PlatformError.h"
#include "engine/MatchModeFile.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using test::U;

const std::string kAll = S("住所照合チェック処理：すべての照合を行う");
const std::string kSkip = S("住所照合チェック処理：都道府県名の照合を省略する");
const std::string kNone = S("住所照合チェック処理：照合を行わない");
// The UTF-8 byte order mark.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

class MatchModeFileTest : public ::testing::Test {
 protected:
  // Runs after file_ is built, so constructing a MatchModeFile must work while data/ does not
  // exist yet.
  MatchModeFileTest() { std::filesystem::create_directory(dir_ / "data"); }
  std::filesystem::path File() const { return dir_ / "data" / "setup.dat"; }
  std::string Content() const { return test::ReadBytes(File()); }
  void Put(const std::string& bytes) const { test::WriteBytes(File(), bytes); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
      names.push_back(e.path().filename().string());
    return names;
  }

  // Declared before file_, which is initialised from its path.
  test::TempDir dir_;
  MatchModeFile file_{dir_.path()};
};

TEST_F(MatchModeFileTest, LinesAndStartLevels) {
  EXPECT_EQ(MatchModeLine(MatchMode::All), kAll);
  EXPECT_EQ(MatchModeLine(MatchMode::SkipPrefecture), kSkip);
  EXPECT_EQ(MatchModeLine(MatchMode::NoMatching), kNone);
  // Levels on the scale of MatchAddress: 0 starts with the prefecture, 1 with the city, and 4 is
  // already a full match, so nothing is left to compare.
  EXPECT_EQ(MatchModeStartLevel(MatchMode::All), 0);
  EXPECT_EQ(MatchModeStartLevel(MatchMode::SkipPrefecture), 1);
  EXPECT_EQ(MatchModeStartLevel(MatchMode::NoMatching), 4);
  EXPECT_EQ(file_.Path(), File());
}

TEST_F(MatchModeFileTest, MissingFileIsCreatedWithTheDefault) {
  EXPECT_EQ(file_.Read(), MatchMode::All);
  EXPECT_EQ(Content(), kAll + "\r\n");
}

TEST_F(MatchModeFileTest, ReadsAndRepairs) {
  struct Case {
    std::string content;
    MatchMode mode;
    std::string afterwards;
  };
  // A valid first line leaves the file untouched to the byte, whatever its line end and whatever
  // follows. The match is exact: a trailing blank, a half-width colon or an empty first line costs
  // the whole content, which becomes the default line. A repair keeps the encoding found, and the
  // UTF-16 case spells out FF FE itself in place of the first two encoded bytes.
  const Case cases[] = {
      {kSkip + "\r\n", MatchMode::SkipPrefecture, kSkip + "\r\n"},
      {kNone, MatchMode::NoMatching, kNone},
      {kNone + "\nother\r\n", MatchMode::NoMatching, kNone + "\nother\r\n"},
      {kSkip + "\rother", MatchMode::SkipPrefecture, kSkip + "\rother"},
      {kSkip + " \r\n", MatchMode::All, kAll + "\r\n"},
      {S("住所照合チェック処理:照合を行わない") + "\r\n", MatchMode::All, kAll + "\r\n"},
      {"\r\n" + kNone + "\r\n", MatchMode::All, kAll + "\r\n"},
      {kUtf8Mark + Cp932ToUtf8(kNone) + "\r\n", MatchMode::NoMatching,
       kUtf8Mark + Cp932ToUtf8(kNone) + "\r\n"},
      {kUtf8Mark + "x\r\n", MatchMode::All, kUtf8Mark + Cp932ToUtf8(kAll) + "\r\n"},
      {std::string("\xFF\xFEx\0\r\0\n\0", 8), MatchMode::All,
       std::string("\xFF\xFE", 2) +
           EncodeTextBytes(kAll + "\r\n", TextEncoding::Utf16LE).substr(2)},
  };
  for (const auto& c : cases) {
    Put(c.content);
    // A new reader for each case, as one that is reused could carry over the encoding of the case
    // before.
    MatchModeFile reader(dir_.path());
    EXPECT_EQ(reader.Read(), c.mode) << U(c.content);
    EXPECT_EQ(Content(), c.afterwards) << U(c.content);
  }
}

TEST_F(MatchModeFileTest, FileWithoutLinesFailsAndStaysAsItIs) {
  // An empty file and files holding just a mark. Unlike a missing file, these are not filled with
  // the default.
  for (const std::string& content : {std::string(), kUtf8Mark, std::string("\xFF\xFE")}) {
    Put(content);
    try {
      file_.Read();
      ADD_FAILURE() << "no error for " << content.size() << " bytes";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.Kind(), kListIndexError);
    }
    EXPECT_EQ(Content(), content);
  }
}

TEST_F(MatchModeFileTest, WriteReplacesTheWholeFile) {
  Put(kNone + "\r\nold second line\r\n");
  // A write drops the second line, which a read would have kept.
  file_.Write(MatchMode::SkipPrefecture);
  EXPECT_EQ(Content(), kSkip + "\r\n");
  // The reader that read a marked file writes it back with the mark; another one writes cp932.
  Put(kUtf8Mark + Cp932ToUtf8(kAll) + "\r\n");
  MatchModeFile marked(dir_.path());
  ASSERT_EQ(marked.Read(), MatchMode::All);
  marked.Write(MatchMode::NoMatching);
  EXPECT_EQ(Content(), kUtf8Mark + Cp932ToUtf8(kNone) + "\r\n");
  MatchModeFile(dir_.path()).Write(MatchMode::All);
  EXPECT_EQ(Content(), kAll + "\r\n");
}

TEST_F(MatchModeFileTest, WriteNeverLeavesAHalfWrittenFile) {
  // The new content goes to a new file that replaces the old one: the old file's content is never
  // cut short (a second name of it still shows the old content), and no temporary file remains.
  Put(kNone + "\r\n");
  std::filesystem::create_hard_link(File(), dir_ / "old-name");
  file_.Write(MatchMode::SkipPrefecture);
  EXPECT_EQ(Content(), kSkip + "\r\n");
  EXPECT_EQ(test::ReadBytes(dir_ / "old-name"), kNone + "\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"setup.dat"});

  // When the write fails, the file stays as it was.
  std::filesystem::remove(File());
  // A folder under the file's name cannot be replaced by a file, so the write fails. The entry
  // list then shows that a failed write leaves no temporary file either.
  std::filesystem::create_directory(File());
  EXPECT_THROW(file_.Write(MatchMode::All), PlatformError);
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_EQ(Entries(), std::vector<std::string>{"setup.dat"});
}

TEST_F(MatchModeFileTest, MissingDataFolderIsAnError) {
  // Works because data/ is still empty here: remove does not delete a folder with content. Neither
  // call below may bring the folder back.
  std::filesystem::remove(dir_ / "data");
  EXPECT_THROW(file_.Read(), PlatformError);
  EXPECT_THROW(file_.Write(MatchMode::All), PlatformError);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
}

TEST_F(MatchModeFileTest, FileAtAnyPath) {
  // The path is used as given, without data/setup.dat added, and a missing file is created here
  // too.
  MatchModeFile file = MatchModeFile::AtPath(dir_ / "elsewhere.dat");
  EXPECT_EQ(file.Read(), MatchMode::All);
  EXPECT_EQ(test::ReadBytes(dir_ / "elsewhere.dat"), kAll + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace norven
