/*
 * Shows a web address or an existing local file in the desktop's program for it. The target is
 * turned into a URL and checked for a program that can show it, then goes to xdg-open, or to Qt
 * where that is not installed.
 */
#include "gui/common/DesktopServicesOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/DesktopApplications.h"
#include "platform/SystemApplications.h"

namespace norven {

bool DesktopServicesOpener::Open(const std::string& target, const std::string& workingDirectory) {
  const QString text = QString::fromUtf8(target);
  QUrl url;
  if (IsWebAddress(target)) {
    url = QUrl(text, QUrl::StrictMode);
  } else {
    if (!QFileInfo(text).isFile()) return false;
    url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  }
  if (!url.isValid()) return false;
  // The launcher accepts any document; with no program for its type nothing would appear.
  if (!DesktopCanShow(target, *SystemApplications())) return false;

  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!launcher.isEmpty()) {
    const QString argument =
        url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    // True means that the launcher started, not that the document appeared. The argument passes
    // through no shell, so spaces need no quoting.
    return QProcess::startDetached(launcher, {argument}, QString::fromUtf8(workingDirectory));
  }
  return QDesktopServices::openUrl(url);
}

}  // namespace norven
