#pragma once

#include <QString>

namespace norven {

class Application;

// Saves a PNG of every window (and of the menus, the browse dialog and a few message boxes) into
// folder, so that a person can check that no text is clipped with the fonts at hand.
void SaveWindowSnapshots(Application& windows, const QString& folder);

}  // namespace norven
