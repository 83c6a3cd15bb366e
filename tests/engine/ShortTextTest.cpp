#include "engine/ShortText.h"

#include <gtest/gtest.h>

#include <string>

namespace norven {
namespace {

// StartsWithShort against starts_with for every length on both sides of the eight-byte head,
// with the texts differing at each position in turn.
TEST(ShortText, StartsWithAgreesWithTheLibrary) {
  const std::string text = "abcdefghijklmnopq";
  for (size_t textLength = 0; textLength <= text.size(); ++textLength) {
    const std::string_view t(text.data(), textLength);
    for (size_t length = 0; length <= text.size(); ++length) {
      std::string prefix = text.substr(0, length);
      EXPECT_EQ(StartsWithShort(t, prefix), t.starts_with(prefix)) << textLength << " " << length;
      for (size_t differs = 0; differs < length; ++differs) {
        std::string other = prefix;
        other[differs] = '\x82';
        EXPECT_FALSE(StartsWithShort(t, other)) << textLength << " " << length << " " << differs;
      }
    }
  }
}

TEST(ShortText, LoadsTheFirstBytesAndHashesByContent) {
  EXPECT_EQ(LoadUpTo8("", 0), 0u);
  EXPECT_EQ(LoadUpTo8("\x01\x02\x03", 3), 0x030201u);
  EXPECT_EQ(LoadUpTo8("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9), 0x0807060504030201u);
  const std::string a = "札幌市北区", b = a;
  EXPECT_EQ(HashText(a), HashText(b));
  EXPECT_NE(HashText(a), HashText(a.substr(0, a.size() - 1)));
}

}  // namespace
}  // namespace norven
