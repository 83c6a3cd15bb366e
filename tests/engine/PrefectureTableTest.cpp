#include "engine/PrefectureTable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/PostalCodeKey.h"

namespace norven {
namespace {

// Every code finds its own lines, in file order, whatever its first digits; a code the table lacks
// finds none, whether or not a code of the table shares its first three digits.
TEST(PrefectureTable, FindsCodesByTheirWholeTextOnly) {
  PrefectureTable table;
  table.Parse(
      "1000001,a,b\r\n"
      "0600000,c,d\r\n"
      "1000001,e,f\r\n"
      "9999999,g,h\r\n"
      "ABCDEFG,i,j\r\n"
      "100000,k,l\r\n"
      "12345678,m,n\r\n"
      "1000002,o,p\r\n");
  struct Case {
    std::string_view code;
    uint32_t count;
    std::string_view firstCity;
  };
  const Case cases[] = {
      {"1000001", 2, "a"}, {"1000002", 1, "o"}, {"0600000", 1, "c"}, {"9999999", 1, "g"},
      {"ABCDEFG", 1, "i"}, {"100000", 1, "k"},  {"12345678", 1, "m"}, {"1000003", 0, ""},
      {"1010001", 0, ""},  {"0610000", 0, ""},  {"5000000", 0, ""},  {"ABCDEFH", 0, ""},
      {"10000", 0, ""},    {"1000001x", 0, ""}, {"", 0, ""},
  };
  CommaFields scratch;
  for (const Case& c : cases) {
    const PostalCodeKey key(c.code);
    for (const auto step : {PrefectureTable::PrefetchStep::Slot, PrefectureTable::PrefetchStep::Entry,
                            PrefectureTable::PrefetchStep::Line}) {
      if (key.packed) table.Prefetch(key.value, step);  // changes nothing
    }
    const auto [first, count] = table.Find(key, c.code);
    EXPECT_EQ(count, c.count) << c.code;
    if (count > 0) {
      EXPECT_EQ(table.Get(first, scratch).city, c.firstCity) << c.code;
    }
  }
}

}  // namespace
}  // namespace norven
