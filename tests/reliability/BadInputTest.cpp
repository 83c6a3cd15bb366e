// One table: each bad input the command gets, the exit status and message the user sees, and a
// check that nothing was lost — the address book and the postal data byte-identical, an existing
// output never overwritten, setup.dat unchanged or holding a settings line, no work folder left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "engine/MatchModeFile.h"
#include "tests/run/PostalFixture.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
namespace fs = std::filesystem;

// The folders of one case: data/ with the invented postal file, the book, the output, and a
// private temporary folder for the command's work folder.
struct Scene {
  // Must stay the first member: the paths below are built from it, and members are initialised in
  // the order of their declaration.
  test::TempDir root;
  fs::path data = root / "data";
  fs::path book = root / "book.csv";
  fs::path output = root / "out.csv";
  fs::path tmp = root / "tmp";
  std::vector<std::string> args;  // added to the default arguments
  std::string bookArgument;       // the book as the command line names it: book when empty
  std::string stdinPath = "/dev/null";
  std::vector<std::string> env;   // the environment added: TMPDIR=tmp when empty
};

// One row of the table. prepare runs after the good book and the postal data have been written, so
// it changes only what its case is about: files on disk, or the paths, arguments and environment
// in the Scene.
struct BadInput {
  const char* name;
  std::function<void(Scene&)> prepare;
  int status;
  const char* message;  // expected in stderr (UTF-8); "" for none
};

// The postal code is field 2 and the address field 3, as the default arguments of the test say.
const std::string kGoodBook = "name,postal,address\r\nx,999-0001,甲県乙市丙町1\r\n";

// Book converts its text to Shift_JIS; Bytes writes what it is given, for content that is not
// valid text.
void Book(Scene& s, const std::string& utf8) { test::WriteBytes(s.book, S(utf8)); }
void Bytes(Scene& s, const std::string& bytes) { test::WriteBytes(s.book, bytes); }

// A book of a million lines ended by lineBreak, the fifth opening a quote that is never closed.
std::function<void(Scene&)> QuoteLeftOpenAtLineFive(const std::string& lineBreak) {
  // lineBreak is captured by copy because the function runs long after the table, and the string
  // passed in, were made.
  return [lineBreak](Scene& s) {
    std::string book;
    for (int i = 0; i < 1000000; ++i) book += (i == 4 ? "\"x,9990001,y" : "x,9990001,y") + lineBreak;
    Bytes(s, book);
  };
}

// Takes the bytes out by shifting, so the result does not depend on the machine's byte order: "x"
// gives 78 00 in little endian and 00 78 otherwise. No mark is written; a caller that wants one
// puts it in front.
std::string Utf16(const std::u16string& text, bool littleEndian) {
  std::string out;
  for (char16_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += littleEndian ? lo : hi;
    out += littleEndian ? hi : lo;
  }
  return out;
}

const std::vector<BadInput>& Cases() {
  static const std::vector<BadInput> cases = {
      {"MissingBook", [](Scene& s) { s.book = s.root / "missing.csv"; }, 1, "missing.csv"},
      {"EmptyBook", [](Scene& s) { Bytes(s, ""); }, 0, ""},
      {"BookIsAFolder",
       [](Scene& s) {
         // The good book is already there and has to go before a folder can take its name.
         fs::remove(s.book);
         fs::create_directory(s.book);
       },
       1, "book.csv"},
      {"UnreadableBook",  // a link loop cannot be opened, even by root
       [](Scene& s) {
         fs::remove(s.book);
         fs::create_symlink(s.root / "loop", s.book);
         fs::create_symlink(s.book, s.root / "loop");
       },
       1, "book.csv"},
      {"BinaryGarbage",
       [](Scene& s) {
         std::string bytes;
         // The same bytes in every run, with values from 3 to 253: no NUL, and no FE or FF that
         // could form a UTF-16 mark. 251 is prime, so any 251 bytes in a row hold each value once,
         // quotes, commas and line breaks included.
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251 + 3);
         Bytes(s, bytes);
       },
       1, "CSVファイル内の書式に誤りがあるようです！確認してください。"},
      {"InvalidShiftJis",
       [](Scene& s) { Bytes(s, "a,999-0001,\x82\x82\xFF\x85\x40\x80\r\nb,9990001,\xE0\r\n"); }, 0,
       ""},
      {"Utf16WithMark",
       [](Scene& s) {
         Bytes(s, "\xFF\xFE" + Utf16(u"x,999-0001,甲県乙市丙町1\r\n", true));
       },
       0, ""},
      {"Utf16WithoutMark",  // read as Shift_JIS: its NUL bytes end every field list early
       [](Scene& s) { Bytes(s, Utf16(u"x,999-0001,甲県\r\n", true)); }, 1,
       "CSVファイル内の書式に誤りがあるようです！確認してください。"},
      // A record line has a limit: beyond it the run stops at that line, without reading on.
      {"FiftyMegabyteLine",
       [](Scene& s) { Bytes(s, "x,9990001," + std::string(50u << 20, 'a') + "\r\n"); }, 1,
       "record line 1: CSVファイル内の書式に誤りがあるようです！確認してください。 (the record line "
       "is longer than 8388608 bytes"},
      {"EndlessBook", [](Scene& s) { s.bookArgument = "/dev/zero"; }, 1,
       "/dev/zero: record line 1: CSVファイル内の書式に誤りがあるようです！"},
      // A quote left open joins the rest of the book: the same error at the same line, within the
      // run's time limit, whatever line breaks the book uses (a million lines: a cut search that
      // crosses the book again for every line takes minutes).
      {"QuoteLeftOpenLineFeeds", QuoteLeftOpenAtLineFive("\n"), 1,
       "record line 5: CSVファイル内の書式に誤りがあるようです！"},
      {"QuoteLeftOpenCarriageReturns", QuoteLeftOpenAtLineFive("\r"), 1,
       "record line 5: CSVファイル内の書式に誤りがあるようです！"},
      {"AddressTooLongToFold",
       [](Scene& s) {
         // The address has 100004 bytes: more than the 65536 in the message, but far below the
         // limit of a record line, so it is the address limit that ends the run.
         Bytes(s, "x,9990001," + S("丁県") + std::string(100000, 'a') + "\r\n");
         s.args = {"--tolerant"};
       },
       1, "record line 1: CSVファイル内の書式に誤りがあるようです！確認してください。 (the address "
          "is longer than 65536 bytes"},
      {"MillionEmptyLines", [](Scene& s) { Bytes(s, std::string(2000000, '\n')); }, 0, ""},
      {"TooFewFields",
       [](Scene& s) { Book(s, "x,9990001,甲県乙市丙町\r\ny,9990001\r\n"); }, 1,
       "record line 2: CSVファイル内の書式に誤りがあるようです！"},
      {"MoreFieldsThanChosen", [](Scene& s) { Book(s, "x,9990001,甲県乙市丙町,a,b,c,d\r\n"); },
       0, ""},
      {"MissingDataFolder", [](Scene& s) { fs::remove_all(s.data); }, 1, "KEN_ALL.CSV"},
      {"MissingPostalData", [](Scene& s) { fs::remove(s.data / "KEN_ALL.CSV"); }, 1,
       "KEN_ALL.CSV"},
      {"EmptyPostalData", [](Scene& s) { test::WriteBytes(s.data / "KEN_ALL.CSV", ""); }, 0, ""},
      {"PostalDataCutMidLine",
       [](Scene& s) {
         const auto file = s.data / "KEN_ALL.CSV";
         std::string bytes = test::ReadBytes(file);
         // The postal data must be longer than 40 bytes: for a shorter file the subtraction would
         // wrap around and substr would keep everything.
         test::WriteBytes(file, bytes.substr(0, bytes.size() - 40));
       },
       1, "アプリケーションを終了します！"},
      {"PostalDataNotShiftJis",  // UTF-8 without a mark: read as the UTF-8 edition
       [](Scene& s) {
         const auto file = s.data / "KEN_ALL.CSV";
         test::WriteBytes(file, test::U(test::ReadBytes(file)));
       },
       0, ""},
      {"Utf8EditionWithMark",
       [](Scene& s) {
         const auto file = s.data / "KEN_ALL.CSV";
         // KEN_ALL.CSV is used when both editions are there, as BothEditions shows, so it is
         // removed once its bytes have been copied.
         test::WriteBytes(s.data / "utf_ken_all.csv", "\xEF\xBB\xBF" + test::U(test::ReadBytes(file)));
         fs::remove(file);
       },
       0, ""},
      {"Utf8EditionCutMidCharacter",
       [](Scene& s) {
         const auto file = s.data / "KEN_ALL.CSV";
         const std::string utf8 = test::U(test::ReadBytes(file));
         // With the quote at position q, a three-byte character before it fills q-3 to q-1; ending
         // the file at q-2 keeps only its first byte.
         const size_t cut = utf8.rfind("\"", utf8.size() - 40) - 2;  // inside the character before
         test::WriteBytes(s.data / "utf_ken_all.csv", utf8.substr(0, cut));
         fs::remove(file);
       },
       1, "utf_ken_all.csv"},
      {"BothEditions",
       [](Scene& s) {
         test::WriteBytes(s.data / "utf_ken_all.csv", "not used");
         s.args = {"--business-codes"};  // no JIGYOSYO.CSV: noted, not an error
       },
       0, ""},
      {"BusinessCodesCutMidLine",
       [](Scene& s) {
         // The first record is complete, so the error comes from the second, which ends inside an
         // open quote.
         test::WriteBytes(s.data / "JIGYOSYO.CSV",
                          S("13101,\"ｶﾌﾞ\",\"株式会社\",\"甲県\",\"乙市\",\"丙町\",\"1\",\"9998001\","
                            "\"999  \",\"乙\",0,0,0\r\n13101,\"ｶﾌﾞ\",\"株式"));
         s.args = {"--business-codes"};
       },
       1, "JIGYOSYO.CSV"},
      {"BusinessCodesIsAFolder",
       [](Scene& s) {
         fs::create_directory(s.data / "JIGYOSYO.CSV");
         // Here the settings file turns the business codes on, not the command line as in the
         // neighbouring cases.
         test::WriteBytes(s.data / "settings.dat", "business-codes=on\r\n");
       },
       1, "JIGYOSYO.CSV"},
      {"DamagedSettingsFile",
       [](Scene& s) { test::WriteBytes(s.data / "settings.dat", "business-codes=maybe\r\n"); }, 1,
       "settings.dat"},
      {"SettingsFileNotText",
       [](Scene& s) { test::WriteBytes(s.data / "settings.dat", std::string("\0\xFF\xFE", 3)); }, 1,
       "settings.dat"},
      {"BookUtf8ForcedOnShiftJis",
       [](Scene& s) {
         // The book is Shift_JIS while the option insists on UTF-8; bytes that do not fit the
         // chosen encoding do not make the run fail.
         Book(s, "x,999-0001,甲県乙市丙町1\r\n");
         s.args = {"--input-encoding", "utf-8"};
       },
       0, ""},
      {"ZeroByteSettingsFile", [](Scene& s) { test::WriteBytes(s.data / "setup.dat", ""); }, 1,
       "アプリケーションを終了します！"},
      {"ReadOnlySettingsFileToRepair",
       [](Scene& s) {
         // The content calls for a repair, which the missing write permission must prevent; the
         // message then names the file.
         test::WriteBytes(s.data / "setup.dat", "not a setting\r\n");
         ::chmod((s.data / "setup.dat").c_str(), 0444);
       },
       1, "setup.dat"},
      {"SettingsFileIsAFolder", [](Scene& s) { fs::create_directory(s.data / "setup.dat"); }, 1,
       "setup.dat"},
      {"OutputFolderMissing",
       [](Scene& s) { s.output = s.root / "no-such-folder" / "out.csv"; }, 1, "out.csv"},
      {"OutputUnderAFile",
       [](Scene& s) {
         test::WriteBytes(s.root / "plain", "x");
         s.output = s.root / "plain" / "out.csv";
       },
       1, "out.csv"},
      {"OutputExists", [](Scene& s) { test::WriteBytes(s.output, "keep me"); }, 1, "--force"},
      {"OutputIsStandardInputsFileForced",
       [](Scene& s) {
         s.output = s.book;
         // The book comes in through standard input and the command line names it only as "-", so
         // comparing path arguments cannot show that the output is the same file. Not even --force
         // may allow it.
         s.stdinPath = s.book.string();
         s.bookArgument = "-";
         s.args = {"--force"};
       },
       1, "address book"},
      {"SettingsFileIsAFifo",
       [](Scene& s) { ::mkfifo((s.data / "settings.dat").c_str(), 0600); }, 1, "settings.dat"},
      {"SettingsFileLinksToAnEndlessDevice",
       [](Scene& s) { fs::create_symlink("/dev/zero", s.data / "settings.dat"); }, 1,
       "settings.dat"},
      {"SettingsFileTooLarge",
       [](Scene& s) {
         // A comment line has 18 bytes, so the loop ends after 3641 lines with 65538 bytes. Every
         // line is well formed, which leaves the size as the only reason to refuse the file.
         std::string comments;
         while (comments.size() <= 64 * 1024) comments += "# a comment line\r\n";
         test::WriteBytes(s.data / "settings.dat", comments + "tolerant=on\r\n");
       },
       1, "settings.dat"},
      {"MatchSettingFileTooLarge",
       [](Scene& s) {
         test::WriteBytes(s.data / "setup.dat",
                          S("住所照合チェック処理：すべての照合を行う\r\n") + std::string(100000, 'x'));
       },
       1, "setup.dat"},
      {"EmptyBusinessCodes",
       [](Scene& s) {
         // An empty business file is an error, unlike an empty KEN_ALL.CSV in EmptyPostalData.
         test::WriteBytes(s.data / "JIGYOSYO.CSV", "");
         s.args = {"--business-codes"};
       },
       1, "JIGYOSYO.CSV"},
      {"EmptyTmpdir", [](Scene& s) { s.env = {"TMPDIR="}; }, 0, ""},
      {"OutputIsTheBookForced",
       [](Scene& s) {
         // The same clash as with standard input above, this time with the book named openly.
         s.output = s.book;
         s.args = {"--force"};
       },
       1, "address book"},
  };
  return cases;
}

// GoogleTest finds this function through the namespace of BadInput and prints the case's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

// Sets up a good scene, lets the case spoil it, runs the real program once and compares the files
// with their state just before the run.
TEST_P(BadInputTest, UserSeesWhatWentWrongAndLosesNothing) {
  const BadInput& c = GetParam();
  Scene s;
  fs::create_directories(s.tmp);
  test::WritePostalFixture(s.data);
  Book(s, kGoodBook);
  c.prepare(s);

  // Gives no value for whatever is not a regular file. Reading a FIFO could block and reading
  // /dev/zero would never end, and the error code keeps a link loop from throwing.
  auto snapshot = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) ? std::optional(test::ReadBytes(p)) : std::nullopt;
  };
  // Taken after prepare, so that the damaged files themselves are what must come through
  // unchanged.
  const auto bookBefore = snapshot(s.book);
  const auto postalBefore = snapshot(s.data / "KEN_ALL.CSV");
  const auto settingsBefore = snapshot(s.data / "setup.dat");
  const auto extraSettingsBefore = snapshot(s.data / "settings.dat");
  const auto outputBefore = snapshot(s.output);

  std::vector<std::string> argv = {NORVEN_CHECK_BINARY, "--data-dir", s.data.string(),
                                   "--postal", "2", "--address", "3", "--quiet",
                                   "--output", s.output.string()};
  // The case's arguments follow the default ones, and the book comes last as the only argument
  // without an option.
  argv.insert(argv.end(), s.args.begin(), s.args.end());
  argv.push_back(s.bookArgument.empty() ? s.book.string() : s.bookArgument);
  // A case with its own environment does not get TMPDIR=tmp as well, or EmptyTmpdir could not pass
  // an empty value.
  const std::vector<std::string> env =
      s.env.empty() ? std::vector<std::string>{"TMPDIR=" + s.tmp.string()} : s.env;
  const test::ProgramRun run =
      test::WaitForProgram(test::StartProgram(argv, s.root.path(), env, s.stdinPath), 60);

  EXPECT_EQ(run.status, c.status) << run.err;
  if (*c.message != '\0') {
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  if (c.status != 0) {
    EXPECT_NE(run.err, "") << "a failure must say why";
  }

  EXPECT_EQ(snapshot(s.book), bookBefore) << "the address book changed";
  EXPECT_EQ(snapshot(s.data / "KEN_ALL.CSV"), postalBefore) << "the postal data changed";
  // Holds for successful runs too: no case expects a replacement, and those with --force name the
  // book itself as the output.
  if (outputBefore) {
    EXPECT_EQ(snapshot(s.output), outputBefore) << "an existing file was replaced";
  } else if (c.status != 0) {
    EXPECT_FALSE(fs::exists(s.output)) << "a failed run left an output behind";
  }
  const auto settingsAfter = snapshot(s.data / "setup.dat");
  // The program may create or repair setup.dat, so a change is allowed if the result is exactly
  // one line for one of the three match modes. Without a regular file afterwards there is nothing
  // to read.
  if (settingsAfter != settingsBefore && settingsAfter) {
    const auto lines = LoadTextFile(s.data / "setup.dat").lines;
    // ASSERT, not EXPECT: the test has to stop here when the file is empty, because lines[0] is
    // read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0] == MatchModeLine(MatchMode::All) ||
                lines[0] == MatchModeLine(MatchMode::SkipPrefecture) ||
                lines[0] == MatchModeLine(MatchMode::NoMatching));
  }
  EXPECT_EQ(snapshot(s.data / "settings.dat"), extraSettingsBefore) << "settings.dat changed";
  // Applies to failed runs as well: the command has to remove its work folder on every way out.
  EXPECT_TRUE(fs::is_empty(s.tmp)) << "a work folder was left behind";
  // 1 << 20 kilobytes are 1 GiB. A run that gathered the endless book in memory would pass this
  // mark.
  EXPECT_LT(run.maxResidentKb, 1 << 20) << "memory must stay bounded, whatever the input";
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace norven
