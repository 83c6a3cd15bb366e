/*
 * Picks at most one hint for a run and supplies its text. The missing prefecture is tested first
 * and so wins when both hints would fit.
 */
#include "run/RunAdvice.h"

#include "engine/Verdict.h"
#include "platform/Sjis.h"

namespace norven {

RunAdvice AdviceAfter(const RunResult& result, size_t samplePassing) {
  if (result.end != RunEnd::Completed || result.records == 0) return RunAdvice::None;
  if (result.lackingOnlyThePrefecture * 2 > result.records) return RunAdvice::SkipPrefecture;
  const uint64_t unmatched = result.verdicts[static_cast<size_t>(Verdict::Unmatched)];
  // With 100 records, 80 unmatched and 15 of 20 samples passing, 80 * 15 * 2 = 2400 exceeds 100 *
  // 20 = 2000, so the tolerant setting is advised.
  const uint64_t sample = result.unmatchedSample.size();
  // unmatched * samplePassing / sample > records / 2, without the division.
  if (sample > 0 && unmatched * samplePassing * 2 > result.records * sample)
    return RunAdvice::Tolerant;
  return RunAdvice::None;
}

std::string RunAdviceNote(RunAdvice advice) {
  switch (advice) {
    case RunAdvice::SkipPrefecture:
      return Sjis("※都道府県名のない住所が大半です。オプションの「都道府県名の照合を省略する」で"
                  "診断し直せます。");
    case RunAdvice::Tolerant:
      return Sjis("※住所アンマッチ！の大半は書き方の違いです。オプションの「表記のゆれを許容して照合"
                  "する」で診断し直せます。");
    case RunAdvice::None:
      break;
  }
  return {};
}

}  // namespace norven
