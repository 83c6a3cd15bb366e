/*
 * Compares one column box's choice with the other boxes, and lets a keyboard step try candidates
 * through that same comparison.
 */
#include "addressbook/ColumnConflict.h"

namespace norven {

ColumnConflict FindColumnConflict(const std::array<ColumnBoxState, 7>& boxes, int changed) {
  const ColumnBoxState& b = boxes.at(changed);
  if (b.index == 0) return kNoConflict;
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    if (i == changed) continue;
    const ColumnBoxState& x = boxes[i];
    // Equal text makes the conflict and the index only picks the reason: 3 against 3 gives
    // kSameColumn, 3 against 5 kSameLabel.
    if (x.index != 0 && x.text == b.text) return x.index == b.index ? kSameColumn : kSameLabel;
  }
  return kNoConflict;
}

int NextAcceptableItem(std::array<ColumnBoxState, 7> boxes, int changed, int from, int step,
                       int count, const std::function<std::string(int)>& itemText) {
  if (step == 0) return -1;
  for (int i = from; i >= 0 && i < count; i += step) {
    // boxes is a copy, so trying an item leaves the caller's boxes as they were.
    boxes.at(changed) = {i, itemText(i)};
    if (FindColumnConflict(boxes, changed) == kNoConflict) return i;
  }
  return -1;
}

}  // namespace norven
