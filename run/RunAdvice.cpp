#include "run/RunAdvice.h"

#include "platform/Sjis.h"

namespace norven {

RunAdvice AdviceAfter(const RunResult& result) {
  if (result.end != RunEnd::Completed || result.records == 0) return RunAdvice::None;
  return result.lackingOnlyThePrefecture * 2 > result.records ? RunAdvice::SkipPrefecture
                                                              : RunAdvice::None;
}

std::string RunAdviceNote(RunAdvice advice) {
  switch (advice) {
    case RunAdvice::SkipPrefecture:
      return Sjis("※都道府県名のない住所が大半です。オプションの「都道府県名の照合を省略する」で"
                  "診断し直せます。");
    case RunAdvice::None:
      break;
  }
  return {};
}

}  // namespace norven
