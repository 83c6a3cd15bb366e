#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace norven {

// A window's control found by its object name, for code outside the window (snapshots, picture
// tools, tests). A missing control is a programming error and stops the program.
template <class T>
T* FindControl(const QObject& window, const char* objectName) {
  T* control = window.findChild<T*>(QString::fromLatin1(objectName));
  if (control == nullptr) qFatal("control %s not found", objectName);
  return control;
}

}  // namespace norven
