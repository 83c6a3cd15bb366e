/*
 * Writes a five-row data/KEN_ALL.CSV into a newly created temporary folder and returns that
 * folder, not the path of the CSV, so each call gets its own copy.
 */
#pragma once

// A small invented postal data file in a private folder, shared by the engine fuzz targets.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Sjis.h"

namespace norven::fuzz {

inline std::filesystem::path MakePostalFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "norven-fuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern must be writable and names the real folder
  // only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) abort();
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directories(folder / "data");
  // The rows differ on purpose: 9990003 appears twice with different towns, and the last has an
  // empty reading and a lone opening bracket.
  const char* lines[] = {
      "00000,\"999  \",\"9990001\",\"ｶｸｳｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾅｶﾏﾁ\",\"架空県\",\"見本市\",\"中町（１〜３丁目）\",0,0,1,0,0,0",
      "00000,\"999  \",\"9990002\",\"ｶｸｳｹﾝ\",\"ﾐﾎﾝｼ\",\"ｲｶ\",\"架空県\",\"見本市\",\"以下に掲載がない場合\",0,0,0,0,0,0",
      "00000,\"999  \",\"9990003\",\"ｶｸｳｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾋｶﾞｼ\",\"架空県\",\"見本市\",\"東町\",0,0,0,0,0,0",
      "00000,\"999  \",\"9990003\",\"ｶｸｳｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾆｼ\",\"架空県\",\"見本市\",\"西町（次のビルを除く）\",0,0,0,0,0,0",
      "00001,\"888  \",\"8880001\",\"ｿｳｿﾞｳﾄ\",\"ｺｺﾛｸ\",\"\",\"想像都\",\"心区\",\"（\",0,0,0,0,0,0",
  };
  // Binary mode keeps the explicit CRLF endings as written; the stream's destructor flushes the
  // file before the caller resumes.
  std::ofstream out(folder / "data" / "KEN_ALL.CSV", std::ios::binary);
  for (const char* line : lines) out << Sjis(line) << "\r\n";
  return folder;
}

}  // namespace norven::fuzz
