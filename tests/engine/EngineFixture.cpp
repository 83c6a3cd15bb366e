/*
 * Supplies the input for the engine tests: postal lines laid out as KEN_ALL.CSV rows, a temporary
 * program folder to hold them, and the records and settings lines to check with.
 */
#include "tests/engine/EngineFixture.h"

namespace norven::test {

std::string KenAllLine(const PostalLine& l) {
  // The values land in fields 2, 6, 7 and 8, counted from 0. Nothing is escaped, so a quote inside
  // a value would end its field early.
  return S("01101,\"060  \",\"" + l.code + "\",\"ｶﾅ\",\"ｶﾅ\",\"ｶﾅ\",\"" + l.prefecture + "\",\"" +
           l.city + "\",\"" + l.town + "\",0,0,0,0,0,0");
}

std::string KenAll(std::initializer_list<PostalLine> lines) {
  std::string text;
  for (const auto& line : lines) text += KenAllLine(line) + "\r\n";
  return text;
}

ProgramFolder::ProgramFolder() { std::filesystem::create_directory(dir_.path() / "data"); }

// Delegates first, so that data/ exists before the CSV is written into it.
ProgramFolder::ProgramFolder(std::initializer_list<PostalLine> lines) : ProgramFolder() {
  WriteBytes(Data("KEN_ALL.CSV"), KenAll(lines));
}

void ProgramFolder::WriteSettings(std::string_view bytes) const {
  WriteBytes(Data("setup.dat"), bytes);
}

std::string ProgramFolder::Settings() const { return ReadBytes(Data("setup.dat")); }

std::array<std::string, 5> Record(std::string_view code, std::string_view a1, std::string_view a2,
                                  std::string_view a3, std::string_view a4) {
  return {S(code), S(a1), S(a2), S(a3), S(a4)};
}

std::string AllLine() { return S("住所照合チェック処理：すべての照合を行う"); }
std::string SkipPrefectureLine() { return S("住所照合チェック処理：都道府県名の照合を省略する"); }
std::string NoMatchingLine() { return S("住所照合チェック処理：照合を行わない"); }

}  // namespace norven::test
