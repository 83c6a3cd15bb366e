/*
 * Sets up a diagnosis run for a test: a temporary program folder with its postal file, a session
 * made on that folder and a progress window on top of the session. The constructor fills the
 * folder before it makes the session. A test then puts a book into host, for example with
 * UseSampleBook, and calls Continue. The sample book, the sample results and the invented postal
 * rows belong together, so changing one means checking the others.
 */
#include "tests/gui/run/RunFixture.h"

#include <filesystem>

namespace norven::test {

namespace {

std::string CrLfLines(const std::vector<std::string>& utf8Lines) {
  std::string out;
  for (const std::string& line : utf8Lines) out += S(line) + "\r\n";
  return out;
}

}  // namespace

RunFixture::RunFixture(const std::filesystem::path& dataFolder) {
  std::filesystem::create_directories(dir.path() / "data");
  if (dataFolder.empty()) {
    WriteBytes(
        dir / "data/KEN_ALL.CSV",
        CrLfLines({
            R"(99901,"999  ","9990001","ﾄｳｻﾞｲｹﾝ","ｷﾀﾏﾁｼ","ﾐﾅﾐｸ","東西県","北町市","南区（１・２丁目）",0,0,1,0,0,0)",
            R"(99901,"999  ","9990002","ﾄｳｻﾞｲｹﾝ","ｷﾀﾏﾁｼ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","東西県","北町市","以下に掲載がない場合",0,0,0,0,0,0)",
            R"(99801,"998  ","9980001","ﾅﾝﾎﾞｸｹﾝ","ﾆｼﾑﾗ","ﾋｶﾞｼ","南北県","西村","東（次のビルを除く）",0,0,0,0,0,0)",
        }));
  } else {
    // A copy where links need rights the user lacks (Windows).
    std::error_code linkError;
    std::filesystem::create_symlink(dataFolder / "data/KEN_ALL.CSV", dir / "data/KEN_ALL.CSV",
                                    linkError);
    if (linkError)
      std::filesystem::copy_file(dataFolder / "data/KEN_ALL.CSV", dir / "data/KEN_ALL.CSV");
  }
  session = std::make_unique<DiagnosisSession>(dir.path(), sink);
  progress = std::make_unique<TProgressForm>(*session, sink, host, results);
  host.main.show();
}

std::vector<std::string> RunFixture::SampleBook() {
  return {S("氏名,郵便番号,住所"), S("\"山田 太郎\",999-0001,東西県北町市南区１丁目"),
          S("佐藤,〒９９９－０００２,東西県北町市東町"), S("鈴木,9980001,東西県西村東１"),
          S("田中,12-34,南北県西村")};
}

LineTable RunFixture::SampleResults() {
  return {
      ",,,,,,,,",
      S("\"山田 太郎\",,999-0001,東西県北町市南区１丁目,,,,東西県北町市南区（１・２丁目）,ＯＫ！"),
      S("佐藤,,〒９９９－０００２,東西県北町市東町,,,,東西県北町市≪町域名の特定不可≫,"
        "一部を除きＯＫ！"),
      S("鈴木,,9980001,東西県西村東１,,,,南北県西村東,住所アンマッチ！"),
      S("田中,,12-34,南北県西村,,,,？,住所変換エラー！")};
}

void RunFixture::UseSampleBook() {
  host.lines = SampleBook();
  host.map = SampleMap();
  host.header = true;
}

void RunFixture::Continue() {
  // The count takes in the header line, so the sample book gives 5, not 4. exec returns only once
  // the window has closed.
  progress->PrepareRun(static_cast<int>(host.lines.size()));
  progress->ResetRunState();
  progress->exec();
}

}  // namespace norven::test
