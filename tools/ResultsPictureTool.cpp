// Draws the results window after a real check of a small invented address book, for the user
// manual (help/images/results.png; with --tolerant the tolerant match and its 推定郵便番号 column,
// help/images/results-tolerant.png). Everything it reads is made up here.
//   norven-results-picture [--tolerant] OUTPUT.png
#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CheckProgram.h"
#include "gui/common/FindControl.h"
#include "gui/main/Application.h"
#include "gui/run/ResultForm.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"
#include "run/DiagnosisRun.h"

namespace {

class SilentSink : public norven::MessageSink {
 public:
  int Show(norven::OwnerHandle, const std::string& text, const std::string&, unsigned) override {
    std::fprintf(stderr, "%s\n", norven::Cp932ToUtf8(text).c_str());
    return norven::mb::kIdOk;
  }
};

void WriteCp932(const std::filesystem::path& path, const char* utf8) {
  std::ofstream(path, std::ios::binary) << norven::Sjis(utf8);
}

// An invented prefecture: a town split by block numbers, a code without a town, a code the
// address book writes wrongly.
const char* const kPostalData =
    "99901,\"999  "
    "\",\"9990001\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾎﾝﾁｮｳ\",\"見本県\",\"見本市\",\"本町\",0,0,1,0,0,0\r\n"
    "99901,\"999  "
    "\",\"9990002\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾐﾄﾞﾘﾁｮｳ\",\"見本県\",\"見本市\",\"緑町\",0,0,1,0,0,0\r\n"
    "99901,\"999  \",\"9990003\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ｻｸﾗｶﾞｵｶ\",\"見本県\",\"見本市\","
    "\"桜ケ丘（１～３丁目）\",0,0,1,0,0,0\r\n"
    "99902,\"9991 \",\"9991100\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｸﾞﾝﾐﾎﾝﾑﾗ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"見本県\","
    "\"見本郡見本村\",\"以下に掲載がない場合\",0,0,0,0,0,0\r\n";

const char* const kAddressBook[] = {
    "山田 太郎,999-0001,見本県見本市本町1-2-3",
    "佐藤 花子,〒999-0002,見本県見本市緑町４－５ 緑荘101",
    "鈴木 一郎,９９９０００３,見本県見本市桜ケ丘2-8",
    "高橋 次郎,999-0009,見本県見本市本町5-1",
    "田中 三郎,999-0001,見本県見本市緑町7-7",
    "伊藤 良子,999-1100,見本県見本郡見本村大字見本1024",
    "渡辺 四郎,99-0001,見本県見本市本町3-3",
    "中村 五月,999-0002,見本市緑町9-1",
};

// The same places written as people write them, for the tolerant match.
const char* const kTolerantAddressBook[] = {
    "山田 太郎,999-0001,見本市本町1-2-3",
    "佐藤 花子,〒999-0002,見本県 見本市 緑町４－５ 緑荘101",
    "鈴木 一郎,９９９０００３,見本県見本市桜ヶ丘2-8",
    "高橋 次郎,999-0009,見本県見本市本町5-1",
    "田中 三郎,999-0001,見本県見本市緑町7-7",
    "伊藤 良子,999-1100,見本県見本村大字見本1024",
    "渡辺 四郎,99-0001,見本市本町3-3",
    "中村 五月,999-0003,見本市緑町9-1",
};

}  // namespace

int main(int argc, char** argv) {
  const bool tolerant = argc == 3 && std::string(argv[1]) == "--tolerant";
  if (argc != 2 && !tolerant) {
    std::fprintf(stderr, "usage: %s [--tolerant] OUTPUT.png\n", argv[0]);
    return 2;
  }
  const char* output = argv[argc - 1];
  QApplication app(argc, argv);
  norven::SetUpApplication(app, QLocale::system());  // the program's own language and look

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("norven-picture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "data");
  WriteCp932(folder / "data" / "KEN_ALL.CSV", kPostalData);

  int status = 0;
  {
    SilentSink sink;
    norven::CheckProgram engine(folder, sink);
    engine.SetTolerant(tolerant);
    std::vector<std::string> lines;
    if (tolerant) {
      for (const char* line : kTolerantAddressBook) lines.push_back(norven::Sjis(line));
    } else {
      for (const char* line : kAddressBook) lines.push_back(norven::Sjis(line));
    }
    // Record lines quote fields with blanks, as the address book reading leaves them.
    for (std::string& line : lines) {
      std::string quoted;
      size_t start = 0;
      while (true) {
        const size_t end = line.find(',', start);
        std::string field =
            line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (field.find(' ') != std::string::npos) field = "\"" + field + "\"";
        quoted += field;
        if (end == std::string::npos) break;
        quoted += ",";
        start = end + 1;
      }
      line = quoted;
    }
    const norven::ColumnMap map{1, 0, 2, 3, 0, 0, 0};
    const norven::RunResult result =
        norven::RunDiagnosis(engine, nullptr, norven::LineTable(lines), map, false);
    if (result.end != norven::RunEnd::Completed) {
      std::fprintf(stderr, "the check did not complete\n");
      status = 1;
    } else {
      norven::TResultForm form(sink);
      const int columns = tolerant ? 10 : 9;
      form.SetResultTable(result.table, norven::BookText(), columns);
      form.show();
      form.setWindowState(Qt::WindowNoState);
      if (tolerant) {
        // The ten columns as the window fits them at its first size (give the screen of a user,
        // see scripts/manual-pictures); only the height is cut down to the rows.
        form.resize(form.width(), 330);
      } else {
        form.resize(1040, 330);
        // Narrow unused columns, so that the converted address and the verdict show too.
        const int widths[] = {80, 64, 96, 210, 64, 64, 64, 250, 104};
        for (int column = 0; column < columns; ++column)
          FindControl<QTableView>(form, "StringGrid1")->setColumnWidth(column, widths[column]);
      }
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      if (!form.grab().save(QString::fromLocal8Bit(output))) {
        std::fprintf(stderr, "cannot write %s\n", output);
        status = 1;
      }
    }
  }
  std::filesystem::remove_all(folder);
  return status;
}
