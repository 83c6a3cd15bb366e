#include "gui/common/EnterPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace norven {

void EnterPressesButtons::Install(QApplication& app) {
  if (app.findChild<EnterPressesButtons*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
  app.installEventFilter(new EnterPressesButtons(&app));
}

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Shift, Ctrl or Alt with Enter mean something else; the keypad's Enter carries KeypadModifier.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || !button->hasFocus() || !button->isEnabled()) return false;
  // A key held down presses once, as Space does.
  if (!key->isAutoRepeat()) button->click();
  return true;
}

}  // namespace norven
