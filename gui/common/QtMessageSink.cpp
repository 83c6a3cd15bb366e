/*
 * Turns a cp932 message and its flag word into a modal QMessageBox, and the button that closed it
 * into an mb answer. Show builds the box with MakeMessageBox, runs it and maps the result through
 * MessageBoxAnswer. The low four bits of the flags choose the buttons, the next four the icon.
 */
#include "gui/common/QtMessageSink.h"

#include <QAbstractButton>

#include "platform/Cp932.h"
#include "gui/common/QtText.h"

namespace norven {

namespace {

QMessageBox::Icon IconOf(unsigned flags) {
  // Masking leaves the icon bits alone: 0x34 gives 0x30, the warning icon, whatever the button
  // bits are.
  switch (flags & 0xF0) {
    case mb::kIconError:
      return QMessageBox::Critical;
    case mb::kIconQuestion:
      return QMessageBox::Question;
    case mb::kIconInformation:
      return QMessageBox::Information;
    case 0x30:
      return QMessageBox::Warning;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(OwnerHandle owner, const std::string& text,
                                            const std::string& caption, unsigned flags) {
  const bool yesNo = (flags & 0xF) == mb::kYesNo;
  auto box = std::make_unique<QMessageBox>(
      IconOf(flags), FromCp932(caption), FromCp932(text),
      yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, static_cast<QWidget*>(owner));
  // Paths and exception messages may hold "<" or "&": never read them as rich text.
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  if (yesNo) {
    // Escape and the title bar's close box answer No, while Enter presses the default Yes.
    box->setEscapeButton(QMessageBox::No);
    // The buttons speak the program's language whatever translations are installed.
    box->button(QMessageBox::Yes)->setText(QString::fromUtf8("はい(&Y)"));
    box->button(QMessageBox::No)->setText(QString::fromUtf8("いいえ(&N)"));
  }
  if ((flags & mb::kTopMost) != 0) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box;
}

// Anything but Yes or No becomes kIdOk, so Show has to settle a Yes/No box closed without Yes
// before it calls this.
int MessageBoxAnswer(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Yes:
      return mb::kIdYes;
    case QMessageBox::No:
      return mb::kIdNo;
    default:
      return mb::kIdOk;
  }
}

int QtMessageSink::Show(OwnerHandle owner, const std::string& text, const std::string& caption,
                        unsigned flags) {
  auto box = MakeMessageBox(owner, text, caption, flags);
  const int answer = box->exec();
  // A Yes/No box closed some other way counts as No: only Yes proceeds.
  if ((flags & 0xF) == mb::kYesNo && answer != QMessageBox::Yes) return mb::kIdNo;
  return MessageBoxAnswer(answer);
}

}  // namespace norven
