// Build-time tool: writes the program icon, drawn by the code the windows use.
//   norven-icon OUTPUT_FOLDER SIZE...   ->   OUTPUT_FOLDER/SIZExSIZE/apps/norven.png (desktop entry)
//   norven-icon --ico FILE SIZE...      ->   one Windows icon file with every size (.exe resource)
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/common/ProgramIcon.h"

namespace {

QByteArray Png(int size) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  norven::DrawProgramIcon(size).save(&buffer, "PNG");
  return png;
}

void Append16(QByteArray& out, quint16 value) {
  value = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&value), 2);
}

void Append32(QByteArray& out, quint32 value) {
  value = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&value), 4);
}

// An icon file whose images are PNG streams, which Windows reads from Vista on: a header, one
// 16-byte entry per image, then the images.
QByteArray IconFile(const std::vector<int>& sizes) {
  std::vector<QByteArray> images;
  for (int size : sizes) images.push_back(Png(size));
  QByteArray out;
  Append16(out, 0);  // reserved
  Append16(out, 1);  // an icon, not a cursor
  Append16(out, static_cast<quint16>(images.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = sizes[i];
    out.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
    out.append(static_cast<char>(size >= 256 ? 0 : size));
    out.append('\0');  // no palette
    out.append('\0');
    Append16(out, 1);   // colour planes
    Append16(out, 32);  // bits per pixel
    Append32(out, static_cast<quint32>(images[i].size()));
    Append32(out, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  return out;
}

bool ReadSizes(int argc, char** argv, int first, std::vector<int>& sizes) {
  for (int i = first; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 256) {
      std::fprintf(stderr, "bad size: %s\n", argv[i]);
      return false;
    }
    sizes.push_back(size);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (QByteArray(argv[1]) == "--ico" && argc < 4)) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SIZE...\n       %s --ico FILE SIZE...\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::vector<int> sizes;
  if (QByteArray(argv[1]) == "--ico") {
    if (!ReadSizes(argc, argv, 3, sizes)) return 2;
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray icon = IconFile(sizes);
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() || !file.flush()) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (!ReadSizes(argc, argv, 2, sizes)) return 2;
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int size : sizes) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString file = folder + QStringLiteral("/norven.png");
    if (!QDir().mkpath(folder) || !norven::DrawProgramIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
