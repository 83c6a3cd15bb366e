/*
 * Writes a four-line postal data file, encoded as cp932 with CRLF line ends, into a folder that is
 * made first if it is not there.
 */
#include "tests/run/PostalFixture.h"

#include "tests/support/TestSupport.h"

namespace norven::test {

void WritePostalFixture(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // S turns the UTF-8 literals into cp932 bytes; an existing file of that name is replaced.
  WriteBytes(folder / "KEN_ALL.CSV",
             S("01001,\"999  \",\"9990001\",\"ｺｳｹﾝ\",\"ｵﾂｼ\",\"ﾍｲﾁｮｳ\",\"甲県\",\"乙市\",\"丙町\","
               "0,0,0,0,0,0\r\n"
               "01001,\"999  \",\"9990002\",\"ｺｳｹﾝ\",\"ｵﾂｼ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"甲県\",\"乙市\","
               "\"以下に掲載がない場合\",0,0,0,0,0,0\r\n"
               "02001,\"888  \",\"8880001\",\"ﾃｲｹﾝ\",\"ﾎﾞｼ\",\"ｷﾁｮｳ\",\"丁県\",\"戊市\",\"己町\","
               "0,0,0,0,0,0\r\n"
               "02001,\"888  \",\"8880001\",\"ﾃｲｹﾝ\",\"ﾎﾞｼ\",\"ｺｳﾁｮｳ\",\"丁県\",\"戊市\",\"庚町\","
               "0,0,0,0,0,0\r\n"));
}

}  // namespace norven::test
