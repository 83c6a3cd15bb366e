#pragma once

#include <exception>
#include <string>

#include "platform/MessageSink.h"

namespace norven {

// How the exception report ends: after a failure reading or preparing files the program ends,
// after a failure saving the options the action stops.
enum class ReportTail { Terminate, Abort };

// The application title, cp932: "郵便番号と住所のノルヴェンツール".
const std::string& ApplicationTitle();

// Caption of an exception report: "例外 - " + the application title.
std::string ExceptionReportCaption();

// Text of an exception report: message + "\n\n例外（" + kind + tail.
std::string ExceptionReportText(const std::string& message, const std::string& kind,
                                ReportTail tail);

// Message and kind name of any exception (PlatformError gives its own; std::bad_alloc and other
// standard exceptions give a generic kind).
std::string ExceptionMessage(const std::exception& e);
std::string ExceptionKind(const std::exception& e);

// Shows the exception report for e through sink (error icon, OK; flags adds e.g. mb::kTopMost).
void ShowExceptionReport(MessageSink& sink, OwnerHandle owner, const std::exception& e,
                         ReportTail tail, unsigned extraFlags = 0);

// The same for the exception being handled; call it only inside a catch block. Never throws: it is
// the last line of defence of a handler.
void ReportCurrentException(MessageSink& sink, OwnerHandle owner, ReportTail tail,
                            unsigned extraFlags = 0) noexcept;

}  // namespace norven
