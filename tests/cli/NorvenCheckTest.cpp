// Runs the built norven-check and looks at its exit status, output and messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/CommaText.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "tests/run/PostalFixture.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace norven {
namespace {

using test::S;
using V = std::vector<std::string>;

using Ran = test::ProgramRun;

// Each test gets a fresh folder holding the postal data and a five-record book that together
// produce every verdict. Args puts the usual column mapping in front of a test's own options, Run
// starts the program and collects its status and both output streams, and the tests compare these
// with header_ and rows_. The expected bytes are cp932, the encoding the export takes for a cp932
// book, so a comparison in UTF-8 has to convert them first.
class NorvenCheckTest : public ::testing::Test {
 protected:
  // The first record matches its code. The second has a code that converts to two towns, one of
  // which is its own. The third writes its code in full-width digits and names no known town,
  // which gives the partial verdict. The fourth has a code absent from the data, and the fifth an
  // address of another prefecture than its code.
  void SetUp() override {
    test::WritePostalFixture(dir_ / "data");
    test::WriteBytes(book_, S("氏名,郵便番号,住所,建物\r\n"
                              "山田 太郎,〒999-0001,甲県乙市丙町1-2,ハイツ 101\r\n"
                              "b,8880001,丁県戊市庚町,\r\n"
                              "c,９９９－０００２,甲県乙市どこか,\r\n"
                              "d,1234567,,\r\n"
                              "e,9990001,丁県,\r\n"));
  }

  // The program's path goes in front as the first argument. Passing another path runs a copy, as
  // DataFolderBesideTheProgramByDefault does.
  Ran Run(V args, const std::string& binary = NORVEN_CHECK_BINARY) {
    args.insert(args.begin(), binary);
    return test::RunProgram(args, dir_.path());
  }

  // The usual mapping of the fixture book.
  V Args(V extra) {
    // The columns follow the book written in SetUp, so a book with fewer than four fields in a
    // record fails with this mapping. Tests that need another data folder or mapping build their
    // own list, because an option such as --postal may be given only once.
    V args = {"--data-dir", (dir_ / "data").string(),
              "--header",   "--name",
              "1",          "--postal",
              "2",          "--address",
              "3",          "--address2",
              "4"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // Declared before book_, whose initializer uses it: members are initialized in the order of
  // declaration.
  test::TempDir dir_;
  const std::filesystem::path book_ = dir_ / "book.csv";
  // The comparison is byte for byte, so the half-width closing parenthesis in the fifth title must
  // stay as it is, unlike the full-width ones around it.
  const std::string header_ =
      S("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,診断結果\r\n");
  // The export has a fixed set of columns: the book's fourth field lands under the second address,
  // while the second name and the third and fourth address, which Args does not map, stay empty.
  // The postal code keeps the spelling of the book, with its mark, hyphen or full-width digits.
  // Changing a record in SetUp means changing its row here.
  const V rows_ = {
      S("山田 太郎,,〒999-0001,甲県乙市丙町1-2,ハイツ 101,,,甲県乙市丙町,ＯＫ！\r\n"),
      S("b,,8880001,丁県戊市庚町,,,,丁県戊市己町／丁県戊市庚町,ＯＫ！\r\n"),
      S("c,,９９９－０００２,甲県乙市どこか,,,,甲県乙市≪町域名の特定不可≫,一部を除きＯＫ！\r\n"),
      S("d,,1234567,,,,,？,住所変換エラー！\r\n"),
      S("e,,9990001,丁県,,,,甲県乙市丙町,住所アンマッチ！\r\n"),
  };
};

// The export goes to standard output and the summary to standard error, so the export can be piped
// on without the counts mixed in.
TEST_F(NorvenCheckTest, WritesTheExportToStandardOutputAndASummary) {
  const std::string bookBefore = test::ReadBytes(book_);
  const Ran ran = Run(Args({book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, header_ + rows_[0] + rows_[1] + rows_[2] + rows_[3] + rows_[4]);
  // The partial verdict ends in the same characters as the full one. The counts differ, 1 and 2,
  // so the search for the full verdict with 2 cannot be met by the partial line.
  for (const char* line : {"records: 5\n", "住所変換エラー！: 1\n", "住所アンマッチ！: 1\n",
                           "一部を除きＯＫ！: 1\n", "ＯＫ！: 2\n", "time: "})
    EXPECT_NE(ran.err.find(line), std::string::npos) << line << " in\n" << ran.err;
  EXPECT_EQ(ran.err.find('\r'), std::string::npos) << "no progress bar off a terminal";
  EXPECT_EQ(test::ReadBytes(book_), bookBefore);
}

// The choice keeps the fourth and fifth record, in the order of the book. Converting the expected
// cp932 rows gives UTF-8 without a mark, which is what --encoding utf-8 writes.
TEST_F(NorvenCheckTest, ExportChoiceEncodingAndQuiet) {
  const Ran ran =
      Run(Args({"--export", "error+unmatched", "--encoding", "utf-8", "--quiet", book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, Cp932ToUtf8(header_ + rows_[3] + rows_[4]));
  EXPECT_EQ(ran.err, "");
}

// A list without prefectures, or one spelt as the tolerant match allows, gets a note after the
// summary pointing to the setting; the export is what it would be without the note, and a list
// that names them gets none.
TEST_F(NorvenCheckTest, NoteWhenMostRecordsFailForOneReason) {
  // The first two addresses lack the prefecture and the third has it, so 2 of 3 records fail for
  // that one reason.
  test::WriteBytes(book_, S("氏名,郵便番号,住所,建物\r\na,999-0001,乙市丙町1,\r\nb,8880001,戊市庚町,\r\n"
                            "c,8880001,丁県戊市庚町,\r\n"));
  const Ran ran = Run(Args({book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("note: 2 of 3 records are 住所アンマッチ！ only because their addresses "
                         "name no prefecture: --mode skip-prefecture"),
            std::string::npos)
      << ran.err;
  // --quiet drops the summary and the note together but leaves the export alone, so the quiet run
  // serves as the reference for the noisy one.
  EXPECT_EQ(ran.out, Run(Args({"--quiet", book_.string()})).out);
  EXPECT_EQ(Run(Args({"--quiet", book_.string()})).err, "");
  // With the tolerant match already on there is nothing to point to, and no note appears.
  EXPECT_EQ(Run(Args({"--tolerant", book_.string()})).err.find("note:"), std::string::npos);

  // Now one record of two lacks the prefecture; half of the records is not enough for the note.
  test::WriteBytes(book_,
                   S("氏名,郵便番号,住所,建物\r\na,999-0001,甲県乙市丙町1,\r\nb,8880001,戊市庚町,\r\n"));
  EXPECT_EQ(Run(Args({book_.string()})).err.find("note:"), std::string::npos);

  // Most records spelt in a way the tolerant match allows (塩釜 for the postal data's 塩竈).
  test::WriteBytes(dir_ / "data" / "KEN_ALL.CSV",
                   S("04203,\"985  \",\"9850001\",\"ﾐﾔｷﾞｹﾝ\",\"ｼｵｶﾞﾏｼ\",\"ｼﾝﾊﾏﾁｮｳ\",\"宮城県\","
                     "\"塩竈市\",\"新浜町\",0,0,0,0,0,0\r\n"));
  // A single record with the other spelling is already most of the book. It does name its
  // prefecture, so the note must point to --tolerant and not to --mode.
  test::WriteBytes(book_, S("氏名,郵便番号,住所,建物\r\na,9850001,宮城県塩釜市新浜町1,\r\n"));
  const Ran spelt = Run(Args({book_.string()}));
  EXPECT_NE(spelt.err.find("note: most records are 住所アンマッチ！, and most of those would pass "
                           "with --tolerant"),
            std::string::npos)
      << spelt.err;
}

// The added record has the code of one place and the address of another. The tolerant run finds
// the code that fits the address, 888-0001, and writes it in a tenth column; the verdict itself
// stays unmatched.
TEST_F(NorvenCheckTest, TolerantAddsTheSuggestedCodes) {
  test::WriteBytes(book_, test::ReadBytes(book_) + S("f,9990001,戊市己町,\r\n"));
  const Ran ran = Run(Args({"--tolerant", book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  // Cuts the two bytes of the line end, adds a comma and the codes, and puts the line end back.
  // With empty codes the comma remains, because each row must have as many fields as the title
  // line.
  auto tenth = [](const std::string& row, const char* codes) {
    return row.substr(0, row.size() - 2) + "," + S(codes) + "\r\n";
  };
  EXPECT_EQ(ran.out, S("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,"
                       "診断結果,推定郵便番号\r\n") +
                         tenth(rows_[0], "") + tenth(rows_[1], "") + tenth(rows_[2], "") +
                         tenth(rows_[3], "") + tenth(rows_[4], "") +
                         S("f,,9990001,戊市己町,,,,甲県乙市丙町,住所アンマッチ！,888-0001\r\n"));
  // Only the unmatched count rises, from 1 to 2, through the added record.
  for (const char* line : {"records: 6\n", "住所変換エラー！: 1\n", "住所アンマッチ！: 2\n",
                           "一部を除きＯＫ！: 1\n", "ＯＫ！: 2\n"})
    EXPECT_NE(ran.err.find(line), std::string::npos) << line << " in\n" << ran.err;
}

// The command line wins over settings.dat in both directions, and the file decides when the option
// is absent. The title line is enough to tell which setting was used: ten titles with the tolerant
// match, nine without.
TEST_F(NorvenCheckTest, TolerantFromTheSettingsFileUnlessTheCommandLineSays) {
  test::WriteBytes(dir_ / "data" / "settings.dat", "tolerant=on\r\n");
  const std::string tenTitles = S("氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,"
                                  "変換後住所,診断結果,推定郵便番号\r\n");
  EXPECT_EQ(Run(Args({"--quiet", book_.string()})).out.substr(0, tenTitles.size()), tenTitles);
  // header_ includes the line end, so a tenth title would break this comparison.
  EXPECT_EQ(Run(Args({"--quiet", "--tolerant=off", book_.string()})).out.substr(0, header_.size()),
            header_);
  test::WriteBytes(dir_ / "data" / "settings.dat", "tolerant=off\r\n");
  EXPECT_EQ(Run(Args({"--quiet", "--tolerant=on", book_.string()})).out.substr(0, tenTitles.size()),
            tenTitles);
}

// The file asks for every check while the option asks for none; the option holds for this run
// only, and the file must keep its bytes.
TEST_F(NorvenCheckTest, ModeOverridesTheSettingsFileWithoutWritingIt) {
  const auto settings = dir_ / "data" / "setup.dat";
  test::WriteBytes(settings, S("住所照合チェック処理：すべての照合を行う\r\n"));
  const Ran ran = Run(Args({"--mode", "none", "--export", "ok", "--quiet", book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  const V lines = SplitTextLines(ran.out);
  // The title line and four records make 5. Without address matching each code that converts
  // counts as ok, and only the fourth record's code does not.
  EXPECT_EQ(lines.size(), 5u) << "all but the code that does not convert";
  EXPECT_EQ(test::ReadBytes(settings), S("住所照合チェック処理：すべての照合を行う\r\n"));

  // The same result with the setting taken from the file and no --mode given.
  test::WriteBytes(settings, S("住所照合チェック処理：照合を行わない\r\n"));
  EXPECT_EQ(SplitTextLines(Run(Args({"--export", "ok", "--quiet", book_.string()})).out).size(),
            5u);
}

// Three runs on one path: the first creates the file, the second finds other content there and
// must refuse without touching it, and the third, with --force, must write the same bytes as the
// first.
TEST_F(NorvenCheckTest, OutputFileIsNeverReplacedWithoutForce) {
  const auto out = dir_ / "out.csv";
  Ran ran = Run(Args({"--quiet", "--output", out.string(), book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "");
  const std::string written = test::ReadBytes(out);
  EXPECT_EQ(written.substr(0, header_.size()), header_);

  test::WriteBytes(out, "keep me");
  ran = Run(Args({"--output", out.string(), book_.string()}));
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find(out.string() + ": exists"), std::string::npos) << ran.err;
  EXPECT_EQ(test::ReadBytes(out), "keep me");

  ran = Run(Args({"--quiet", "--output", out.string(), "--force", book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(test::ReadBytes(out), written);
}

// --force does not extend to a link, a FIFO or a folder.
TEST_F(NorvenCheckTest, ForceReplacesRegularFilesOnly) {
  const auto target = dir_ / "target.csv", link = dir_ / "link.csv", fifo = dir_ / "fifo";
  test::WriteBytes(target, "keep me");
  std::filesystem::create_symlink(target, link);
  // A FIFO without a reader blocks whoever opens it for writing, so the program has to look at the
  // kind of file before opening it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& out : {link, fifo, dir_.path()}) {
    const Ran ran = Run(Args({"--output", out.string(), "--force", book_.string()}));
    EXPECT_EQ(ran.status, 1) << out;
    EXPECT_NE(ran.err.find("not a regular file"), std::string::npos) << ran.err;
  }
  // Both are looked at: a replaced link would be a regular file by now, and a followed one would
  // have changed its target.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(target), "keep me");
}

// Even --force does not let the output take the place of its own input.
TEST_F(NorvenCheckTest, TheAddressBookIsNeverTheOutput) {
  const std::string before = test::ReadBytes(book_);
  const Ran ran = Run(Args({"--output", book_.string(), "--force", book_.string()}));
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("is the address book"), std::string::npos) << ran.err;
  EXPECT_EQ(test::ReadBytes(book_), before);
}

// Status 2 is for a command line that cannot be used, status 1 for trouble with files or data.
// Scripts can tell them apart, and the message is a single line with standard output left empty.
TEST_F(NorvenCheckTest, UsageErrorsExitWithTwo) {
  const V cases[] = {
      {},
      {"--postal", "1", "--name2", "2", book_.string()},
      {"--postal", "2", "--address", "2", book_.string()},
      {"--bogus", book_.string()},
  };
  for (const auto& args : cases) {
    const Ran ran = Run(args);
    EXPECT_EQ(ran.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
  EXPECT_NE(Run({"--postal", "2", "--address", "2", book_.string()})
                .err.find("選択した列は既に設定済みです！処理を中止して元の状態に戻します。"),
            std::string::npos);
  const Ran help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: norven-check"), std::string::npos);
}

TEST_F(NorvenCheckTest, DataErrorsExitWithOneAndNameTheFile) {
  // A column beyond the fields of the third record line.
  test::WriteBytes(dir_ / "short.csv", "h1,h2,h3,h4\r\na,9990001,x,y\r\nb,9990001\r\n");
  Ran ran = Run(Args({(dir_ / "short.csv").string()}));
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err,
            "norven-check: " + (dir_ / "short.csv").string() +
                ": record line 3: CSVファイル内の書式に誤りがあるようです！確認してください。\n");
  EXPECT_EQ(ran.out, "");

  // The system's own message for a missing file is also kept to one line that names the path.
  ran = Run(Args({(dir_ / "missing.csv").string()}));
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find((dir_ / "missing.csv").string()), std::string::npos) << ran.err;
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;

  // No postal data: the exception report, on one line.
  ran = Run({"--data-dir", (dir_ / "nowhere").string(), "--postal", "2", book_.string()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("KEN_ALL.CSV"), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("が発生したため、アプリケーションを終了します！"), std::string::npos)
      << ran.err;
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;

  // A settings file without a line stops the run at the first code that converts.
  test::WriteBytes(dir_ / "data" / "setup.dat", "");
  ran = Run(Args({book_.string()}));
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("record line 2: 例外が発生したため"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.out, "");
}

TEST_F(NorvenCheckTest, SystemMessagesInTheUsersLanguage) {
  // The Japanese text comes from the C library's message catalogue; without it the first case
  // could not be met.
  if (!std::filesystem::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo"))
    GTEST_SKIP() << "libc-l10n is not installed";
  // (environment, the system's text for a missing file)
  const std::pair<V, std::string> cases[] = {
      {{"LC_ALL=C.UTF-8", "LANGUAGE=ja"}, "そのようなファイルやディレクトリはありません"},
      {{"LC_ALL=C", "LANGUAGE=ja"}, "No such file or directory"},
  };
  // gettext ignores LANGUAGE while the locale is plain C, so the second case stays English
  // although it asks for Japanese.
  for (const auto& [env, text] : cases) {
    // Run has no parameter for the environment, so the argument list is put together by hand and
    // passed on directly.
    V args = Args({(dir_ / "missing.csv").string()});
    args.insert(args.begin(), NORVEN_CHECK_BINARY);
    const Ran ran = test::RunProgram(args, dir_.path(), env);
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("（" + text + "）"), std::string::npos) << env[0] << ": " << ran.err;
  }
}

TEST_F(NorvenCheckTest, ProgressBarOnATerminalOnly) {
  // script(1) gives the command a terminal; what it prints there comes back on standard output.
  std::string command = "'" NORVEN_CHECK_BINARY "'";
  // script takes the command as one string for a shell, so each argument is put in single quotes.
  // This holds as long as no argument contains a single quote itself.
  for (const auto& a : Args({book_.string()})) command += " '" + a + "'";
  // With -e script returns the status of the command, and with -q it adds no lines of its own. The
  // terminal merges both streams, which is why the summary is looked for in ran.out too.
  const Ran ran = test::RunProgram({"/usr/bin/script", "-qec", command, "/dev/null"}, dir_.path());
  EXPECT_EQ(ran.status, 0) << ran.out;
  EXPECT_NE(ran.out.find("] 100%"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("records: 5"), std::string::npos) << ran.out;
}

// Runs a copy of the program with a data folder next to it and no --data-dir, so the records can
// only be converted if the folder is found from the program's own place.
TEST_F(NorvenCheckTest, DataFolderBesideTheProgramByDefault) {
  const auto bin = dir_ / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(NORVEN_CHECK_BINARY, bin / "norven-check");
  test::WritePostalFixture(bin / "data");
  const Ran ran = Run({"--quiet", "--header", "--postal", "2", book_.string()},
                      (bin / "norven-check").string());
  EXPECT_EQ(ran.status, 0) << ran.err;
  // The title line and all five records.
  EXPECT_EQ(SplitTextLines(ran.out).size(), 6u);
  EXPECT_TRUE(std::filesystem::exists(bin / "data" / "setup.dat"));  // made as the program makes it
}

// An interrupt ends the program by its signal promptly in every state, a busy run or one blocked
// on a FIFO without a writer or a terminal: no work folder stays and no output file appears.
TEST_F(NorvenCheckTest, InterruptEndsTheRunInEveryState) {
  std::string book;
  // Enough records to keep the run busy until the signal reaches it.
  for (int i = 0; i < 100000; ++i) book += S("山田 太郎,999-0001,甲県乙市丙町1-2\r\n");
  test::WriteBytes(dir_ / "big.csv", book);
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // O_NOCTTY keeps this pseudo-terminal from becoming the controlling terminal of the test
  // process. The access calls below must come before its device is opened, and the descriptor
  // stays open until the loop is done. Nothing is ever written to it, so a program reading the
  // device waits.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string terminalDevice = ptsname(terminal);
  struct Case {
    const char* what;
    std::string book;
    std::string stdinPath;
    int signal;
  };
  const Case cases[] = {
      {"busy", (dir_ / "big.csv").string(), "/dev/null", SIGINT},
      {"a FIFO without a writer", (dir_ / "fifo").string(), "/dev/null", SIGTERM},
      {"a FIFO, one job", (dir_ / "fifo").string(), "/dev/null", SIGHUP},
      {"a terminal", "-", terminalDevice, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto tmp = dir_ / "tmp";
    // The folder is made anew in each round and removed at the end, so whatever appears in it
    // belongs to this round's program, which gets it as TMPDIR.
    std::filesystem::create_directory(tmp);
    V args = {NORVEN_CHECK_BINARY, "--data-dir", (dir_ / "data").string(), "--postal", "2",
              "--address", "3", "--quiet", "--output", (dir_ / "out.csv").string()};
    // The label of the case switches this option on, so rewording it would silently drop the
    // single-job run.
    if (std::string(c.what).find("one job") != std::string::npos) args.push_back("--jobs=1");
    args.push_back(c.book);
    const test::StartedProgram started =
        test::StartProgram(args, dir_.path(), {"TMPDIR=" + tmp.string()}, c.stdinPath);
    // Interrupt once the engine's work folder exists, that is while the run is going on (or waits).
    bool sawWorkFolder = false;
    // Polls every half millisecond, for about ten seconds at least, and stops early once something
    // appears. If nothing does, the signal is still sent, so the program does not linger, and the
    // check below reports it.
    for (int tries = 0; tries < 20000 && !sawWorkFolder; ++tries) {
      sawWorkFolder = !std::filesystem::is_empty(tmp);
      if (!sawWorkFolder) usleep(500);
    }
    // The work folder may appear before the program reaches the read that blocks, so the waiting
    // cases get another 200 ms. The busy case gets none, as its run could end meanwhile.
    if (c.book != (dir_ / "big.csv").string()) usleep(200 * 1000);  // blocked by now
    kill(started.pid, c.signal);
    const test::ProgramRun ran = test::WaitForProgram(started, 5);
    EXPECT_TRUE(sawWorkFolder);
    // The program must be seen to end by the signal itself and not by an exit status, so that a
    // calling shell knows it was interrupted.
    EXPECT_EQ(ran.signal, c.signal) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.csv"));
    std::filesystem::remove_all(tmp);
  }
  close(terminal);
}

// A run killed outright (SIGKILL: nothing can clean up) leaves nothing under the output's name.
TEST_F(NorvenCheckTest, KilledRunLeavesNoPartialOutput) {
  std::string book;
  // Five times the records of the interrupt test, and a single job below, so that the run is still
  // going when it is killed after 100 ms.
  for (int i = 0; i < 500000; ++i) book += S("山田 太郎,999-0001,甲県乙市丙町1-2\r\n");
  test::WriteBytes(dir_ / "big.csv", book);
  const auto out = dir_ / "out" / "k.csv";
  // The output gets a folder of its own, so the final check for an empty folder also catches a
  // partial file under another name.
  std::filesystem::create_directory(dir_ / "out");
  const test::StartedProgram started = test::StartProgram(
      {NORVEN_CHECK_BINARY, "--data-dir", (dir_ / "data").string(), "--postal", "2", "--address",
       "3", "--quiet", "--jobs=1", "--output", out.string(), (dir_ / "big.csv").string()},
      dir_.path());
  usleep(100 * 1000);  // well into the run: the postal data is read in a few milliseconds
  // Taken while the program is still running: the output's name must not show up before the run is
  // complete.
  bool sawOutput = std::filesystem::exists(out);
  kill(started.pid, SIGKILL);
  const test::ProgramRun ran = test::WaitForProgram(started, 5);
  EXPECT_EQ(ran.signal, SIGKILL) << "the run should still be going";
  EXPECT_FALSE(sawOutput);
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "out"));
}

// Memory does not grow with the book: a book thirty times larger needs no more than a few pieces'
// worth more. The book is written in parts: a child's peak counts what this process held when it
// started the child. (A small quarantine keeps AddressSanitizer's freed memory from counting.)
TEST_F(NorvenCheckTest, MemoryStaysFlatWhateverTheBookSize) {
  // Writes a book of the given number of copies, runs the program on it and returns the peak of
  // resident memory in KB. The inner block closes the stream, so the whole book is on disk before
  // the program reads it.
  const auto peakKb = [this](int copies) {
    {
      std::ofstream out(dir_ / "sized.csv", std::ios::binary | std::ios::trunc);
      const std::string records =
          S("山田 太郎,999-0001,甲県乙市丙町1-2\r\nb,8880001,丁県戊市庚町\r\nd,1234567,\r\n");
      for (int i = 0; i < copies; ++i) out << records;
    }
    // The output of the earlier call would make this run fail, as --force is not given.
    std::filesystem::remove(dir_ / "sized-out.csv");
    // The number of jobs is fixed, so both runs hold the same number of pieces whatever the
    // machine.
    const Ran ran = test::RunProgram(
        {NORVEN_CHECK_BINARY, "--data-dir", (dir_ / "data").string(), "--postal", "2",
         "--address", "3", "--quiet", "--jobs=2", "--output", (dir_ / "sized-out.csv").string(),
         (dir_ / "sized.csv").string()},
        dir_.path(), {"ASAN_OPTIONS=quarantine_size_mb=1:detect_leaks=0"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    return ran.maxResidentKb;
  };
  const long small = peakKb(20000);   // 1.5 MB
  const long large = peakKb(600000);  // 45 MB
  // The limit is 16 MB of growth while the book grows by more than 40 MB, so a program that kept
  // the whole book in memory would exceed it.
  EXPECT_LT(large, small + 16 * 1024) << "small book " << small << " KB";
}

TEST_F(NorvenCheckTest, RealPostalData) {
  NORVEN_REQUIRE_REAL_DATA();
  const auto data = test::RealDataFolder() / "data";
  // A book made from every 500th line of the real file: code with a hyphen, full address.
  std::ifstream in(data / "KEN_ALL.CSV", std::ios::binary);
  std::string line, book = "code,address\r\n";
  size_t records = 0;
  for (size_t n = 0; std::getline(in, line); ++n) {
    // Sampling keeps the book small while still drawing on the whole length of the file.
    if (n % 500 != 0) continue;
    const V f = SplitCommaText(line);
    // Guards the access to f[8] below.
    ASSERT_GE(f.size(), 9u);
    // Field 2 is the code without a hyphen, and fields 6 to 8 are prefecture, city and town:
    // 9850001 becomes 985-0001, followed by the three joined as one address.
    book += f[2].substr(0, 3) + "-" + f[2].substr(3) + "," + f[6] + f[7] + f[8] + "\r\n";
    ++records;
  }
  // One code that is not in the data, to give exactly one conversion error. It is not counted in
  // records, hence the + 1 below, and + 2 for the exported lines, which include the titles.
  book += "000-0000,x\r\n";
  test::WriteBytes(dir_ / "real.csv", book);
  const Ran ran = Run({"--data-dir", data.string(), "--mode", "all", "--header", "--postal", "1",
                       "--address", "2", (dir_ / "real.csv").string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("records: " + std::to_string(records + 1) + "\n"), std::string::npos);
  EXPECT_NE(ran.err.find("住所変換エラー！: 1\n"), std::string::npos) << ran.err;
  // Addresses put together from the postal data itself must not be unmatched against it; a partial
  // verdict is allowed.
  EXPECT_NE(ran.err.find("住所アンマッチ！: 0\n"), std::string::npos) << ran.err;
  EXPECT_EQ(SplitTextLines(ran.out).size(), records + 2);
}

// A UTF-8 book without a mark gives the verdicts of its cp932 twin; its export is UTF-8 with a mark
// and keeps the characters cp932 lacks; --encoding still decides when given.
TEST_F(NorvenCheckTest, Utf8BookWithoutMark) {
  const std::string twin = test::ReadBytes(book_);
  const std::string utf8 = Cp932ToUtf8(twin);
  // 𠮷 and 髙 in a name, in the book only (not in the cp932 twin).
  const size_t firstRecord = utf8.find('\n') + 1;
  // Swaps only the name of the first record: everything up to the start of that record is kept,
  // then the new name, then the rest from the record's first comma on.
  test::WriteBytes(book_, utf8.substr(0, firstRecord) + "𠮷田 髙" +
                              utf8.substr(utf8.find(',', firstRecord)));
  const Ran ran = Run(Args({book_.string()}));
  ASSERT_EQ(ran.status, 0) << ran.err;
  // Built in the same way from the usual rows, with the first row cut at its first comma, so that
  // only the name and the leading mark differ from the cp932 export.
  const std::string expected = "\xEF\xBB\xBF" + Cp932ToUtf8(header_) + "𠮷田 髙" +
                               Cp932ToUtf8(rows_[0]).substr(Cp932ToUtf8(rows_[0]).find(',')) +
                               Cp932ToUtf8(rows_[1] + rows_[2] + rows_[3] + rows_[4]);
  EXPECT_EQ(ran.out, expected);
  EXPECT_NE(ran.err.find("book encoding: utf-8\n"), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("undecodable bytes: 0\n"), std::string::npos) << ran.err;

  struct Case {
    V options;
    std::string out;
  };
  // In cp932 the first character of the name has no code and becomes a question mark, while the
  // last one does have a code and survives.
  const std::string rows = header_ + "?" + S("田 髙") + rows_[0].substr(rows_[0].find(',')) +
                           rows_[1] + rows_[2] + rows_[3] + rows_[4];
  const Case cases[] = {
      {{"--encoding", "cp932"}, rows},
      {{"--encoding", "utf-8"}, expected.substr(3)},  // no mark, as --encoding utf-8 always wrote
  };
  for (const auto& c : cases) {
    V args = c.options;
    args.push_back(book_.string());
    const Ran forced = Run(Args(args));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, c.out);
  }
  // Read as cp932 on request: today's mojibake, every address unmatched.
  const Ran asCp932 = Run(Args({"--input-encoding", "cp932", book_.string()}));
  EXPECT_NE(asCp932.err.find("ＯＫ！: 0\n"), std::string::npos) << asCp932.err;
}

TEST_F(NorvenCheckTest, UndecodableBytesAreCounted) {
  // 0x82 starts a double-byte character, but 0xFF cannot be its second byte, so both bytes count,
  // which gives 2. The bytes are not valid UTF-8 either, so the book is taken as cp932. Args
  // passes --header, so this only line is the title line: its bytes are counted as well, and its
  // missing fourth field is no error.
  test::WriteBytes(book_, "a,999-0001,\x82\xFF\r\n");
  const Ran ran = Run(Args({book_.string()}));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("book encoding: cp932\nundecodable bytes: 2\n"), std::string::npos)
      << ran.err;
}

// Business codes: from settings.dat, or --business-codes over it.
TEST_F(NorvenCheckTest, BusinessCodes) {
  test::WriteBytes(book_, S("氏名,郵便番号,住所\r\nx,999-8001,甲県乙市丙町1\r\ny,9998001,甲県丁市\r\n"));
  // One entry for code 9998001, which the postal data lacks. With it the first record matches and
  // the second, of another city, is unmatched; without it both codes fail to convert.
  const std::string codes = S("13101,\"ｶﾌﾞ\",\"株式会社\",\"甲県\",\"乙市\",\"丙町\",\"１－２\","
                              "\"9998001\",\"999  \",\"乙\",0,0,0\r\n");
  const std::string found = header_ + S("x,,999-8001,甲県乙市丙町1,,,,甲県乙市丙町１－２,ＯＫ！\r\n"
                                        "y,,9998001,甲県丁市,,,,甲県乙市丙町１－２,住所アンマッチ！\r\n");
  const std::string notFound = header_ + S("x,,999-8001,甲県乙市丙町1,,,,？,住所変換エラー！\r\n"
                                           "y,,9998001,甲県丁市,,,,？,住所変換エラー！\r\n");
  struct Case {
    const char* settings;  // nullptr: no settings.dat
    V options;
    std::string out;
    std::string codesFile;  // JIGYOSYO.CSV's bytes
  };
  // The rows run from neither source, through each alone, to both in disagreement, where the
  // option wins. The last two give the same entry in UTF-8, without and with a mark, and expect
  // the same result.
  const Case cases[] = {
      {nullptr, {}, notFound, codes},
      {nullptr, {"--business-codes"}, found, codes},
      {"business-codes=on\r\n", {}, found, codes},
      {"business-codes=on\r\n", {"--business-codes=off"}, notFound, codes},
      {"tolerant=off\r\n", {"--business-codes=on"}, found, codes},
      {nullptr, {"--business-codes"}, found, Cp932ToUtf8(codes)},  // saved as UTF-8, no mark
      {nullptr, {"--business-codes"}, found, "\xEF\xBB\xBF" + Cp932ToUtf8(codes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    test::WriteBytes(dir_ / "data" / "JIGYOSYO.CSV", c.codesFile);
    const auto settings = dir_ / "data" / "settings.dat";
    // Removes what the previous row wrote, so a row without settings really runs without the file.
    std::filesystem::remove(settings);
    if (c.settings != nullptr) test::WriteBytes(settings, c.settings);
    // Not built with Args, whose --address2 4 asks for a field this three-column book does not
    // have.
    V args = {"--data-dir", (dir_ / "data").string(), "--header", "--name", "1", "--postal", "2",
              "--address", "3"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(book_.string());
    const Ran ran = Run(args);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    // The option applies to this run only and must not be written back to the file.
    if (c.settings != nullptr) {
      EXPECT_EQ(test::ReadBytes(settings), c.settings);
    }
  }
}

}  // namespace
}  // namespace norven
