/*
 * Turns the bytes of one work file into a sorted array of entries with a hash table over it, and
 * answers lookups by code. Parse builds everything; Find then gives a range of entries and Get
 * turns each into a Line, while Prefetch walks the same path ahead of them. Entries hold offsets
 * into text_, so the text must stay unchanged until the next Parse. Codes too long to pack stand
 * after the others and are found by a scan instead of the hash.
 */
#include "engine/PrefectureTable.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/LineReader.h"
#include "platform/SjisText.h"
#include "platform/StableCp932.h"
#include "engine/TextNormalisation.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

const std::string& NotListed() {
  static const std::string text = Sjis("以下に掲載がない場合");
  return text;
}

const std::string& NextBuildings() {
  static const std::string text = Sjis("（次のビルを除く）");
  return text;
}

// The first three digits (0-999) of a packed key of a 7-digit code, or -1 for any other code.
int DigitPrefix(uint64_t key) {
  // The lowest byte of a packed key is the code's length, and the code's bytes stand above it from
  // the top down.
  if ((key & 0xFF) != 7) return -1;
  int prefix = 0;
  for (int i = 0; i < 7; ++i) {
    const auto b = static_cast<unsigned>((key >> (56 - 8 * i)) & 0xFF);
    // All seven bytes are tested though only three make the prefix: 0600001 gives 60, while
    // 060000A gives -1 and so is never ruled out by its prefix.
    if (b < '0' || b > '9') return -1;
    if (i < 3) prefix = prefix * 10 + static_cast<int>(b - '0');
  }
  return prefix;
}

}  // namespace

bool PrefectureTable::MayHold(uint64_t key) const {
  const int prefix = DigitPrefix(key);
  return prefix < 0 || prefixes_[static_cast<size_t>(prefix)];
}

uint64_t PrefectureTable::Hash(uint64_t key) {
  // splitmix64's finaliser: every input bit reaches the low bits used as the slot.
  key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
  key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
  return key ^ (key >> 31);
}

PrefectureTable::Line PrefectureTable::Describe(uint32_t number, const CommaFields& fields) {
  Line line;
  line.number = number;
  line.fields = static_cast<uint32_t>(std::min<size_t>(fields.size(), 3));
  if (line.fields < 3) return line;
  line.city = fields[1];
  line.town = fields[2];
  line.notListed = line.town == NotListed();
  // The plain search turns most towns away cheaply. A hit must be confirmed at a character start,
  // since in cp932 the trail byte of one character and the lead byte of the next can look like
  // another character.
  line.nextBuildings = line.town.find(NextBuildings()) != std::string_view::npos &&
                       FindAtCharStart(line.town, NextBuildings(), 0) != std::string_view::npos;
  const std::string_view cut = CutTownNameView(line.town);
  // This relies on the cut name being a view into the town itself, so the difference of the two
  // pointers is its offset.
  line.cutStart = static_cast<size_t>(cut.data() - line.town.data());
  line.cutLength = cut.size();
  return line;
}

void PrefectureTable::Parse(std::string bytes) {
  // The work files are written in the form a cp932 text is read in: usually nothing to convert.
  const bool marked = ByteOrderMarkOf(bytes).length > 0;
  text_ = !marked && IsRoundTripStable(bytes) ? std::move(bytes) : DecodeTextBytes(bytes);
  // Everything derived from an earlier text is cleared, as its offsets mean nothing in the new
  // one.
  entries_.clear();
  slots_ = {};
  prefixes_.reset();
  firstEmptyLine_ = std::string_view::npos;

  std::vector<Entry> longCodes;
  std::vector<std::string> longTexts;
  CommaFields fields;
  uint32_t number = 0;
  constexpr size_t kMax = std::numeric_limits<uint16_t>::max();
  ForEachLine(text_, [&](std::string_view text) {
    fields.Split(text);
    if (fields.size() == 0) {
      // A line without fields gets no entry but still uses up a number, so later lines keep their
      // place in the file.
      if (firstEmptyLine_ == std::string_view::npos) firstEmptyLine_ = number;
      ++number;
      return;
    }
    const Line line = Describe(number, fields);
    // Zeroed, so an entry whose positions are not filled in below points at the start of its line.
    Entry e{};
    e.number = number++;
    e.offset = static_cast<uint32_t>(text.data() - text_.data());
    e.fields = static_cast<uint8_t>(line.fields);
    auto within = [&](std::string_view part) {
      return part.empty() ||
             (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
    };
    if (line.fields == 3) {
      const size_t cityStart = static_cast<size_t>(line.city.data() - text.data());
      const size_t townStart = static_cast<size_t>(line.town.data() - text.data());
      // Positions are stored in 16 bits, so a line over 65535 bytes cannot use them. Empty fields
      // go the same way.
      if (!within(line.city) || !within(line.town) || text.size() > kMax || line.city.empty() ||
          line.town.empty()) {
        e.flags = kSplitAgain;
      } else {
        e.cityStart = static_cast<uint16_t>(cityStart);
        e.cityLength = static_cast<uint16_t>(line.city.size());
        e.townStart = static_cast<uint16_t>(townStart);
        e.townLength = static_cast<uint16_t>(line.town.size());
        e.cutStart = static_cast<uint16_t>(line.cutStart);
        e.cutLength = static_cast<uint16_t>(line.cutLength);
        e.flags = (line.notListed ? kNotListed : 0) | (line.nextBuildings ? kNextBuildings : 0);
      }
    }
    const PostalCodeKey key(fields[0]);
    if (key.packed) {
      e.key = key.value;
      entries_.push_back(e);
      if (const int prefix = DigitPrefix(key.value); prefix >= 0)
        prefixes_.set(static_cast<size_t>(prefix));
    } else {
      // The code is copied because the next Split replaces the fields. Both vectors grow together,
      // so one index serves both.
      longCodes.push_back(e);
      longTexts.emplace_back(fields[0]);
    }
  });
  // The line number breaks ties, which keeps lines of one code in file order although std::sort is
  // not stable.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.key < b.key || (a.key == b.key && a.number < b.number);
  });
  // Taken before the longer codes are appended: this count is the border between the two kinds.
  packedCount_ = entries_.size();
  if (!longCodes.empty()) {
    // Rare: codes of more than 7 bytes, kept after the others in the order of their texts.
    std::vector<size_t> order(longCodes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return longTexts[a] < longTexts[b]; });
    for (size_t i : order) entries_.push_back(longCodes[i]);
  }

  // At least two slots for each packed entry, as a power of two: 100 entries ask for 200 and get
  // 256. The table is thus at most half full.
  slots_.ResetSlots(std::bit_ceil(std::max<size_t>(packedCount_ * 2, 16)));
  for (size_t i = 0; i < packedCount_; ++i) {
    // Only the first entry of a run of equal codes gets a slot; Find walks on from there to the
    // rest.
    if (i > 0 && entries_[i].key == entries_[i - 1].key) continue;
    const uint64_t hash = Hash(entries_[i].key);
    // Adding 1 keeps the slot of entry 0 from looking free when the upper half of its hash is
    // zero.
    slots_.FreeSlot(hash).bits = (hash & kFingerprint) | (i + 1);
  }
}

void PrefectureTable::Prefetch(uint64_t key, PrefetchStep step) const {
  if (slots_.Empty() || !MayHold(key)) return;
  const uint64_t hash = Hash(key);
  if (step == PrefetchStep::Slot) {
    slots_.Prefetch(hash);
    return;
  }
  // Only the fingerprint is compared, because checking the key would read the very entry this step
  // is meant to fetch.
  const CodeSlot* slot = slots_.Find(hash, [&](const CodeSlot& s) {
    return (s.bits & kFingerprint) == (hash & kFingerprint);
  });
  if (slot == nullptr) return;  // not in this table
  const Entry& entry = entries_[slot->Entry()];
  if (step == PrefetchStep::Entry) {
    // Find reads the entry after the code's last one too: with one entry a code, the next.
    __builtin_prefetch(&entry);
    __builtin_prefetch(&entry + 1);
    return;
  }
  if (entry.key != key) return;  // a neighbour's slot: the lookup probes further anyway
  const char* line = text_.data() + entry.offset;
  __builtin_prefetch(line + entry.cityStart);
  __builtin_prefetch(line + entry.townStart + entry.townLength);
}

std::string_view PrefectureTable::LineText(uint32_t offset) const {
  return std::string_view(text_).substr(offset, NextLineBreak(text_, offset) - offset);
}

std::pair<uint32_t, uint32_t> PrefectureTable::Find(const PostalCodeKey& key,
                                                    std::string_view code) const {
  // Stays at the end when nothing matches, so a failed lookup gives a count of 0.
  size_t first = entries_.size();
  if (key.packed) {
    if (!MayHold(key.value)) return {static_cast<uint32_t>(first), 0};
    const uint64_t hash = Hash(key.value);
    // The fingerprint spares most probes a look at an entry (another cache line).
    const CodeSlot* slot = slots_.Find(hash, [&](const CodeSlot& s) {
      return (s.bits & kFingerprint) == (hash & kFingerprint) &&
             entries_[s.Entry()].key == key.value;
    });
    if (slot != nullptr) first = slot->Entry();
    // The walk must stop at packedCount_: an empty code packs to key 0, which is also the unset
    // key of the longer codes behind the border.
    size_t last = first;
    while (last < packedCount_ && entries_[last].key == key.value) ++last;
    return {static_cast<uint32_t>(first), static_cast<uint32_t>(last - first)};
  }
  CommaFields fields;
  size_t count = 0;
  // Longer codes are sorted by text, so equal ones are neighbours, and a first index with a count
  // describes them all.
  for (size_t i = packedCount_; i < entries_.size(); ++i) {
    fields.Split(LineText(entries_[i].offset), 1);
    if (fields[0] != code) continue;
    if (count == 0) first = i;
    ++count;
  }
  return {static_cast<uint32_t>(first), static_cast<uint32_t>(count)};
}

PrefectureTable::Line PrefectureTable::Get(uint32_t index, CommaFields& scratch) const {
  const Entry& e = entries_[index];
  // Lines without usable stored positions are split afresh, and their views then depend on
  // scratch: they last only until it is next used. The other lines' views point into text_.
  if (e.fields < 3 || (e.flags & kSplitAgain)) {
    scratch.Split(LineText(e.offset));
    return Describe(e.number, scratch);
  }
  const char* line = text_.data() + e.offset;
  Line l;
  l.number = e.number;
  l.fields = 3;
  l.city = std::string_view(line + e.cityStart, e.cityLength);
  l.town = std::string_view(line + e.townStart, e.townLength);
  l.notListed = e.flags & kNotListed;
  l.nextBuildings = e.flags & kNextBuildings;
  l.cutStart = e.cutStart;
  l.cutLength = e.cutLength;
  return l;
}

}  // namespace norven
