// Message boxes: what each kind of message looks like, and the answer the program gets back.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "gui/common/QtMessageSink.h"
#include "tests/gui/main/MainWindowTests.h"
#include "tests/support/TestSupport.h"

namespace norven::test {
namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Presses `button` (or Escape when NoButton) in the message box once it is up.
void WhenBoxOpens(QMessageBox::StandardButton button) {
  // The press is queued rather than made here: Show blocks until the box is answered, so
  // WhenBoxOpens has to be called first, and its zero timer then fires inside the box's own event
  // loop.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A failed QVERIFY returns from the lambda alone: the failure is recorded and the press is
    // skipped.
    QVERIFY(box != nullptr);
    // Escape is no StandardButton, so it is sent as a key press to the box itself.
    if (button == QMessageBox::NoButton)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      box->button(button)->click();
  });
}

}  // namespace

// The first test inspects boxes from MakeMessageBox without showing them; the second goes through
// Show, with the press queued beforehand.
class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void eachKindGetsItsIconButtonsAndOwner() {
    QWidget owner;
    const struct {
      unsigned flags;
      QMessageBox::Icon icon;
      QMessageBox::StandardButtons buttons;
      bool topmost;
    } cases[] = {
        {mb::kError, QMessageBox::Critical, QMessageBox::Ok, false},
        {mb::kInformation, QMessageBox::Information, QMessageBox::Ok, false},
        {mb::kConfirmation, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, false},
        {mb::kError | mb::kTopMost, QMessageBox::Critical, QMessageBox::Ok, true},
    };
    for (const auto& c : cases) {
      // As rich text the tags would turn into bold type and the line breaks would collapse; with
      // PlainText the user sees the message exactly as written.
      auto box = MakeMessageBox(&owner, S("一行目\n\n<b>二行目</b>"), S("確認"), c.flags);
      QCOMPARE(box->windowTitle(), T("確認"));
      QCOMPARE(box->text(), T("一行目\n\n<b>二行目</b>"));
      QCOMPARE(box->textFormat(), Qt::PlainText);
      QCOMPARE(box->icon(), c.icon);
      QCOMPARE(box->standardButtons(), c.buttons);
      QCOMPARE(box->parentWidget(), &owner);
      QCOMPARE(bool(box->windowFlags() & Qt::WindowStaysOnTopHint), c.topmost);
    }
    auto question = MakeMessageBox(nullptr, "", "", mb::kConfirmation);
    QCOMPARE(question->parentWidget(), nullptr);
    QCOMPARE(question->button(QMessageBox::Yes)->text(), T("はい(&Y)"));
    QCOMPARE(question->button(QMessageBox::No)->text(), T("いいえ(&N)"));
    // defaultButton() returns a QPushButton and button() a QAbstractButton; QCOMPARE needs one
    // type on both sides, hence the cast.
    QCOMPARE(static_cast<QAbstractButton*>(question->defaultButton()),
             question->button(QMessageBox::Yes));
  }

  void onlyYesProceeds() {
    QtMessageSink sink;
    // Dismissing a question with Escape has to give the same answer as No, so a closed box can't
    // be taken for consent.
    const struct {
      unsigned flags;
      QMessageBox::StandardButton press;
      int answer;
    } cases[] = {
        {mb::kConfirmation, QMessageBox::Yes, mb::kIdYes},
        {mb::kConfirmation, QMessageBox::No, mb::kIdNo},
        {mb::kConfirmation, QMessageBox::NoButton, mb::kIdNo},  // Escape
        {mb::kError, QMessageBox::Ok, mb::kIdOk},
    };
    for (const auto& c : cases) {
      WhenBoxOpens(c.press);
      QCOMPARE(sink.Show(nullptr, S("よろしいですか？"), S("確認"), c.flags), c.answer);
    }
  }
};

int RunMessageBoxTests(int argc, char** argv) {
  MessageBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace norven::test

#include "QtMessageSinkTest.moc"
