// The main window's address book controls: the path box, the browse button and the header option
// (which fill the column boxes), and the seven rows that map columns to ColumnMap.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "addressbook/AddressBookPath.h"
#include "addressbook/ColumnConflict.h"
#include "gui/main/CsvFileChooser.h"
#include "gui/main/MainForm.h"
#include "platform/CommaText.h"
#include "platform/Cp932.h"
#include "platform/PathText.h"
#include "platform/Sjis.h"

namespace norven {

namespace {

// Text colour of a column box that is switched off; only its text roles take it.
const QColor kMedGray(160, 160, 164);

}  // namespace

// ---- column boxes and locking

// The seven boxes share one list of items, and every path that resets one resets them all before
// listing columns again.
void TMainForm::ResetColumnBox(QComboBox* box) {
  columnLabels_->Clear();
  box->setCurrentIndex(0);
}

void TMainForm::SetColumnBoxColour(QComboBox* box, bool grey) {
  // The normal colour comes from the form's palette, because the box's own may still hold the grey
  // from an earlier call.
  const QColor colour = grey ? kMedGray : palette().color(QPalette::Active, QPalette::WindowText);
  QPalette p = box->palette();
  // All three groups get the colour, so the text looks the same when the window loses focus or the
  // box is disabled.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::ButtonText, colour);
    p.setColor(group, QPalette::Text, colour);
  }
  box->setPalette(p);
}

void TMainForm::GreyAndDisable(QComboBox* box) {
  SetColumnBoxColour(box, true);
  box->setEnabled(false);
}

void TMainForm::EnableColumnBox(QComboBox* box) {
  SetColumnBoxColour(box, false);
  box->setEnabled(true);
}

// Covers only the controls that depend on no other row. The name and address boxes and the
// follower rows are left to ResetColumnChoice, so a caller has to clear those as well.
void TMainForm::LockColumnControls() {
  CheckBox1->setEnabled(false);
  CheckBox2->setEnabled(false);
  Label3->setEnabled(false);
  GreyAndDisable(ComboBox3);
  CheckBox4->setEnabled(false);
}

// The name and address 1 boxes stay grey here; ticking their check boxes enables them through
// ColumnCheckClick.
void TMainForm::UnlockColumnControls() {
  CheckBox1->setEnabled(true);
  CheckBox2->setEnabled(true);
  Label3->setEnabled(true);
  EnableColumnBox(ComboBox3);
  CheckBox4->setEnabled(true);
}

// Gives -1 for a box outside the grid. AcceptColumnChoice uses the result as an index unchecked,
// so it must be given one of the seven boxes.
int TMainForm::SlotOf(const QComboBox* box) const {
  for (int slot = 0; slot < static_cast<int>(columnRows_.size()); ++slot)
    if (columnRows_[slot].box == box) return slot;
  return -1;
}

int TMainForm::RowOf(const QCheckBox* check) const {
  for (int row = 0; row < static_cast<int>(columnRows_.size()); ++row)
    if (columnRows_[row].check == check) return row;
  return -1;
}

// Address 2 gives address 4, so clearing from address 2 covers 2, 3 and 4. The postal code has no
// followers, and callers must not pass its row.
int TMainForm::LastFollower(int row) { return row <= kSlotName2 ? kSlotName2 : kSlotAddress4; }

// ---- choosing the address book

void TMainForm::Edit1Change() {
  // Catches here rather than through Guarded, because a failed read must also empty and lock the
  // column controls. The inner try keeps a failing message from throwing into Qt.
  try {
    ChangePath();
  } catch (...) {
    // The file could not be read after all (replaced or locked since the probe, out of memory).
    try {
      for (const ColumnRow& row : columnRows_) ResetColumnBox(row.box);
      LockColumnControls();
      static const std::string message = Sjis("CSVファイルのインポートエラーが発生しました！");
      ShowMessage(message, Sjis("エラー"), mb::kError);
    } catch (...) {
    }
  }
}

// Leaves Reset, the header option's enabled state and the leading rows' enabled state alone;
// ChangePath settles those afterwards on each of its ways out.
void TMainForm::ResetColumnChoice() {
  columnMap_.fill(0);
  Continue1->setEnabled(false);
  CheckBox1->setChecked(false);
  CheckBox2->setChecked(false);
  ResetColumnBox(ComboBox1);
  GreyAndDisable(ComboBox1);
  CheckBox3->setChecked(false);
  CheckBox3->setEnabled(false);
  ResetColumnBox(ComboBox2);
  GreyAndDisable(ComboBox2);
  ResetColumnBox(ComboBox3);
  CheckBox4->setChecked(false);
  ResetColumnBox(ComboBox4);
  GreyAndDisable(ComboBox4);
  for (int row = kSlotAddress2; row <= kSlotAddress4; ++row) {
    columnRows_[row].check->setChecked(false);
    columnRows_[row].check->setEnabled(false);
    ResetColumnBox(columnRows_[row].box);
    GreyAndDisable(columnRows_[row].box);
  }
}

void TMainForm::ChangePath() {
  // A one-time mark: any nonzero value swallows a single change, so 2 also skips just one.
  if (skipPathChange_ != 0) {
    skipPathChange_ = 0;
    return;
  }
  // Comes before the path is looked at, so a wrong path or a failed read can't leave Continue
  // enabled with the previous book's mapping.
  ResetColumnChoice();

  const std::filesystem::path path = PathFromUtf8(Edit1->text().toStdString());
  const AddressBookPath kind = ClassifyAddressBookPath(path);
  if (kind == AddressBookPath::Empty) {
    Reset1->setEnabled(false);
    LockColumnControls();
    return;
  }
  // Any text at all, even a path that leads nowhere, gives Reset something to clear.
  Reset1->setEnabled(true);
  if (kind != AddressBookPath::CsvFile) {  // missing, a folder, another extension: no message
    LockColumnControls();
    return;
  }
  if (ListColumns(Edit1)) {
    UnlockColumnControls();
    ReportUndecodableBytes();
  } else {
    LockColumnControls();
    static const std::string message = Sjis("CSVファイルのインポートエラーが発生しました！");
    ShowMessage(message, Sjis("エラー"), mb::kError);
  }
}

// Only the path box as asker reads the file; any other asker lists the stored first line again.
// False means the file failed the probe or held no lines.
bool TMainForm::ListColumns(QObject* asker) {
  if (asker == Edit1) {
    const std::filesystem::path path = PathFromUtf8(Edit1->text().toStdString());
    if (!ProbeAddressBook(path)) return false;
    // Read into a local first, so a loader that throws leaves the stored lines and their decoding
    // as a matching pair.
    LoadedBook book = loadAddressBook_(path);
    fileLines_ = std::move(book.lines);
    bookText_ = std::move(book.text);
    if (fileLines_.empty()) return false;
    // Kept whether or not the header option is ticked, so that toggling it later can relabel the
    // boxes without the file.
    firstLineFields_ = SplitCommaText(fileLines_.front());
  }
  columnLabels_->List(CheckBox1->isChecked());
  // Item 0 stands for no column, which is also what 0 means in columnMap_; item 3 is the book's
  // third column.
  for (const ColumnRow& row : columnRows_) row.box->setCurrentIndex(0);
  return true;
}

void TMainForm::ReportUndecodableBytes() {
  const uint64_t bytes = bookText_.UndecodableBytes();
  if (bytes == 0) return;
  ShowMessage(UndecodableBytesMessage(bytes, bookText_.Encoding()), Sjis("情報"), mb::kInformation);
}

// Toggling the header option drops every chosen column but keeps the ticks. Follower rows are
// disabled until their leading row has a column again, and Continue waits for a new postal code
// column.
void TMainForm::CheckBox1Click() {
  Guarded([this] {
    columnMap_.fill(0);
    Continue1->setEnabled(false);
    ResetColumnBox(ComboBox1);
    CheckBox3->setEnabled(false);
    ResetColumnBox(ComboBox2);
    GreyAndDisable(ComboBox2);
    ResetColumnBox(ComboBox3);
    ResetColumnBox(ComboBox4);
    for (int row = kSlotAddress2; row <= kSlotAddress4; ++row) {
      columnRows_[row].check->setEnabled(false);
      ResetColumnBox(columnRows_[row].box);
      GreyAndDisable(columnRows_[row].box);
    }
    ListColumns(CheckBox1);  // new labels for the stored columns; the file is not read again
  });
}

void TMainForm::Button1Click() {
  Guarded([this] {
    CsvFileChooser chooser;
    // Setting the same text again raises no change, so the same file is not read twice.
    if (chooser.Choose(*OpenDialog1)) Edit1->setText(chooser.Path());
  });
}

void TMainForm::OpenDialog1Show() {
  OpenDialog1->setLabelText(QFileDialog::Accept, QString::fromUtf8("選択(&S)"));
}

// Enables Reset even for an empty path; Button1Exit disables it again if the path is still empty
// when the browse button loses focus.
void TMainForm::Edit1Exit() { Reset1->setEnabled(true); }

void TMainForm::Button1Exit() {
  if (Edit1->text().isEmpty()) Reset1->setEnabled(false);
}

// ---- mapping the columns

void TMainForm::ColumnCheckClick(QCheckBox* sender) {
  Guarded([this, sender] {
    const int row = RowOf(sender);
    if (row < 0) return;
    if (sender->isChecked()) {
      // Ticking only opens the box; the slot stays 0 until a column is accepted.
      EnableColumnBox(columnRows_[row].box);
      return;
    }
    // Unticking clears this row and every row that depends on it: slots first, then controls.
    const int last = LastFollower(row);
    for (int r = row; r <= last; ++r) columnMap_[r] = 0;
    columnRows_[row].box->setCurrentIndex(0);
    GreyAndDisable(columnRows_[row].box);
    // Followers lose their ticks too, unlike in FollowLeadingRow. Unticking address 3 clears 3 and
    // 4, while unticking address 1 clears all four.
    for (int r = row + 1; r <= last; ++r) {
      columnRows_[r].check->setChecked(false);
      columnRows_[r].check->setEnabled(false);
      columnRows_[r].box->setCurrentIndex(0);
      GreyAndDisable(columnRows_[r].box);
    }
  });
}

std::array<ColumnBoxState, 7> TMainForm::ColumnBoxStates() const {
  std::array<ColumnBoxState, 7> states;
  for (int i = 0; i < static_cast<int>(columnRows_.size()); ++i)
    states[i] = {columnRows_[i].box->currentIndex(), columnRows_[i].box->currentText().toStdString()};
  return states;
}

// The box already shows the new item when this runs, and columnMap_ still holds the old one. If
// the name has column 1 and the user picks 3, which the postal code uses, a message appears, the
// box returns to 1 and the map is unchanged. Callers can therefore go by the box's index
// afterwards, whatever the result.
bool TMainForm::AcceptColumnChoice(QComboBox* box) {
  static const std::string sameColumn =
      Sjis("選択した列は既に設定済みです！処理を中止して元の状態に戻します。");
  static const std::string sameLabel = Sjis(
      "選択した列名は、既に設定済みの列で使われています！処理を中止して元の状態に戻します。\n\n"
      "※CSVファイル内に同一の列名が存在し、それぞれの列名を選択した事が原因です。");
  const int slot = SlotOf(box);
  const ColumnConflict conflict = FindColumnConflict(ColumnBoxStates(), slot);
  if (conflict == kNoConflict) {
    columnMap_[slot] = box->currentIndex();
    return true;
  }
  ShowMessage(conflict == kSameColumn ? sameColumn : sameLabel, Sjis("エラー"), mb::kError);
  box->setCurrentIndex(columnMap_[slot]);  // back to the last accepted choice
  return false;
}

bool TMainForm::StepColumnBox(QComboBox* box, int key) {
  const int current = box->currentIndex();
  const int count = box->count();
  int from = 0;
  int step = 1;
  // Page keys move like the arrows. Up on item 0 starts the search at -1 and Down on the last item
  // at count, so NextAcceptableItem must cope with a start outside the list.
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      from = current - 1;
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      from = current + 1;
      break;
    case Qt::Key_Home:
      break;
    case Qt::Key_End:
      from = count - 1;
      step = -1;
      break;
    default:
      return false;
  }
  const int target = NextAcceptableItem(ColumnBoxStates(), SlotOf(box), from, step, count,
                                        [box](int i) { return box->itemText(i).toStdString(); });
  // Nothing free in that direction: the box stays as it is, without a message.
  if (target < 0 || target == current) return true;
  box->setCurrentIndex(target);
  // The postal code goes to its own handler, since that one also updates Continue.
  if (box == ComboBox3)
    ComboBox3Change();
  else
    ColumnBoxChange(box);
  return true;
}

void TMainForm::FollowLeadingRow(int slot) {
  // Only the name and address 1 to 3 lead another row; name 2, the postal code and address 4 end
  // here.
  if (slot != kSlotName && (slot < kSlotAddress1 || slot > kSlotAddress3)) return;
  const int next = slot + 1;
  if (columnRows_[slot].box->currentIndex() != 0) {
    columnRows_[next].check->setEnabled(true);
    // A tick that outlived the loss of the leading column opens the box again, but its column has
    // to be chosen anew.
    if (columnRows_[next].check->isChecked()) EnableColumnBox(columnRows_[next].box);
    return;
  }
  // The leading row lost its column: the rows after it lose theirs; their ticks stay.
  for (int r = next; r <= LastFollower(slot); ++r) {
    columnRows_[r].check->setEnabled(false);
    columnMap_[r] = 0;
    columnRows_[r].box->setCurrentIndex(0);
    GreyAndDisable(columnRows_[r].box);
  }
}

void TMainForm::ColumnBoxChange(QComboBox* sender) {
  Guarded([this, sender] {
    const int slot = SlotOf(sender);
    if (slot < 0) return;
    // Must precede FollowLeadingRow: a rejected choice puts the old index back, and the followers
    // are then judged by that.
    AcceptColumnChoice(sender);
    FollowLeadingRow(slot);
  });
}

void TMainForm::ComboBox3Change() {
  Guarded([this] {
    AcceptColumnChoice(ComboBox3);
    // Continue depends on the postal code alone. Read after the check, because a rejection may
    // have returned the box to 0.
    Continue1->setEnabled(ComboBox3->currentIndex() != 0);
  });
}

// ---- hand-over to the run

const LineTable& TMainForm::GetRecordLines() const { return fileLines_; }

// A copy, whereas GetRecordLines hands out a reference to the form's own table.
norven::ColumnMap TMainForm::GetColumnMap() const { return columnMap_; }

bool TMainForm::HeaderOptionTicked() const { return CheckBox1->isChecked(); }

}  // namespace norven
