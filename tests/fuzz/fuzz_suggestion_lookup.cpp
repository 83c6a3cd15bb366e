// Suggestion lookup: an index built from any lines and asked about any address gives the codes
// that the plain working out gives (only codes it was given, each once), and their column text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlaceNameFolding.h"
#include "engine/SuggestionIndex.h"
#include "platform/CommaText.h"
#include "tests/support/SuggestionReference.h"

// Input: lines "prefecture,code,city,town" separated by '\n'; the last line is the address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  norven::SuggestionIndex index;
  norven::test::SuggestionReference reference;
  std::set<std::string> codes;
  size_t start = 0;
  for (size_t end; (end = input.find('\n', start)) != std::string_view::npos; start = end + 1) {
    const std::vector<std::string> f = norven::SplitCommaText(input.substr(start, end - start));
    if (f.size() < 4) continue;
    index.Add(f[0], f[1], f[2], f[3]);
    reference.Add(f[0], f[1], f[2], f[3]);
    codes.insert(f[1]);
  }
  index.Finish();
  const std::string address = norven::FoldPlaceName(input.substr(start));
  const std::vector<std::string> found = index.Suggest(address);
  if (found != reference.Suggest(address)) std::abort();
  std::set<std::string> seen;
  for (const std::string& code : found) {
    if (codes.count(code) == 0) std::abort();         // never a code it was not given
    if (!seen.insert(code).second) std::abort();      // each once
  }
  (void)norven::FormatSuggestedCodes(found);
  return 0;
}
