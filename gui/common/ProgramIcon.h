#pragma once

#include <QIcon>
#include <QImage>

namespace norven {

// The program's icon drawn at size x size pixels: the postal mark on a blue tile with a green
// check badge. Drawn from shapes only, so it needs no font and no application object.
QImage DrawProgramIcon(int size);

// The icon at the usual sizes, for windows.
QIcon ProgramIcon();

}  // namespace norven
