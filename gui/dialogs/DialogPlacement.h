#pragma once

class QWidget;

namespace norven {

// Centres a top-level window on the screen it is on (the dialogs open in the middle of the
// screen, not over their owner).
void CentreOnScreen(QWidget& window);

// Window flags of a fixed dialog with a title bar and a close box only.
void MakeFixedDialog(QWidget& window, int clientWidth, int clientHeight);

}  // namespace norven
