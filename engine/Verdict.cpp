/*
 * Fixed cp932 texts, each converted on the first call and then returned by reference to the same
 * static string.
 */
#include "engine/Verdict.h"

#include "platform/Sjis.h"

namespace norven {

const std::string& VerdictText(Verdict verdict) {
  // Indexed by the enumerator's value, so both orders must match: PartlyOk is 2, the third text.
  static const std::string texts[] = {Sjis("住所変換エラー！"), Sjis("住所アンマッチ！"),
                                      Sjis("一部を除きＯＫ！"), Sjis("ＯＫ！")};
  return texts[static_cast<int>(verdict)];
}

const std::string& ExceptionMarker() {
  static const std::string marker = Sjis("例外発生！");
  return marker;
}

const std::string& UnspecifiableTown() {
  static const std::string town = Sjis("≪町域名の特定不可≫");
  return town;
}

}  // namespace norven
