#include "platform/LineTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace norven {
namespace {

// Blocks grow with the table, from a size fit for a piece of a few rows to one where the rows
// left unused at a block's end (less than one row each) no longer count.
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = size_t{1} << 20;

}  // namespace

LineTable::LineTable(std::initializer_list<std::string_view> rows) {
  reserve(rows.size());
  for (std::string_view row : rows) push_back(row);
}

LineTable::LineTable(const std::vector<std::string>& rows) {
  reserve(rows.size());
  for (const std::string& row : rows) push_back(row);
}

LineTable::LineTable(const LineTable& other) { append(other); }

LineTable& LineTable::operator=(const LineTable& other) {
  if (this != &other) *this = LineTable(other);
  return *this;
}

char* LineTable::Room(size_t n) {
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
    const size_t capacity =
        std::max(n, std::clamp<size_t>(static_cast<size_t>(bytes_), kFirstBlock, kLargestBlock));
    if (blocks_.size() >= std::numeric_limits<uint32_t>::max())
      throw std::length_error("line table: too many blocks");
    // Left uninitialised: a block's pages are touched only as rows fill them.
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
  }
  Block& block = blocks_.back();
  return block.bytes.get() + block.used;
}

void LineTable::push_back(std::string_view first, std::string_view rest) {
  const size_t n = first.size() + rest.size();
  if (n > std::numeric_limits<uint32_t>::max())
    throw std::length_error("line table: a row longer than 4 GiB");
  Span span;
  if (n > 0) {
    char* to = Room(n);
    if (!first.empty()) std::memcpy(to, first.data(), first.size());
    if (!rest.empty()) std::memcpy(to + first.size(), rest.data(), rest.size());
    Block& block = blocks_.back();
    span = {static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.used),
            static_cast<uint32_t>(n)};
    block.used += n;
  }
  spans_.push_back(span);
  bytes_ += n;
}

void LineTable::append(const LineTable& other) {
  spans_.reserve(spans_.size() + other.size());
  for (std::string_view row : other) push_back(row);
}

void LineTable::clear() {
  spans_.clear();
  bytes_ = 0;
  if (blocks_.empty()) return;
  blocks_.resize(1);
  blocks_.front().used = 0;
}

bool operator==(const LineTable& a, const LineTable& b) {
  return a.size() == b.size() && a.bytes_ == b.bytes_ && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace norven
