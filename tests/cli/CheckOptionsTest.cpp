/*
 * Passes argument lists, without a program name, to ParseCheckOptions and compares the error text
 * and options it returns. An empty error means success, so the tests look at it before they rely
 * on the options. The tables cover both ways to give a value (as the next argument or after an
 * equals sign), the defaults, the columns that depend on other columns, and the wording of the
 * refusals.
 */
#include <gtest/gtest.h>

#include "cli/CheckOptions.h"

namespace norven {
namespace {

using Args = std::vector<std::string>;

// One call mixes both value forms, and the book comes last.
TEST(ParseCheckOptions, ColumnsAndSettings) {
  const ParsedOptions p = ParseCheckOptions(
      {"--header",   "--postal", "5",       "--name=2",        "--address", "3",
       "--address2", "4",        "--mode",  "skip-prefecture", "--export",  "error+unmatched",
       "--output",   "out.csv",  "--force", "--encoding",      "utf-8",     "--quiet",
       "--data-dir", "d",        "book.csv"});
  ASSERT_EQ(p.error, "");
  const CheckOptions& o = p.options;
  // --name=2 fills the first slot, --postal 5 the third, --address 3 and --address2 4 the fourth
  // and fifth. A slot left at 0 is a column that was not given.
  EXPECT_EQ(o.map, (ColumnMap{2, 0, 5, 3, 4, 0, 0}));
  EXPECT_TRUE(o.header);
  EXPECT_EQ(o.mode, MatchMode::SkipPrefecture);
  // The number behind "error+unmatched"; ExportChoiceNames lists them all.
  EXPECT_EQ(o.exportChoice, 6);
  EXPECT_EQ(o.output, std::filesystem::path("out.csv"));
  EXPECT_TRUE(o.force);
  EXPECT_EQ(o.encoding, OutputEncoding::Utf8);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
  EXPECT_EQ(o.book, "book.csv");
}

TEST(ParseCheckOptions, Tolerant) {
  const struct {
    Args args;
    // Three states: no value means the option was absent, which must stay distinct from off so
    // that a settings file can still decide.
    std::optional<bool> tolerant;
    // Compared as a whole here, unlike the partial texts in UsageErrors.
    std::string error;
  } cases[] = {
      {{"--postal", "1", "b.csv"}, std::nullopt, ""},
      {{"--tolerant", "--postal", "1", "b.csv"}, true, ""},
      {{"--tolerant=on", "--postal", "1", "b.csv"}, true, ""},
      {{"--tolerant=off", "--postal", "1", "b.csv"}, false, ""},
      {{"--tolerant=yes", "--postal", "1", "b.csv"}, std::nullopt, "--tolerant=yes: on or off expected"},
      {{"--tolerant", "--tolerant=off", "--postal", "1", "b.csv"}, std::nullopt,
       "--tolerant is given more than once"},
  };
  for (const auto& c : cases) {
    const ParsedOptions p = ParseCheckOptions(c.args);
    EXPECT_EQ(p.error, c.error) << c.args[0];
    // In rows that expect an error the tolerant value is not compared.
    if (c.error.empty()) {
      EXPECT_EQ(p.options.tolerant, c.tolerant) << c.args[0];
    }
  }
}

TEST(ParseCheckOptions, Defaults) {
  const ParsedOptions p = ParseCheckOptions({"--postal", "1", "book.csv"});
  ASSERT_EQ(p.error, "");
  // Only the third slot, the postal column, has to be given; the rest stay 0.
  EXPECT_EQ(p.options.map, (ColumnMap{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(p.options.header);
  EXPECT_FALSE(p.options.mode);
  EXPECT_EQ(p.options.exportChoice, 1);
  EXPECT_FALSE(p.options.output);
  EXPECT_FALSE(p.options.dataDir);
  EXPECT_FALSE(p.options.encoding);  // the book's: UTF-8 with a mark for a UTF-8 book, else cp932
  EXPECT_EQ(p.options.inputEncoding, InputEncoding::Auto);
  EXPECT_FALSE(p.options.businessCodes);
}

TEST(ParseCheckOptions, EncodingsAndBusinessCodes) {
  struct Case {
    std::vector<std::string> args;
    InputEncoding input;
    std::optional<bool> business;
  };
  const Case cases[] = {
      {{"--input-encoding", "cp932"}, InputEncoding::Cp932, std::nullopt},
      {{"--input-encoding=utf-8"}, InputEncoding::Utf8, std::nullopt},
      {{"--input-encoding", "auto", "--business-codes"}, InputEncoding::Auto, true},
      {{"--business-codes=on"}, InputEncoding::Auto, true},
      {{"--business-codes=off"}, InputEncoding::Auto, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // A list without --postal or a book is an error of its own, so both are added to let the
    // options under test decide the result.
    args.insert(args.end(), {"--postal", "1", "b.csv"});
    const ParsedOptions p = ParseCheckOptions(args);
    ASSERT_EQ(p.error, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(p.options.inputEncoding, c.input);
    EXPECT_EQ(p.options.businessCodes, c.business);
  }
}

// A choice may be given by name or by its number; 8 is past the last one and is refused in
// UsageErrors.
TEST(ParseCheckOptions, ExportChoiceNames) {
  const std::pair<const char*, int> cases[] = {
      {"all", 1},
      {"error", 2},
      {"unmatched", 3},
      {"partial", 4},
      {"ok", 5},
      {"error+unmatched", 6},
      {"error+unmatched+partial", 7},
      {"4", 4},
  };
  for (const auto& [name, choice] : cases) {
    const ParsedOptions p = ParseCheckOptions({"--postal", "1", "--export", name, "b.csv"});
    EXPECT_EQ(p.error, "") << name;
    EXPECT_EQ(p.options.exportChoice, choice) << name;
  }
}

// Further name and address columns need the one before them, so --address4 without --address3
// fails even when --address2 is there. For a column used twice the message names the later option
// first and the earlier in parentheses: --name 3 with --address2 3 gives "--address2 3 (--name
// 3)". The value 99999999999 does not fit a 32-bit int and must get the same message as text that
// is no number.
TEST(ParseCheckOptions, UsageErrors) {
  const struct {
    Args args;
    std::string error;  // a part of the message
  } cases[] = {
      {{}, "no address book"},
      {{"book.csv"}, "--postal is required"},
      {{"--postal", "1", "a.csv", "b.csv"}, "more than one address book"},
      {{"--postal", "1", "--name2", "2", "b.csv"}, "--name2 needs --name"},
      {{"--postal", "1", "--address2", "2", "b.csv"}, "--address2 needs --address"},
      {{"--postal", "1", "--address", "2", "--address3", "3", "b.csv"},
       "--address3 needs --address2"},
      {{"--postal", "1", "--address", "2", "--address2", "3", "--address4", "4", "b.csv"},
       "--address4 needs --address3"},
      {{"--postal", "2", "--address", "2", "b.csv"},
       "--address 2 (--postal 2): "
       "選択した列は既に設定済みです！処理を中止して元の状態に戻します。"},
      {{"--name", "3", "--postal", "1", "--address", "2", "--address2", "3", "b.csv"},
       "--address2 3 (--name 3)"},
      {{"--postal", "0", "b.csv"}, "--postal 0: a column number from 1 is expected"},
      {{"--postal", "-1", "b.csv"}, "a column number from 1"},
      {{"--postal", "x", "b.csv"}, "a column number from 1"},
      {{"--postal", "99999999999", "b.csv"}, "a column number from 1"},
      {{"--postal", "1", "--postal", "2", "b.csv"}, "--postal is given more than once"},
      {{"--postal"}, "--postal needs a value"},
      {{"--postal", "1", "--mode", "some", "b.csv"}, "--mode some"},
      {{"--postal", "1", "--export", "8", "b.csv"}, "--export 8"},
      {{"--postal", "1", "--encoding", "latin1", "b.csv"}, "--encoding latin1"},
      {{"--postal", "1", "--input-encoding", "sjis", "b.csv"}, "--input-encoding sjis"},
      {{"--postal", "1", "--business-codes=yes", "b.csv"}, "--business-codes=yes: on or off"},
      {{"--postal", "1", "--business-codes", "--business-codes=off", "b.csv"},
       "--business-codes is given more than once"},
      {{"--postal", "1", "--force", "b.csv"}, "--force needs --output"},
      {{"--postal", "1", "--quiet=yes", "b.csv"}, "--quiet takes no value"},
      {{"--postal", "1", "--colour", "b.csv"}, "unknown option --colour"},
  };
  // A list that parses without complaint has an empty error, which contains none of the expected
  // parts, so it fails here too.
  for (const auto& c : cases) {
    const ParsedOptions p = ParseCheckOptions(c.args);
    EXPECT_NE(p.error.find(c.error), std::string::npos)
        << "args: " << ::testing::PrintToString(c.args) << "\nerror: " << p.error;
  }
}

// After the bare double dash the next argument is taken as the book, whatever it begins with.
TEST(ParseCheckOptions, BookAfterDoubleDashMayLookLikeAnOption) {
  const ParsedOptions p = ParseCheckOptions({"--postal", "1", "--", "--odd.csv"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.book, "--odd.csv");
}

// Neither --postal nor a book is demanded once help is asked for.
TEST(ParseCheckOptions, HelpNeedsNothingElse) {
  const ParsedOptions p = ParseCheckOptions({"--help"});
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.options.help);
}

}  // namespace
}  // namespace norven
