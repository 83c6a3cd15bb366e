/*
 * Checks the message box text made from an exception and that reporting never throws.
 * ShowExceptionReport takes the exception itself, while ReportCurrentException has to be called
 * inside a catch block, where it picks up the one being handled. A recording sink keeps text,
 * caption and flags in place of a real box.
 */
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
  // The text is the message, a blank line and the error's name in a sentence whose ending depends
  // on the ReportTail.
  EXPECT_EQ(sink.shown[0].text,
            "msg" + S("\n\n例外（") + "FileOpenError" +
                S("）が発生したため、アプリケーションを終了します！"));
  EXPECT_EQ(sink.shown[0].caption, S("例外 - 郵便番号と住所のノルヴェンツール"));
  EXPECT_EQ(sink.shown[0].flags, 0x10u);
  EXPECT_EQ(sink.shown[1].text,
            "m2" + S("\n\n例外（") + "FileWriteError" + S("）が発生したため、処理を中止します！"));
  // The extra flag is added to the 0x10 of a plain report, not put in its place.
  EXPECT_EQ(sink.shown[1].flags, 0x40010u);
}

// Whatever a handler lets through is reported, and a failing message box ends there too.
TEST(ExceptionReport, CurrentExceptionOfAnyKindIsReportedAndNeverRethrown) {
  test::RecordingSink sink;
  try {
    throw PlatformError("FileReadError", "r");
  } catch (...) {
    ReportCurrentException(sink, nullptr, ReportTail::Abort);
  }
  try {
    // An int carries neither message nor name, so the report starts with the blank line and calls
    // it "Exception".
    throw 42;
  } catch (...) {
    ReportCurrentException(sink, nullptr, ReportTail::Terminate, mb::kTopMost);
  }
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[0].text,
            "r" + S("\n\n例外（") + "FileReadError" + S("）が発生したため、処理を中止します！"));
  EXPECT_EQ(sink.shown[1].text, S("\n\n例外（") + "Exception" +
                                    S("）が発生したため、アプリケーションを終了します！"));
  EXPECT_EQ(sink.shown[1].flags, 0x40010u);

  struct BrokenSink : MessageSink {
    int Show(OwnerHandle, const std::string&, const std::string&, unsigned) override {
      throw std::bad_alloc();
    }
  } broken;
  try {
    throw std::runtime_error("x");
  } catch (...) {
    ReportCurrentException(broken, nullptr, ReportTail::Abort);  // must not throw
  }
}

}  // namespace
}  // namespace norven
