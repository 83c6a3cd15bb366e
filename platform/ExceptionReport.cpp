/*
 * Builds a cp932 report from an exception and shows it through a MessageSink. The exception's
 * dynamic type picks both its message and its kind name, which are joined with a tail and shown
 * under a caption holding the application title. ReportCurrentException rethrows the exception in
 * flight to reach the same path.
 */
#include "platform/ExceptionReport.h"

#include <stdexcept>

#include <new>
#include <typeinfo>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"

namespace norven {

const std::string& ApplicationTitle() {
  static const std::string title = Sjis("郵便番号と住所のノルヴェンツール");
  return title;
}

std::string ExceptionReportCaption() { return Sjis("例外 - ") + ApplicationTitle(); }

std::string ExceptionReportText(const std::string& message, const std::string& kind,
                                ReportTail tail) {
  return message + Sjis("\n\n例外（") + kind +
         Sjis(tail == ReportTail::Terminate ? "）が発生したため、アプリケーションを終了します！"
                                            : "）が発生したため、処理を中止します！");
}

std::string ExceptionMessage(const std::exception& e) {
  // This text is passed on unconverted because it is cp932 already; a second conversion would
  // garble it.
  if (dynamic_cast<const PlatformError*>(&e) != nullptr) return e.what();
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return Sjis("メモリが不足しています。");
  return Utf8ToCp932(e.what());
}

std::string ExceptionKind(const std::exception& e) {
  if (const auto* p = dynamic_cast<const PlatformError*>(&e)) return p->Kind();
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "OutOfMemory";
  return "Exception";
}

void ShowExceptionReport(MessageSink& sink, OwnerHandle owner, const std::exception& e,
                         ReportTail tail, unsigned extraFlags) {
  sink.Show(owner, ExceptionReportText(ExceptionMessage(e), ExceptionKind(e), tail),
            ExceptionReportCaption(), mb::kIconError | extraFlags);
}

void ReportCurrentException(MessageSink& sink, OwnerHandle owner, ReportTail tail,
                            unsigned extraFlags) noexcept {
  try {
    // The inner try recovers the exception's type; the outer one swallows what making or showing
    // the report throws, as anything leaving a noexcept function ends the program.
    try {
      throw;
    } catch (const std::exception& e) {
      ShowExceptionReport(sink, owner, e, tail, extraFlags);
    } catch (...) {
      ShowExceptionReport(sink, owner, std::runtime_error(""), tail, extraFlags);
    }
  } catch (...) {
    // Nothing is left to tell the user with.
  }
}

}  // namespace norven
