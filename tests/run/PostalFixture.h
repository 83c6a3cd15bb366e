#pragma once

#include <filesystem>
#include <string>

namespace norven::test {

// A small invented postal data file, written as folder/KEN_ALL.CSV (cp932):
//   9990001 甲県乙市丙町
//   9990002 甲県乙市 (以下に掲載がない場合)
//   8880001 丁県戊市己町 and 8880001 丁県戊市庚町 (two lines for one code)
// Records with those codes and addresses get the four verdicts; 1234567 does not convert.
void WritePostalFixture(const std::filesystem::path& folder);

}  // namespace norven::test
