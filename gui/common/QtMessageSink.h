#pragma once

#include <QMessageBox>
#include <memory>
#include <string>

#include "platform/MessageSink.h"

namespace norven {

// Builds the message box for a message: caption, plain text, icon and buttons from the flags
// (mb::kYesNo gives Yes and No, anything else OK), owned by the QWidget* passed as owner, above
// every window when mb::kTopMost is set. Texts are cp932.
std::unique_ptr<QMessageBox> MakeMessageBox(OwnerHandle owner, const std::string& text,
                                            const std::string& caption, unsigned flags);

// The answer for the button that closed a message box: mb::kIdYes, kIdNo or kIdOk.
int MessageBoxAnswer(int standardButton);

// Shows each message as a modal QMessageBox.
class QtMessageSink : public MessageSink {
 public:
  int Show(OwnerHandle owner, const std::string& text, const std::string& caption,
           unsigned flags) override;
};

}  // namespace norven
