#include "platform/ExceptionReport.h"

#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "tests/support/TestSupport.h"

namespace norven {
namespace {

using test::S;

TEST(ExceptionReport, TextAndCaptionAreTheProgramsOwn) {
  test::RecordingSink sink;
  ShowExceptionReport(sink, nullptr, PlatformError("FileOpenError", "msg"), ReportTail::Terminate);
  ShowExceptionReport(sink, nullptr, PlatformError("FileWriteError", "m2"), ReportTail::Abort,
                      mb::kTopMost);
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[0].text,
            "msg" + S("\n\n例外（") + "FileOpenError" +
                S("）が発生したため、アプリケーションを終了します！"));
  EXPECT_EQ(sink.shown[0].caption, S("例外 - 郵便番号と住所のノルヴェンツール"));
  EXPECT_EQ(sink.shown[0].flags, 0x10u);
  EXPECT_EQ(sink.shown[1].text,
            "m2" + S("\n\n例外（") + "FileWriteError" + S("）が発生したため、処理を中止します！"));
  EXPECT_EQ(sink.shown[1].flags, 0x40010u);
}

}  // namespace
}  // namespace norven
