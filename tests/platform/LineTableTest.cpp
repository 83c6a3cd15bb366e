/*
 * Checks LineTable, a sequence of byte strings, against a plain vector holding the same rows. Most
 * tests build a table in some way, by pushing, appending, copying or moving, and hand it to
 * ExpectRows, which compares contents, counts and iteration with the vector. Row lengths run from
 * zero to several megabytes, so that rows meet the table's inner blocks in many ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/LineTable.h"

using namespace norven;

namespace {

using V = std::vector<std::string>;

// Rows of every length from empty to several hundred bytes, with every byte value, so that rows
// fall across the ends of blocks of every size.
V VariedRows(size_t count) {
  // Lengths come from (i * 7919) % 613: 0, 563, 513 and so on. As 613 is prime, each run of 613
  // rows has every length from 0 to 612 once. The factor 31 is odd, so any 256 neighbouring bytes
  // of a row are all different.
  V rows;
  rows.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string row((i * 7919) % 613, '\0');
    for (size_t k = 0; k < row.size(); ++k) row[k] = static_cast<char>((i + k * 31) & 0xFF);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Every row read back by index and by iteration, and the counts.
void ExpectRows(const LineTable& table, const V& expected) {
  // Must be fatal: the loops below index both sides by the expected size.
  ASSERT_EQ(table.size(), expected.size());
  EXPECT_EQ(table.empty(), expected.empty());
  // Bytes() counts the contents of the rows alone, with nothing added for row ends or empty rows.
  uint64_t bytes = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(table[i], expected[i]) << "row " << i;
    bytes += expected[i].size();
  }
  EXPECT_EQ(table.Bytes(), bytes);
  size_t i = 0;
  // The index has already moved on when the message is written, hence i - 1.
  for (std::string_view row : table) ASSERT_EQ(row, expected[i++]) << "row " << i - 1;
  EXPECT_EQ(i, expected.size());
  EXPECT_EQ(static_cast<size_t>(std::distance(table.begin(), table.end())), expected.size());
}

}  // namespace

TEST(LineTable, HoldsRowsOfAnyLengthIncludingEmptyOnes) {
  // Rows are bytes, not C strings: zero bytes, line breaks and invalid text must survive, which is
  // why those strings are built with an explicit length.
  const V cases[] = {
      {},
      {""},
      {"", "", ""},
      {"", "a", ""},
      {",,,,,,,,", "a,,1,,,,,x,y", ""},
      {std::string("\0\xFF\x82\xA0", 4), "\r\n", std::string(1, '\0')},
      VariedRows(20000),  // about 6 MB: blocks of every size up to the largest
  };
  for (const V& rows : cases) {
    SCOPED_TRACE(rows.size());
    LineTable pushed;
    for (const std::string& row : rows) pushed.push_back(row);
    ExpectRows(pushed, rows);
    ExpectRows(LineTable(rows), rows);
  }
}

TEST(LineTable, RowsLongerThanABlockKeepTheirNeighbours) {
  // One row of over 3 MiB and two on either side of 1 MiB, with short and empty rows between them
  // that must stay intact.
  const V rows = {"before", std::string(3 << 20, 'x') + "end", "",
                  "after",  std::string((1 << 20) - 1, 'y'),   std::string(1 << 20, 'z'),
                  "last"};
  LineTable table;
  for (const std::string& row : rows) table.push_back(row);
  ExpectRows(table, rows);
}

TEST(LineTable, RowMadeOfTwoParts) {
  const struct {
    std::string first, rest;
  } cases[] = {{"", ""}, {"a", ""}, {"", "b"}, {"row,", "ＯＫ！"}, {std::string(5000, 'p'), "q"}};
  LineTable table;
  V expected;
  for (const auto& c : cases) {
    table.push_back(c.first, c.rest);
    expected.push_back(c.first + c.rest);
  }
  ExpectRows(table, expected);
}

TEST(LineTable, RowsStayWhereTheyAreAsTheTableGrows) {
  LineTable table;
  table.push_back("first row");
  // A view into the table's own storage. After some 3 MB of further rows the address must be the
  // same, so callers may keep such views while rows are added.
  const std::string_view first = table[0];
  const V more = VariedRows(10000);
  for (const std::string& row : more) table.push_back(row);
  EXPECT_EQ(table[0].data(), first.data());
  EXPECT_EQ(first, "first row");
}

TEST(LineTable, AppendAddsEveryRowInOrder) {
  const V head = VariedRows(300), tail = {"", "x", std::string(2 << 20, 'w')};
  const struct {
    V to, from;
  } cases[] = {{{}, {}}, {{}, head}, {head, {}}, {head, tail}, {tail, head}, {{""}, {""}}};
  for (const auto& c : cases) {
    LineTable table(c.to);
    table.append(LineTable(c.from));
    V expected = c.to;
    expected.insert(expected.end(), c.from.begin(), c.from.end());
    ExpectRows(table, expected);
  }
  LineTable self(head);
  // Appending a table to itself reads the rows while adding to them; it has to stop after the
  // original 300 and give 600.
  self.append(self);
  V twice = head;
  twice.insert(twice.end(), head.begin(), head.end());
  ExpectRows(self, twice);
}

TEST(LineTable, ClearedTableTakesNewRows) {
  LineTable table(VariedRows(5000));
  table.clear();
  ExpectRows(table, {});
  const V rows = {"again", "", std::string(700, 'r')};
  for (const std::string& row : rows) table.push_back(row);
  ExpectRows(table, rows);
  table = LineTable();
  ExpectRows(table, {});
}

TEST(LineTable, CopiesAndMovesAreWholeTables) {
  const V rows = VariedRows(3000);
  LineTable original(rows);
  LineTable copy(original);
  LineTable assigned;
  // Gives the target a row of its own, to show that assignment replaces and does not add.
  assigned.push_back("replaced");
  assigned = original;
  // Changing and clearing the original afterwards would show up in the copies if they shared its
  // rows.
  original.push_back("only in the original");
  original.clear();
  ExpectRows(copy, rows);
  ExpectRows(assigned, rows);

  LineTable moved(std::move(copy));
  ExpectRows(moved, rows);
  LineTable moveAssigned;
  moveAssigned = std::move(moved);
  ExpectRows(moveAssigned, rows);
}

TEST(LineTable, EqualOnlyWithTheSameRows) {
  // Row boundaries count, not just the joined bytes: "ab", "c" and "a", "bc" both join to "abc"
  // and still differ. A trailing empty row makes a difference too.
  const struct {
    V a, b;
    bool equal;
  } cases[] = {
      {{}, {}, true},
      {{""}, {""}, true},
      {{"ab", "c"}, {"ab", "c"}, true},
      {{}, {""}, false},
      {{"ab", "c"}, {"a", "bc"}, false},
      {{"ab", "c"}, {"ab", "d"}, false},
      {{"ab", "c"}, {"ab", "c", ""}, false},
      {{"ab", ""}, {"", "ab"}, false},
  };
  for (const auto& c : cases) {
    // Compared both ways round, since a shorter table against a longer one must not pass as equal
    // in either order.
    EXPECT_EQ(LineTable(c.a) == LineTable(c.b), c.equal) << ::testing::PrintToString(c.a);
    EXPECT_EQ(LineTable(c.b) == LineTable(c.a), c.equal) << ::testing::PrintToString(c.a);
  }
  EXPECT_EQ(LineTable({"x", "", "y"}), LineTable(V{"x", "", "y"}));
}

TEST(LineTable, IteratorsWalkBothWays) {
  const LineTable table = {"a", "", "c", "d"};
  auto it = table.begin();
  EXPECT_EQ(*it, "a");
  EXPECT_EQ(it[2], "c");
  EXPECT_EQ(*(it + 3), "d");
  EXPECT_EQ(*(table.end() - 1), "d");
  // Stepping back from the end has to work for an iterator that is a temporary.
  EXPECT_EQ(*--table.end(), "d");
  EXPECT_TRUE(it < table.end());
  EXPECT_EQ(table.end() - table.begin(), 4);
  EXPECT_EQ(std::count(table.begin(), table.end(), ""), 1);
  EXPECT_EQ(table.front(), "a");
  EXPECT_EQ(table.back(), "d");
}
