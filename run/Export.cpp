// Placeholder: the pipeline work replaces this file.
#include "run/Export.h"

namespace norven {
const std::vector<std::string>& ExportChoiceItems() {
  static const std::vector<std::string> items(8);
  return items;
}
bool ExportChoiceTakes(int, const std::string&) { return false; }
std::string ExportHeaderLine() { return {}; }
std::string QuoteExportLine(std::string_view row) { return std::string(row); }
std::vector<std::string> BuildExportLines(const std::vector<std::string>&, int) { return {}; }
std::string ExportFileName(int) { return {}; }
std::filesystem::path WriteExportFile(const std::filesystem::path&,
                                      const std::vector<std::string>&) {
  return {};
}
}  // namespace norven
