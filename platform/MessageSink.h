#pragma once

#include <string>

namespace norven {

// The window that owns a message box; opaque to code without windows (nullptr: no owner).
using OwnerHandle = void*;

// Message box flags and answers, as the program's message kinds use them.
namespace mb {
inline constexpr unsigned kOk = 0x0;
inline constexpr unsigned kYesNo = 0x4;
inline constexpr unsigned kIconError = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr unsigned kTopMost = 0x40000;

inline constexpr unsigned kError = kIconError;                     // "エラー", exception reports
inline constexpr unsigned kInformation = kIconInformation;         // "情報"
inline constexpr unsigned kConfirmation = kYesNo | kIconQuestion;  // "確認"

inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

// Shows a modal message box. Texts are cp932. Windows show a real box, the command-line tool prints,
// tests record and answer. Returns the answer (mb::kIdOk, kIdYes, kIdNo).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual int Show(OwnerHandle owner, const std::string& text, const std::string& caption,
                   unsigned flags) = 0;
};

}  // namespace norven
