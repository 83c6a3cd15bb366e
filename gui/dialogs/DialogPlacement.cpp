/*
 * Gives dialogs their fixed shape and their place on the screen. The size has to be settled before
 * centring, which works from the window's current frame.
 */
#include "gui/dialogs/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace norven {

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  // With no screen at all the window stays where it is.
  if (screen == nullptr) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

void MakeFixedDialog(QWidget& window, int clientWidth, int clientHeight) {
  // Setting window flags hides a visible widget, so this belongs before the dialog is shown.
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  window.setFixedSize(clientWidth, clientHeight);
}

}  // namespace norven
