// Placeholder: the pipeline work replaces this file.
#include "run/ResultRow.h"

namespace norven {
BuiltRow BuildRow(std::string_view, const ColumnMap&, std::vector<std::string>&) { return {}; }
std::string PrepareRowField(std::string_view f) { return std::string(f); }
const std::string& TitlePlaceholder() {
  static const std::string p = ",,,,,,,,";
  return p;
}
int ProgressPercent(long long i, long long n) { return n > 0 ? static_cast<int>((i + 1) * 100 / n) : 0; }
}  // namespace norven
