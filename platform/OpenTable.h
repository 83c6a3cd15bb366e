#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ShortText.h"

namespace norven {

// The slots of an open-addressing hash table with linear probing, for every table that keeps small
// records in flat memory: a lookup reads the slots of its hash's path in a row and nothing else.
// Slot is a plain record whose Free() says that it holds no entry; a default Slot is free. The
// slots are a power of two and at most half full, so a path soon meets a free slot. (No name
// here is "slots": Qt's headers take that word.)
template <class Slot>
class OpenTable {
 public:
  // Room for count entries (SlotCount), every slot free.
  void Reset(size_t count) { ResetSlots(SlotCount(count)); }
  // slotCount slots (a power of two), every one free.
  void ResetSlots(size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    mask_ = slotCount - 1;
  }

  bool Empty() const { return slots_.empty(); }
  size_t SlotsCount() const { return slots_.size(); }
  const std::vector<Slot>& Slots() const { return slots_; }

  // The free slot on hash's path where a new entry goes.
  Slot& FreeSlot(uint64_t hash) { return FindOrFree(hash, [](const Slot&) { return false; }); }

  // The first slot on hash's path for which found(slot) holds, or the free slot that ends the path
  // (where such an entry would go).
  template <class Found>
  Slot& FindOrFree(uint64_t hash, Found found) {
    size_t slot = hash & mask_;
    while (!slots_[slot].Free() && !found(slots_[slot])) slot = (slot + 1) & mask_;
    return slots_[slot];
  }

  // The first slot on hash's path for which found(slot) holds; nullptr when a free slot comes
  // first, or the table has no slots.
  template <class Found>
  const Slot* Find(uint64_t hash, Found found) const {
    if (slots_.empty()) return nullptr;
    for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const Slot& s = slots_[slot];
      if (s.Free()) return nullptr;
      if (found(s)) return &s;
    }
  }

  // Asks memory for the first slot of hash's path, for lookups made a little later.
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_]);
  }

 private:
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

}  // namespace norven
