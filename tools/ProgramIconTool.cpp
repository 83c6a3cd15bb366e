// Build-time tool: writes the program icon as PNG files for the desktop entry.
//   norven-icon OUTPUT_FOLDER SIZE...   ->   OUTPUT_FOLDER/SIZExSIZE/apps/norven.png
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "gui/common/ProgramIcon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "bad size: %s\n", argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString file = folder + QStringLiteral("/norven.png");
    if (!QDir().mkpath(folder) || !norven::DrawProgramIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
