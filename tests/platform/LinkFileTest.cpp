/*
 * Checks how a web address is read from the text of a link file. LinkFileAddress picks the sixth
 * non-empty line and applies the size limits; LinkFileWebAddress also demands a web scheme. Both
 * answer nullopt when there is nothing to use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/LinkFile.h"

namespace norven {
namespace {

struct LinkCase {
  const char* what;
  std::string file;
  std::optional<std::string> address;  // LinkFileAddress
};

// Each line ends with a break, so whatever is added after Lines(5) starts the sixth line.
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line" + std::to_string(i) + "\n";
  return text;
}

TEST(LinkFile, SixthNonEmptyLineIsTheAddress) {
  const std::string five = "a\nb\nc\nd\ne\n";
  // LF ends a line and a CR just before it is dropped, so "\r\n" alone is an empty line. A line of
  // blanks does count, and the address keeps its blanks.
  const LinkCase cases[] = {
      {"plain", five + "https://x.example/\nrest\n", "https://x.example/"},
      {"blank lines do not count", "\n\na\n\nb\nc\n\n\nd\ne\n\nhttp://y/\n", "http://y/"},
      {"CR LF breaks", "a\r\nb\r\nc\r\nd\r\ne\r\nhttp://z/\r\n", "http://z/"},
      {"last line without a break", five + "http://end/", "http://end/"},
      {"blanks are kept", five + "  http://b/ \n", "  http://b/ "},
      {"a line of blanks is not empty", " \na\nb\nc\nd\nhttp://s/\n", "http://s/"},
      {"a lone CR does not end a line", five + "http://c/\rmore\n", "http://c/\rmore"},
      {"five lines", five, std::nullopt},
      {"five lines and blank ones", five + "\n\r\n\n", std::nullopt},
      {"empty file", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkFileAddress(c.file), c.address) << c.what;
}

TEST(LinkFile, SizeLimitsRefuseRatherThanCut) {
  const std::string head = Lines(5);
  const std::string longest(kMaxLinkAddress - 7, 'a');
  EXPECT_EQ(LinkFileAddress(head + "http://" + longest), "http://" + longest);
  EXPECT_EQ(LinkFileAddress(head + "http://" + longest + "b"), std::nullopt);

  // The whole text counts, CR LF as one byte.
  std::string text = head + "http://x/\n";
  // Fills the text to exactly kMaxLinkFileText bytes.
  const std::string filled = text + std::string(kMaxLinkFileText - text.size(), 'z');
  EXPECT_EQ(LinkFileAddress(filled), "http://x/");
  EXPECT_EQ(LinkFileAddress(filled + "z"), std::nullopt);
  std::string crlf = "a\r\nb\r\nc\r\nd\r\ne\r\nhttp://x/\r\n";
  // The six CR LF breaks count as six bytes instead of twelve, so this file is 6 bytes over the
  // limit on disk and still accepted.
  crlf += std::string(kMaxLinkFileText - (crlf.size() - 6), 'z');
  EXPECT_EQ(LinkFileAddress(crlf), "http://x/");
}

TEST(LinkFile, OnlyWebAddressesAreOpened) {
  const std::string head = Lines(5);
  const struct {
    std::string line;
    bool opened;
  } cases[] = {
      {"http://norven.example.jp/", true},
      {"https://norven.example.jp/download/", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"../../bin/sh", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.jp", false},
      {"HTTPS://upper.example/", false},
      {" https://leading-blank.example/", false},
      {"https:/one-slash.example/", false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> address = LinkFileWebAddress(head + c.line + "\n");
    EXPECT_EQ(address.has_value(), c.opened) << c.line;
    if (c.opened) {
      EXPECT_EQ(*address, c.line);
    }
  }
  // A good address on the first line is no use: the sixth line is still required.
  EXPECT_EQ(LinkFileWebAddress("http://only-one-line/\n"), std::nullopt);
}

}  // namespace
}  // namespace norven
