#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CodeRanges.h"
#include "engine/PostalCodeKey.h"

namespace norven {

// One prefecture of the index: its name, the range of its codes and its work file.
struct IndexedPrefecture {
  std::string name, low, high;
  PostalCodeKey lowKey{std::string_view()}, highKey{std::string_view()};
  std::filesystem::path file;  // empty when there is no work folder

  bool Holds(const PostalCodeKey& key, std::string_view code) const {
    return CompareCodes(key, code, lowKey, low) >= 0 && CompareCodes(key, code, highKey, high) <= 0;
  }
};

// The prefecture index as construction leaves it; never changed afterwards, so any number of
// threads may read it.
struct PostalIndex {
  std::vector<IndexedPrefecture> prefectures;
  // The prefectures whose range holds a packed code (when every range end is packed, as with
  // codes of up to 7 bytes).
  std::optional<CodeRanges> packedRanges;
};

}  // namespace norven
