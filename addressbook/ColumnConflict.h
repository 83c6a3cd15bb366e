#pragma once

#include <array>
#include <functional>
#include <string>

namespace norven {

// What a column box shows: the selected item's index (0 = "［未選択］") and its text.
struct ColumnBoxState {
  int index = 0;
  std::string text;
};

// Why a choice in a column box is refused.
enum ColumnConflict : int {
  kNoConflict = 0,
  kSameColumn = 1,  // another box holds the same column
  kSameLabel = 2,   // another box holds a different column with the same label
};

// Looks at the other six boxes in order (enabled or not); the first whose text equals the changed
// box's text, both with a column chosen, decides.
ColumnConflict FindColumnConflict(const std::array<ColumnBoxState, 7>& boxes, int changed);

// Where a keyboard step in the closed column box `changed` lands: the first item from `from`
// on, moving by `step` (+1 down the list, -1 up), whose choice raises no conflict with the other
// boxes, so that a column used elsewhere is stepped past instead of refused. itemText(i) is the
// text of item i of the box's `count` items. -1 when there is none before the list ends.
int NextAcceptableItem(std::array<ColumnBoxState, 7> boxes, int changed, int from, int step,
                       int count, const std::function<std::string(int)>& itemText);

}  // namespace norven
