// Arbitrary bytes as the UTF-8 edition utf_ken_all.csv: the engine either prepares (and then
// checks a record to one of the outcome forms) or reports a failure and asks to end; it never
// crashes. Every run uses a fresh data folder.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/CheckProgram.h"
#include "tests/support/SingleRunProgram.h"
#include "engine/Verdict.h"
#include "platform/MessageSink.h"
#include "tests/fuzz/FuzzPostalFixture.h"

namespace {

class QuietSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string&, const std::string&, unsigned) override {
    ++shown;
    return 1;
  }
  int shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path f = norven::fuzz::MakePostalFolder();
    std::filesystem::remove(f / "data" / "KEN_ALL.CSV");
    return f;
  }();
  {
    std::ofstream out(folder / "data" / "utf_ken_all.csv", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  QuietSink sink;
  norven::test::SingleRunProgram program(norven::CheckProgram::DataFolder{folder / "data"}, sink);
  if (program.TerminationRequested()) {
    if (sink.shown != 1) std::abort();
    return 0;
  }
  const std::string_view head(reinterpret_cast<const char*>(data), size < 3 ? size : 3);
  const bool marked = head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") ||
                      head.starts_with("\xFE\xFF");
  if ((program.PostalData().edition == norven::PostalEdition::Utf8) == marked) std::abort();
  program.SetMatchModeOverride(norven::MatchMode::All);
  const std::string outcome =
      program.CheckRecord(nullptr, {"9990001", "\x89\xCB\x8B\xF3", "", "", ""});
  if (outcome != norven::ExceptionMarker() && outcome.find(',') == std::string::npos) std::abort();
  return 0;
}
