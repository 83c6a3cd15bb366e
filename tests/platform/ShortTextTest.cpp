#include "platform/ShortText.h"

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
  const char bytes[] = "\x81\x02\x83\x04\x85\x06\x87\x08\x89";
  uint64_t expected = 0;  // the bytes one by one, little end first
  for (size_t size = 0; size <= 9; ++size) {
    EXPECT_EQ(LoadUpTo8(bytes, size), expected) << size;
    if (size < 8) expected |= uint64_t{static_cast<unsigned char>(bytes[size])} << (8 * size);
  }
  const std::string a = "札幌市北区", b = a;
  EXPECT_EQ(HashText(a), HashText(b));
  EXPECT_NE(HashText(a), HashText(a.substr(0, a.size() - 1)));
}

}  // namespace
}  // namespace norven
