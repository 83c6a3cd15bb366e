/*
 * Builds a main form over a temporary folder, an overridden desktop and a recording sink, and
 * gives the window tests helpers to write books, type paths, pick columns and convert text.
 * Members are set up first and the form last, so it starts with the desktop already redirected.
 */
#include "tests/gui/main/MainWindowFixture.h"

#include <QLineEdit>
#include <QTest>

#include "platform/PathText.h"
#include "tests/gui/Controls.h"

namespace norven::test {

MainWindowFixture::MainWindowFixture() : desktop(dir / "Desktop"), desktopSetting(desktop) {
  form = std::make_unique<TMainForm>(dir.path(), sink);
  form->SetTerminateHandler([this] { ++terminations; });
}

// Drops the form before the sink and folder it was given.
MainWindowFixture::~MainWindowFixture() { form.reset(); }

std::filesystem::path MainWindowFixture::WriteBook(const std::string& name,
                                                   const std::string& utf8) {
  const std::filesystem::path path = dir / name;
  WriteBytes(path, S(utf8));
  return path;
}

void MainWindowFixture::TypePath(const QString& text) {
  Ui(*form).Edit1->setFocus();
  QTest::keyClicks(Ui(*form).Edit1, text);
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // setCurrentIndex does not send activated, which Qt keeps for user picks.
  emit box->activated(index);
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdString(Utf8FromPath(path));
}

QString Q(const std::string& cp932) { return QString::fromStdString(U(cp932)); }

bool IsGrey(const QComboBox* box) {
  return box->palette().color(QPalette::ButtonText) == QColor(160, 160, 164);
}

}  // namespace norven::test
