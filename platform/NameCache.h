#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/OpenTable.h"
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
  void Prefetch(uint64_t hash) const { slots_.Prefetch(hash); }
  template <class Make>
  const Value& Get(std::string_view name, uint64_t hash, Make make) {
    if (2 * (entries_.size() + 1) > slots_.SlotsCount()) Grow();
    Slot& slot = slots_.FindOrFree(
        hash, [&](const Slot& s) { return s.hash == hash && s.entry->first == name; });
    if (!slot.Free()) return slot.entry->second;
    // The slot is taken only once the entry is there: make may throw.
    const Entry& entry = entries_.emplace_back(std::string(name), make(name));
    slot = {hash, &entry};
    return entry.second;
  }

 private:
  using Entry = std::pair<std::string, Value>;
  struct Slot {
    uint64_t hash = 0;
    const Entry* entry = nullptr;  // nullptr: a free slot
    bool Free() const { return entry == nullptr; }
  };
  void Grow() {
    const std::vector<Slot> old = slots_.Slots();
    slots_.ResetSlots(old.empty() ? 64 : 2 * old.size());
    for (const Slot& s : old)
      if (!s.Free()) slots_.FreeSlot(s.hash) = s;
  }
  OpenTable<Slot> slots_;
  std::deque<Entry> entries_;  // never move: the slots point at them
};

}  // namespace norven
