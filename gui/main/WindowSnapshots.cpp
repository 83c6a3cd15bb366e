/*
 * Drives the program's real windows through a fixed series of states and saves a picture of each.
 * SaveWindowSnapshots makes the folder, takes the main window as it stands, then its menus, then
 * the same window with a sample book loaded, and after that the dialogs. Each step lets Qt handle
 * its events before grabbing, and hides or resets what it opened so the next picture starts clean.
 * A picture that can't be saved is reported on stderr and the rest go on.
 */
#include "gui/main/WindowSnapshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>
#include <iostream>

#include "gui/common/FindControl.h"
#include "gui/common/QtMessageSink.h"
#include "gui/dialogs/AboutBox.h"
#include "gui/dialogs/OptionForm.h"
#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"
#include "platform/Cp932.h"
#include "platform/Sjis.h"

namespace norven {

namespace {

// Several rounds, because handling one event can post others, such as a layout followed by a
// repaint.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// grab() renders the widget itself, so it also works for a window that isn't on screen.
void Save(QWidget& widget, const QDir& folder, const char* name) {
  const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  if (!widget.grab().save(file)) std::cerr << "cannot save " << file.toStdString() << '\n';
}

// Shows a hidden window for its picture and hides it again.
void SaveShown(QWidget* widget, const QDir& folder, const char* name) {
  if (widget == nullptr) return;
  widget->show();
  Settle();
  Save(*widget, folder, name);
  widget->hide();
  Settle();
}

void SaveMenus(TMainForm& main, const QDir& folder) {
  const struct {
    QMenu* menu;
    const char* name;
  } menus[] = {{FindControl<QMenu>(main, "File1"), "menu-file"},
               {FindControl<QMenu>(main, "Work1"), "menu-work"},
               {FindControl<QMenu>(main, "Help1"), "menu-help"}};
  for (const auto& m : menus) {
    // popup() returns at once, where exec() would wait for the user to pick an entry.
    m.menu->popup(main.mapToGlobal(QPoint(0, FindControl<QMenuBar>(main, "MainMenu1")->height())));
    Settle();
    Save(*m.menu, folder, m.name);
    m.menu->hide();
    Settle();
  }
}

void SaveMessageBoxes(TMainForm& main, const QDir& folder) {
  const struct {
    const char* text;
    const char* caption;
    unsigned flags;
    const char* name;
  } boxes[] = {
      {"これより、CSVファイルに対してのプログラムによるチェック処理を開始します！\n"
       "なお、処理件数によっては時間がかかる場合がありますので、ご了承ください。\n\n"
       "処理を続行しますか？",
       "確認", mb::kConfirmation, "message-continue"},
      {"選択した列名は、既に設定済みの列で使われています！処理を中止して元の状態に戻します。\n\n"
       "※CSVファイル内に同一の列名が存在し、それぞれの列名を選択した事が原因です。",
       "エラー", mb::kError, "message-same-label"},
  };
  for (const auto& b : boxes) {
    auto box = MakeMessageBox(static_cast<QWidget*>(&main), Sjis(b.text), Sjis(b.caption), b.flags);
    // Shown without exec(), which would block until someone answered.
    box->show();
    Settle();
    Save(*box, folder, b.name);
    box->hide();
  }
}

// The main window with a small invented address book read and a few columns chosen.
void SaveLoadedMainWindow(TMainForm& main, const QDir& folder) {
  // Deletes the folder and the sample file when this function returns.
  QTemporaryDir scratch;
  if (!scratch.isValid()) return;
  const QString path = scratch.filePath(QStringLiteral("address-book.csv"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(Sjis("氏名,フリガナ,郵便番号,都道府県,住所１,住所２,建物名・部屋番号の長い列名\r\n"
                  "見本 太郎,ミホン タロウ,999-9999,見本県,見本市見本町,1-2-3,見本ビル\r\n")
                 .c_str());
  // Closed before the path is set, so that the whole text is on disk when the main window reads
  // it.
  file.close();
  FindControl<QLineEdit>(main, "Edit1")->setText(path);
  // Has to come before the columns are chosen, because toggling the header option clears the
  // mapping.
  FindControl<QCheckBox>(main, "CheckBox1")->click();
  FindControl<QCheckBox>(main, "CheckBox2")->setChecked(true);
  FindControl<QComboBox>(main, "ComboBox1")->setCurrentIndex(1);
  // The handler is called by hand after setting the index, so the choice is checked and stored in
  // the map as a user's would be.
  main.ColumnBoxChange(FindControl<QComboBox>(main, "ComboBox1"));
  FindControl<QComboBox>(main, "ComboBox3")->setCurrentIndex(3);
  main.ComboBox3Change();
  FindControl<QCheckBox>(main, "CheckBox4")->setChecked(true);
  // Item 7 is the seventh column, the one with the long label, which shows how the box copes with
  // a wide text.
  FindControl<QComboBox>(main, "ComboBox4")->setCurrentIndex(7);
  main.ColumnBoxChange(FindControl<QComboBox>(main, "ComboBox4"));
  Settle();
  Save(main, folder, "main-loaded");
  FindControl<QComboBox>(main, "ComboBox4")->showPopup();
  Settle();
  // The open list lives in a window of its own, so a picture of the main window would not include
  // it.
  if (QWidget* popup = FindControl<QComboBox>(main, "ComboBox4")->view()->window())
    Save(*popup, folder, "main-column-list");
  FindControl<QComboBox>(main, "ComboBox4")->hidePopup();
  main.Reset1Execute();
  Settle();
}

}  // namespace

void SaveWindowSnapshots(Application& windows, const QString& folderName) {
  QDir folder(folderName);
  // Creates missing parent folders too, and succeeds if the folder is already there.
  if (!folder.mkpath(QStringLiteral("."))) {
    std::cerr << "cannot make " << folderName.toStdString() << '\n';
    return;
  }
  // The main window must exist; the windows saved further down may be null and are then skipped.
  TMainForm& main = *windows.MainForm();
  main.raise();
  Settle();
  Save(main, folder, "main");
  SaveMenus(main, folder);
  SaveLoadedMainWindow(main, folder);

  FindControl<QFileDialog>(main, "OpenDialog1")->setDirectory(QDir::homePath());
  SaveShown(FindControl<QFileDialog>(main, "OpenDialog1"), folder, "browse-dialog");
  SaveMessageBoxes(main, folder);

  // Painted without showing: showing it would start a run.
  if (TProgressForm* progress = windows.ProgressForm()) Save(*progress, folder, "progress");
  SaveShown(windows.ResultForm(), folder, "results");
  SaveShown(windows.OptionForm(), folder, "options");
  SaveShown(windows.AboutBox(), folder, "about");
}

}  // namespace norven
