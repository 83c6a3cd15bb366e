#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addressbook/AddressBook.h"
#include "addressbook/ColumnConflict.h"
#include "addressbook/ColumnMap.h"
#include "gui/dialogs/HelpMenu.h"
#include "gui/main/ColumnLabelModel.h"
#include "gui/run/RunHost.h"
#include "platform/MessageSink.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace norven {

class TAboutBox;
class TOptionForm;
class TProgressForm;

// The main window "ノルヴェンツール": choosing the address book (path box, browse button, header
// option), mapping its columns to the seven rows of "出力する列の設定", and the workflow around
// them (New, Continue, Reset, Options, Help, quit). Its address book handlers live in
// MainFormIntake.cpp.
class TMainForm : public QMainWindow, public RunHost {
  Q_OBJECT
 public:
  TMainForm(std::filesystem::path folder, MessageSink& sink, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The windows created after this one. Any may be null (tests): its command then does nothing.
  void AttachWindows(TProgressForm* progress, TOptionForm* options, TAboutBox* about);

  // What ends the program (File > Exit, Yes to the quit question). The default leaves the event
  // loop; start-up also checks TerminationRequested() before the loop runs.
  void SetTerminateHandler(std::function<void()> terminate);
  bool TerminationRequested() const { return terminationRequested_; }

  // Reads an address book into record lines and its decoding (ReadAddressBook, the encoding told
  // from the bytes, unless a test puts another here).
  using AddressBookLoader = std::function<LoadedBook(const std::filesystem::path&)>;
  void SetAddressBookLoader(AddressBookLoader loader);

  // What the progress window asks for.
  const LineTable& GetRecordLines() const override;
  BookText GetBookText() const override { return bookText_; }
  norven::ColumnMap GetColumnMap() const override;
  bool HeaderOptionTicked() const override;
  void ResetAddressBook() override { Reset1Execute(); }
  void RequestClose() override;
  QWidget* MainWindow() override;

  // Workflow.
  void Timer1Timer();
  void New1Click();
  void Exit1Click();
  void Continue1Execute();
  void Reset1Execute();
  void OptionClick();
  void About1Click();
  void Manual1Click();
  void Newest1Click();
  void MyWebSite1Click();
  void MyWebSite2Click();
  void FormCloseQuery(bool& canClose);

  // Choosing the address book.
  void Edit1Change();
  void Edit1Exit();
  void Button1Click();
  void Button1Exit();
  void OpenDialog1Show();
  void CheckBox1Click();
  bool ListColumns(QObject* asker);
  // After a book was read: one message with the number of bytes that did not decode, if any.
  void ReportUndecodableBytes();

  // Mapping its columns: the check box of a row, the column box of a row (the postal code's box
  // has a handler of its own).
  void ColumnCheckClick(QCheckBox* sender);
  void ColumnBoxChange(QComboBox* sender);
  void ComboBox3Change();

  int SkipPathChange() const { return skipPathChange_; }
  int BlinkCount() const { return blinkCount_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Controls, by the names the window's description uses (each is also its object name).
  QMenuBar* MainMenu1 = nullptr;
  QWidget* ClientArea = nullptr;  // 324 x 338 below the menu bar
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  QCheckBox* CheckBox7 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QComboBox* ComboBox5 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QComboBox* ComboBox7 = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QTimer* Timer1 = nullptr;

  QAction* Continue1 = nullptr;
  QAction* Reset1 = nullptr;

  QMenu* File1 = nullptr;
  QAction* New1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Work1 = nullptr;
  QAction* Continue1Item = nullptr;  // the Work menu's entries for the two actions
  QAction* Reset1Item = nullptr;
  QAction* Option = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Manual1 = nullptr;
  QAction* Newest1 = nullptr;
  QAction* MyWebSite1 = nullptr;
  QAction* MyWebSite2 = nullptr;
  QAction* About1 = nullptr;

  // One row of the column grid; row r fills ColumnMap slot r. Row 2 (postal code) has no check
  // box.
  struct ColumnRow {
    QCheckBox* check;
    QComboBox* box;
  };

  void BuildControls();
  void BuildActionsAndMenus();
  void ConnectHandlers();

  void Terminate();
  OwnerHandle Owner();
  int ShowMessage(const std::string& text, const std::string& caption, unsigned flags);
  // Runs a handler body; an exception it lets through is reported, never passed on to Qt.
  void Guarded(const std::function<void()>& body);

  void ResetColumnBox(QComboBox* box);
  void SetColumnBoxColour(QComboBox* box, bool grey);
  void GreyAndDisable(QComboBox* box);
  void EnableColumnBox(QComboBox* box);
  void LockColumnControls();
  void UnlockColumnControls();
  void ResetColumnChoice();
  void ChangePath();
  int SlotOf(const QComboBox* box) const;
  int RowOf(const QCheckBox* check) const;
  // The last row whose use depends on row r (name 2 follows name, address 2-4 follow address 1).
  static int LastFollower(int row);
  std::array<ColumnBoxState, 7> ColumnBoxStates() const;
  bool AcceptColumnChoice(QComboBox* box);
  // A keyboard step (arrow, page or Home/End key) in a closed column box: moves to the next item
  // that raises no conflict, stepping past columns chosen elsewhere, and handles it as a choice.
  // False for any other key.
  bool StepColumnBox(QComboBox* box, int key);
  void FollowLeadingRow(int slot);

  std::filesystem::path folder_;
  MessageSink& sink_;
  HelpMenu helpMenu_;
  LineTable fileLines_;
  BookText bookText_;  // how fileLines_ were decoded: labels, grid and export show the book's text
  std::vector<std::string> firstLineFields_;  // the book's first line split: the column labels
  int skipPathChange_ = 0;
  norven::ColumnMap columnMap_{};
  int blinkCount_ = 0;  // ticks of Timer1; one main window per program, so once per run
  std::array<ColumnRow, 7> columnRows_{};
  ColumnLabelModel* columnLabels_ = nullptr;  // the items of all seven column boxes

  TProgressForm* progress_ = nullptr;
  TOptionForm* options_ = nullptr;
  TAboutBox* about_ = nullptr;
  std::function<void()> terminate_;
  bool terminationRequested_ = false;
  AddressBookLoader loadAddressBook_;
};

}  // namespace norven
