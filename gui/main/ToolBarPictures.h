#pragma once

#include <QIcon>
#include <QPixmap>

namespace norven {

// The tool bar's pictures, drawn in code: image 0 Continue (an arrow pointing on), image 1 Reset
// (an arrow turning back). The hot picture is the brighter one shown under the mouse.
enum class ToolBarPicture { Continue = 0, Reset = 1 };

QPixmap DrawToolBarPicture(ToolBarPicture picture, bool hot, int size = 16);

// Normal picture for QIcon::Normal, hot picture for QIcon::Active.
QIcon ToolBarIcon(ToolBarPicture picture);

}  // namespace norven
