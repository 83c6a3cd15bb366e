#pragma once

#include <string>

namespace norven {

// The diagnosis labels and markers of one record, cp932.
enum class Verdict { ConversionError, Unmatched, PartlyOk, Ok };

const std::string& VerdictText(Verdict verdict);  // "住所変換エラー！" ... "ＯＫ！"
const std::string& ExceptionMarker();             // "例外発生！"
const std::string& UnspecifiableTown();           // "≪町域名の特定不可≫"

}  // namespace norven
