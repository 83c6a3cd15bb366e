#pragma once

#include <QObject>

class QApplication;

namespace norven {

// Return and Enter press the push button that has the focus, in every window, as on the desktops
// our users come from (Qt presses it only in dialogs, and only for auto-default buttons). Space
// keeps working as Qt has it.
class EnterPressesButtons : public QObject {
  Q_OBJECT

 public:
  // Installs the filter on app once; later calls do nothing.
  static void Install(QApplication& app);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit EnterPressesButtons(QObject* parent) : QObject(parent) {}
};

}  // namespace norven
