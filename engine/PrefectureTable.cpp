#include "engine/PrefectureTable.h"

#include <algorithm>
#include <bit>

#include "engine/CommaFields.h"
#include "engine/SjisText.h"
#include "engine/StableCp932.h"
#include "engine/TextNormalisation.h"
#include "engine/Verdict.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {

uint64_t PrefectureTable::Hash(uint64_t key) {
  // splitmix64's finaliser: every input bit reaches the low bits used as the slot.
  key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
  key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
  return key ^ (key >> 31);
}

void PrefectureTable::Parse(std::string bytes) {
  static const std::string notListed = Sjis("以下に掲載がない場合");
  static const std::string nextBuildings = Sjis("（次のビルを除く）");
  // The work files are written in the form a cp932 text is read in: usually nothing to convert.
  const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                      bytes.starts_with("\xFE\xFF");
  text_ = !marked && IsRoundTripStable(bytes) ? std::move(bytes) : DecodeTextBytes(bytes);
  extra_.clear();
  lines_.clear();
  firstEmptyLine_ = std::string_view::npos;

  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  // A field that the splitter had to copy (a doubled quote) is kept beside the text.
  auto keep = [&](std::string_view field) -> std::string_view {
    if (field.empty() || (field.data() >= begin && field.data() + field.size() <= end))
      return field;
    return extra_.emplace_back(field);
  };

  CommaFields fields;
  const size_t n = text_.size();
  for (size_t start = 0; start < n;) {
    size_t stop = start;
    while (stop < n && begin[stop] != '\r' && begin[stop] != '\n') ++stop;
    const std::string_view line(begin + start, stop - start);
    start = stop + (stop + 1 < n && begin[stop] == '\r' && begin[stop + 1] == '\n' ? 2 : 1);

    fields.Split(line);
    Line& l = lines_.emplace_back();
    l.fields = static_cast<uint32_t>(fields.size());
    if (l.fields == 0) {
      if (firstEmptyLine_ == std::string_view::npos) firstEmptyLine_ = lines_.size() - 1;
      continue;
    }
    l.code = keep(fields[0]);
    if (l.fields < 3) continue;
    l.city = keep(fields[1]);
    const std::string_view town = keep(fields[2]);
    if (town == notListed) {
      l.town = l.display = UnspecifiableTown();
    } else {
      l.town = town;
      l.display = FindAtCharStart(town, nextBuildings, 0) == std::string_view::npos
                      ? town
                      : std::string_view(extra_.emplace_back(RemoveAll(town, nextBuildings)));
    }
    l.cut = CutTownNameView(l.town);
  }
  Index();
}

void PrefectureTable::Index() {
  order_.clear();
  slots_.clear();
  longCodes_.clear();
  for (uint32_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].fields > 0) order_.push_back(i);
  std::stable_sort(order_.begin(), order_.end(),
                   [this](uint32_t a, uint32_t b) { return lines_[a].code < lines_[b].code; });
  slots_.resize(std::bit_ceil(std::max<size_t>(order_.size() * 2, 16)));
  const uint64_t mask = slots_.size() - 1;
  for (size_t i = 0; i < order_.size();) {
    const std::string_view code = lines_[order_[i]].code;
    size_t j = i + 1;
    while (j < order_.size() && lines_[order_[j]].code == code) ++j;
    const PostalCodeKey key(code);
    const auto first = static_cast<uint32_t>(i), count = static_cast<uint32_t>(j - i);
    if (key.packed) {
      uint64_t s = Hash(key.value) & mask;
      while (slots_[s].count != 0) s = (s + 1) & mask;
      slots_[s] = {key.value, first, count};
    } else {
      longCodes_.emplace(code, std::make_pair(first, count));
    }
    i = j;
  }
}

std::span<const uint32_t> PrefectureTable::Find(const PostalCodeKey& key,
                                                std::string_view code) const {
  if (!key.packed) {
    const auto it = longCodes_.find(code);
    if (it == longCodes_.end()) return {};
    return {order_.data() + it->second.first, it->second.second};
  }
  if (slots_.empty()) return {};
  const uint64_t mask = slots_.size() - 1;
  for (uint64_t s = Hash(key.value) & mask;; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.count == 0) return {};
    if (slot.key == key.value) return {order_.data() + slot.first, slot.count};
  }
}

}  // namespace norven
