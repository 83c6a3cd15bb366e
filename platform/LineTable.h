#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norven {

// A list of text lines (rows), held compactly: the bytes of all rows in large blocks, and 12
// bytes per row saying where it is. One std::string per row would cost 32 bytes and a heap block
// of its own per row; a million rows here cost about their bytes. It holds a run's result table
// and the address book's record lines. The blocks never move once made, so a growing table is
// never copied whole (no moment with the table in memory twice). Rows are never changed once
// added; a row may be empty. A row may be up to 4 GiB long.
class LineTable {
 public:
  // Random access over the rows, each read as a string_view into the table.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() = default;
    std::string_view operator*() const { return (*table_)[index_]; }
    std::string_view operator[](difference_type n) const { return (*table_)[index_ + n]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    const_iterator& operator--() {
      --index_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --index_;
      return old;
    }
    const_iterator& operator+=(difference_type n) {
      index_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      index_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.index_ == b.index_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.index_ <=> b.index_;
    }

   private:
    friend class LineTable;
    const_iterator(const LineTable* table, size_t index) : table_(table), index_(index) {}
    const LineTable* table_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  LineTable() = default;
  LineTable(std::initializer_list<std::string_view> rows);
  explicit LineTable(const std::vector<std::string>& rows);
  // A copy holds only what the rows need.
  LineTable(const LineTable& other);
  LineTable& operator=(const LineTable& other);
  LineTable(LineTable&& other) noexcept = default;
  LineTable& operator=(LineTable&& other) noexcept = default;
  ~LineTable() = default;

  size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](size_t i) const {
    const Span& s = spans_[i];
    return s.size == 0 ? std::string_view()
                       : std::string_view(blocks_[s.block].bytes.get() + s.offset, s.size);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Room for this many rows in all (their bytes still grow block by block).
  void reserve(size_t rows) { spans_.reserve(rows); }
  // Gives back the room for rows that reserve or growth left unused.
  void shrink_to_fit() { spans_.shrink_to_fit(); }
  void push_back(std::string_view row) { push_back(row, {}); }
  // One row made of first followed by rest, without joining them elsewhere first.
  void push_back(std::string_view first, std::string_view rest);
  // Adds every row of other, in order.
  void append(const LineTable& other);
  // Drops the rows; the first block stays for the rows added next (as a vector keeps its
  // capacity). Assign an empty table to give the memory back.
  void clear();

  // The bytes of all rows together (what the rows hold, not the memory taken).
  uint64_t Bytes() const { return bytes_; }

  friend bool operator==(const LineTable& a, const LineTable& b);

 private:
  struct Span {
    uint32_t block = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
  };
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t used = 0;
  };

  // Where the next n bytes go: the end of the last block, or a new block.
  char* Room(size_t n);

  std::vector<Block> blocks_;
  std::vector<Span> spans_;
  uint64_t bytes_ = 0;
};

}  // namespace norven
