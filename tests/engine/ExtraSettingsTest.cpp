/*
 * Pins the text form of the extra settings and the behaviour of the file that holds them. Parsing
 * and formatting are tried on plain byte strings first, then ExtraSettingsFile reads and writes in
 * a fresh temporary folder. Lines with unknown keys travel along inside the settings, so a read
 * followed by a write keeps them. Malformed content raises PlatformError instead of falling back
 * to the defaults.
 */
#include "engine/ExtraSettings.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::U;

TEST(ExtraSettingsTest, ParsesGoodFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    ExtraSettings expected;
  };
  // CR LF, LF and a lone CR all end a line, and the last line may go without. A key that is absent
  // stays off.
  const Case cases[] = {
      {"empty", "", {}},
      {"both on", "business-codes=on\r\ntolerant=on\r\n", {true, true, {}}},
      {"both off", "business-codes=off\ntolerant=off", {false, false, {}}},
      {"one key", "tolerant=on\r", {false, true, {}}},
      {"comments and others kept",
       "# note\r\n\r\nfuture-thing=42\r\nbusiness-codes=on\r\n",
       {true, false, {"# note", "", "future-thing=42"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseExtraSettings(c.bytes, "x"), c.expected);
  }
}

TEST(ExtraSettingsTest, DamagedFilesNameTheLine) {
  struct Case {
    std::string bytes;
    std::string inMessage;  // UTF-8
  };
  // Stricter than "unknown lines are kept": a line without "=", a repeated key, a blank before "="
  // and an upper-case value all fail. The explicit length 13 keeps the NUL in the string, which
  // would otherwise end there.
  const Case cases[] = {
      {"business-codes", "1 行目"},
      {"tolerant=on\r\nbusiness-codes=yes\r\n", "2 行目"},
      {"tolerant=on\ntolerant=off\n", "2 行目"},
      {"tolerant =on\n", "1 行目"},
      {"=on\n", "1 行目"},
      {"tolerant=ON\n", "1 行目"},
      {"business-codes=on\n\x81\x40=on\n", "2 行目"},
      {std::string("tolerant=on\0\n", 13), "1 行目"},
      {std::string("\xEF\xBB\xBFtolerant=on\n"), "1 行目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    try {
      ParseExtraSettings(c.bytes, "settings.dat");
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.Kind(), kSettingsFormatError);
      EXPECT_NE(U(e.what()).find(c.inMessage), std::string::npos) << U(e.what());
      EXPECT_NE(U(e.what()).find("settings.dat"), std::string::npos);
    }
  }
}

TEST(ExtraSettingsTest, FormatRoundTrips) {
  // Known keys come first in a fixed order, the kept lines after them; defaults are written out as
  // "off".
  const ExtraSettings settings{true, false, {"# kept", "later-key=x"}};
  const std::string bytes = FormatExtraSettings(settings);
  EXPECT_EQ(bytes, "business-codes=on\r\ntolerant=off\r\n# kept\r\nlater-key=x\r\n");
  EXPECT_EQ(ParseExtraSettings(bytes, "x"), settings);
  EXPECT_EQ(FormatExtraSettings({}), "business-codes=off\r\ntolerant=off\r\n");
}

class ExtraSettingsFileTest : public ::testing::Test {
 protected:
  // Lists whatever is in the folder, so a leftover temporary file would show up.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(e.path().filename().string());
    return names;
  }
  // Must stay ahead of file_, whose initialiser uses its path.
  test::TempDir dir_;
  ExtraSettingsFile file_{dir_.path()};
};

TEST_F(ExtraSettingsFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
  EXPECT_EQ(file_.Path(), dir_ / "settings.dat");
  EXPECT_EQ(file_.Read(), ExtraSettings{});
  EXPECT_TRUE(Entries().empty());
}

TEST_F(ExtraSettingsFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
  // The keys stand in the other order here; the write puts them into its own order and keeps
  // other=1.
  test::WriteBytes(file_.Path(), "tolerant=on\r\nbusiness-codes=off\r\nother=1\r\n");
  ExtraSettings settings = file_.Read();
  settings.businessCodes = true;
  file_.Write(settings);
  EXPECT_EQ(test::ReadBytes(file_.Path()), "business-codes=on\r\ntolerant=on\r\nother=1\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"settings.dat"});
}

TEST_F(ExtraSettingsFileTest, DamagedFileFailsAndStaysAsItWas) {
  const std::string damaged = "business-codes=maybe\r\n";
  test::WriteBytes(file_.Path(), damaged);
  EXPECT_THROW(file_.Read(), PlatformError);
  EXPECT_EQ(test::ReadBytes(file_.Path()), damaged);
}

TEST_F(ExtraSettingsFileTest, FolderAtThePathFailsBothWays) {
  // A folder is not a missing file: reading it must not give defaults.
  std::filesystem::create_directory(file_.Path());
  EXPECT_THROW(file_.Read(), PlatformError);
  EXPECT_THROW(file_.Write({}), PlatformError);
}

}  // namespace
}  // namespace norven
