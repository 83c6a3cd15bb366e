#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ShortText.h"

namespace norven {

// What was worked out once for a name (a city's forms, a town's folded name), kept for the next
// record that has it: one slot of an open-addressing table and the entry itself are read, where a
// map of nodes reads a bucket, a chain and the node. Entries never move, so a reference stays
// good while the cache lives. The names are those of the postal data, so it stays bounded.
template <class Value>
class NameCache {
 public:
  template <class Make>
  const Value& Get(std::string_view name, Make make) {
    return Get(name, HashText(name), make);
  }

  // For looking up several names: ask for the slot of each (hash: HashText(name)) before
  // getting any of them, so that their cache misses overlap.
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  template <class Make>
  const Value& Get(std::string_view name, uint64_t hash, Make make) {
    if (2 * (entries_.size() + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    for (; slots_[slot].entry != nullptr; slot = (slot + 1) & mask) {
      const Slot& s = slots_[slot];
      if (s.hash == hash && s.entry->first == name) return s.entry->second;
    }
    // The slot is taken only once the entry is there: make may throw.
    const Entry& entry = entries_.emplace_back(std::string(name), make(name));
    slots_[slot] = {hash, &entry};
    return entry.second;
  }

 private:
  using Entry = std::pair<std::string, Value>;
  struct Slot {
    uint64_t hash = 0;
    const Entry* entry = nullptr;  // nullptr: a free slot
  };
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.entry == nullptr) continue;
      size_t slot = s.hash & mask;
      while (slots_[slot].entry != nullptr) slot = (slot + 1) & mask;
      slots_[slot] = s;
    }
  }
  std::vector<Slot> slots_;
  std::deque<Entry> entries_;  // never move: the slots point at them
};

}  // namespace norven
