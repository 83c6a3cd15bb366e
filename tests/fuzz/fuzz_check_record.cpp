// The per-record check on arbitrary fields (separated by 0x1F in the input) under every mode,
// strict and tolerant: the outcome always has one of its forms (with the tolerant setting, one more
// field of suggested codes), and never the exception marker.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/Verdict.h"
#include "run/ResultRow.h"
#include "tests/fuzz/FuzzPostalFixture.h"

namespace {

class AbortSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string&, const std::string&, unsigned) override {
    std::abort();  // no exception report is expected with intact data
  }
};

norven::test::SingleRunProgram& Program() {
  static AbortSink sink;
  static norven::test::SingleRunProgram program(norven::fuzz::MakePostalFolder(), sink);
  return program;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto& program = Program();
  const norven::MatchMode modes[] = {norven::MatchMode::All, norven::MatchMode::SkipPrefecture,
                                     norven::MatchMode::NoMatching};
  program.SetMatchModeOverride(modes[data[0] % 3]);
  const bool tolerant = data[0] / 3 % 2 == 1;
  program.SetTolerant(tolerant);
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::array<std::string, 5> fields;
  for (size_t k = 0; k < fields.size() && !rest.empty(); ++k) {
    const size_t cut = rest.find('\x1F');
    fields[k] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  const std::string outcome = program.CheckRecord(nullptr, fields);
  const std::string_view verdict = norven::RowVerdict(
      outcome, tolerant ? norven::kTolerantResultColumns : norven::kResultColumns);
  const auto verdictEnd = static_cast<size_t>(verdict.data() - outcome.data()) + verdict.size();
  const std::string upToVerdict = outcome.substr(0, verdictEnd);
  bool known = false;
  for (auto v : {norven::Verdict::ConversionError, norven::Verdict::Unmatched,
                 norven::Verdict::PartlyOk, norven::Verdict::Ok}) {
    known = known || EndsWith(upToVerdict, "," + norven::VerdictText(v));
  }
  if (!known) std::abort();
  // The suggested codes: empty for ＯＫ！, else codes of seven digits as NNN-NNNN joined by ／.
  if (tolerant) {
    const std::string codes = outcome.substr(std::min(verdictEnd + 1, outcome.size()));
    if (verdict == norven::VerdictText(norven::Verdict::Ok) && !codes.empty()) std::abort();
    for (size_t p = 0; p < codes.size();) {
      if (codes.size() - p < 8 || codes[p + 3] != '-') std::abort();
      p += 8;
      if (p < codes.size()) {
        if (codes.compare(p, 2, "\x81\x5E") != 0) std::abort();  // ／
        p += 2;
      }
    }
  }
  return 0;
}
