#include "platform/CommaText.h"

#include <gtest/gtest.h>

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
}  // namespace norven
