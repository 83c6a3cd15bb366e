// Row building: comma-text splitting of a built row gives the chosen fields back exactly, and the
// export quoting of it never fails.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommaText.h"
#include "run/Export.h"
#include "run/ResultRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  norven::ColumnMap map{};
  for (size_t k = 0; k < map.size(); ++k) map[k] = data[k] % 6;  // 0 = unchosen, else column 1-5
  map[norven::kSlotPostal] = map[norven::kSlotPostal] == 0 ? 1 : map[norven::kSlotPostal];
  const std::string_view line(reinterpret_cast<const char*>(data) + 7, size - 7);
  const std::vector<std::string> fields = norven::SplitCommaText(line);
  std::vector<std::string> scratch;
  norven::BuiltRow built;
  try {
    built = norven::BuildRow(line, map, scratch);
  } catch (const norven::RowFormatError&) {
    for (int column : map)
      if (column > static_cast<int>(fields.size())) return 0;
    std::abort();  // refused although every chosen column exists
  }
  const std::string row = built.row + "x,y";
  const std::vector<std::string> back = norven::SplitCommaText(row);
  if (back.size() != 9) std::abort();
  for (size_t k = 0; k < map.size(); ++k) {
    const std::string& want = map[k] == 0 ? std::string() : fields[map[k] - 1];
    if (back[k] != want) std::abort();
  }
  if (built.recordFields[0] != fields[map[norven::kSlotPostal] - 1]) std::abort();
  (void)norven::QuoteExportLine(row);
  return 0;
}
