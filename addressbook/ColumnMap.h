#pragma once

#include <array>

namespace norven {

// The column choice: slots name, name 2, postal code, address 1-4; each a 1-based column number of
// a record line's comma-text fields, or 0 when not chosen.
using ColumnMap = std::array<int, 7>;

enum ColumnSlot { kSlotName = 0, kSlotName2, kSlotPostal, kSlotAddress1, kSlotAddress2,
                  kSlotAddress3, kSlotAddress4 };

}  // namespace norven
