/*
 * Pins down how a line of comma text splits into fields. SplitCommaText is checked against
 * written-out lists and then serves as the reference for CommaFields, which has to give the same
 * fields for generated lines. A change to the splitting rules therefore starts in the table of the
 * first test, since the comparison would not notice a mistake that both splitters share.
 */
#include "platform/CommaText.h"

#include <gtest/gtest.h>

#include "platform/CommaFields.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;
using V = std::vector<std::string>;

TEST(SplitCommaText, FieldBoundaries) {
  struct Case {
    std::string text;
    V fields;
  };
  // A comma at the end adds an empty field, but a comma and a space do not: "a,b," gives three
  // fields, "a, " one. Outside quotes a space or tab separates too, a closing quote ends its
  // field, and a zero byte ends the line.
  const Case cases[] = {
      {"a,,b", {"a", "", "b"}},
      {"a,b,", {"a", "b", ""}},
      {"a, ", {"a"}},
      {",a", {"", "a"}},
      {S("山田 太郎"), {S("山田"), S("太郎")}},
      {"a\tb", {"a", "b"}},
      {"\"a,b\",d", {"a,b", "d"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"ab\"xy,z", {"ab", "xy", "z"}},
      {"\"ab", {"ab"}},
      {"", {}},
      {"   ", {}},
      {S("　全角　,x"), {S("　全角　"), "x"}},
      {",,,,,,,,", V(9, "")},
      {"  a  ,  b  ", {"a", "b"}},
      {std::string("a,b\0,c", 6), {"a", "b"}},
      {"\"\",b", {"", "b"}},
      {S("表,ソ"), {S("表"), S("ソ")}},  // trail byte 0x5C is not special
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.fields) << test::U(c.text);
}

TEST(SplitCommaText, ReusedListIsCleared) {
  V fields{"old", "old"};
  SplitCommaText("x", fields);
  EXPECT_EQ(fields, V{"x"});
}

}  // namespace
// CommaFields looks at eight bytes at a time: it must split as SplitCommaText does with every byte
// that matters at every position around a block edge, in unquoted and quoted fields.
TEST(CommaFields, SplitsAsSplitCommaTextAtEveryBlockPosition) {
  const std::string specials[] = {",", " ", "\t", std::string(1, '\x01'), "\x20", "!", "\"",
                                  "\"\"", std::string(1, '\0'), "\x7f", "\x80", "\xff",
                                  "\x81\x2c", "\x82\xa0", ",,", " ,"};
  const std::string fillers[] = {"a", "\x82\xa0"};
  CommaFields fields;
  for (const std::string& special : specials) {
    for (const std::string& filler : fillers) {
      for (size_t before = 0; before <= 19; ++before) {
        for (const char* start : {"", "x,", "\"q\","}) {
          std::string body;
          while (body.size() < before) body += filler;
          // Cuts the body to exactly the wanted length. With the two-byte filler an odd length
          // leaves a lone 0x82 in front of the special bytes.
          body.resize(before);
          for (const std::string& line : {std::string(start) + body + special + "yz,w",
                                          std::string(start) + "\"" + body + special + "\",end",
                                          std::string(start) + body + special}) {
            for (size_t most : {size_t{1}, size_t{2}, SIZE_MAX}) {
              std::vector<std::string> want = SplitCommaText(line);
              // SplitCommaText is called without a limit, so its list is cut to match; SIZE_MAX
              // leaves it whole.
              if (want.size() > most) want.resize(most);
              fields.Split(line, most);
              std::vector<std::string> got;
              for (size_t k = 0; k < fields.size(); ++k) got.emplace_back(fields[k]);
              EXPECT_EQ(got, want) << testing::PrintToString(line) << " at most " << most;
            }
          }
        }
      }
    }
  }
}

}  // namespace norven
