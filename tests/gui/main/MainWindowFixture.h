#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/main/MainForm.h"
#include "tests/support/TestSupport.h"

namespace norven::test {

// A path as the path box shows it.
QString PathText(const std::filesystem::path& path);

// A main window on its own (no other windows attached), its messages recorded, its program folder
// and desktop in a fresh temporary folder. Ending the program is only counted.
struct MainWindowFixture {
  MainWindowFixture();
  ~MainWindowFixture();

  // Writes an address book (UTF-8 text, stored as cp932) below the folder; returns its path.
  std::filesystem::path WriteBook(const std::string& name, const std::string& utf8);
  // The user types text into the path box (ASCII only: QTest types Latin-1 characters).
  void TypePath(const QString& text);
  void TypePath(const std::filesystem::path& path) { TypePath(PathText(path)); }

  TempDir dir;
  std::filesystem::path desktop;
  DesktopOverride desktopSetting;
  RecordingSink sink;
  int terminations = 0;
  std::unique_ptr<TMainForm> form;
};

// The user picks item `index` of a column box.
void Choose(QComboBox* box, int index);
QStringList Items(const QComboBox* box);
// cp932 -> QString, for readable comparisons.
QString Q(const std::string& cp932);
bool IsGrey(const QComboBox* box);

}  // namespace norven::test
