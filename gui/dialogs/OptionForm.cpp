/*
 * Lets the user choose how addresses are matched and set two extra options, kept in two separate
 * files. The constructor only builds and connects the controls; the stored values are read at each
 * new showing, by way of showEvent and FormShow. The confirm button stays disabled until the user
 * changes something, which ready_ tells apart from the changes made while loading. Button1Click
 * writes the choices back and closes the dialog, while the cancel button leaves the files alone.
 */
#include "gui/dialogs/OptionForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringList>
#include <stdexcept>

#include "gui/common/UiFont.h"
#include "gui/dialogs/DialogPlacement.h"

namespace norven {

namespace {

// The dialog's own font; Linux rarely has Tahoma, so a Japanese proportional font stands in.
QFont OptionFont() {
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), JapaneseFallbackFamilies());
    return true;
  }();
  (void)substituted;
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  return font;
}

QRadioButton* MakeRadioButton(QWidget* group, const char* text, int top) {
  auto* button = new QRadioButton(QString::fromUtf8(text), group);
  button->setGeometry(8, top, 304, 17);
  return button;
}

QPushButton* MakeButton(QWidget* parent, const char* text, int left) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(left, 156, 80, 20);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed on another
  // control could then trigger one of them.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TOptionForm::TOptionForm(const std::filesystem::path& folder, MessageSink& sink,
                         std::function<void()> closeRequest, QWidget* parent)
    : QDialog(parent),
      sink_(sink),
      closeRequest_(std::move(closeRequest)),
      matchModeFile_(folder),
      settingsFile_(folder / "data") {
  setObjectName(QStringLiteral("OptionForm"));
  setWindowTitle(QString::fromUtf8("オプション"));
  setFont(OptionFont());
  MakeFixedDialog(*this, 336, 186);

  GroupBox1 = new QGroupBox(QString::fromUtf8("住所照合チェック処理の設定"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 8, 320, 88);
  RadioButton1 =
      MakeRadioButton(GroupBox1, "すべての照合を行う（都道府県名／市区町村名／町域名）", 24);
  RadioButton2 = MakeRadioButton(GroupBox1, "都道府県名の照合を省略する", 40);
  RadioButton3 = MakeRadioButton(GroupBox1, "照合を行わない", 56);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  // Checked before the connections below are made, so no handler runs for it.
  RadioButton1->setChecked(true);

  // Below today's controls: the settings of settings.dat.
  CheckBox1 = new QCheckBox(QString::fromUtf8("事業所の個別郵便番号も調べる（JIGYOSYO.CSV）"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(16, 104, 312, 17);
  CheckBox2 = new QCheckBox(QString::fromUtf8("表記のゆれを許容して照合する（推定郵便番号を表示）"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setGeometry(16, 124, 312, 17);

  Button1 = MakeButton(this, "確定", 162);
  Button2 = MakeButton(this, "キャンセル", 248);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2->setObjectName(QStringLiteral("Button2"));

  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) {
    // A change of choice toggles two buttons, the one switched off and the one switched on; the
    // test lets only the latter call MatchModeClick.
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) MatchModeClick();
    });
  }
  for (QCheckBox* box : {CheckBox1, CheckBox2})
    connect(box, &QCheckBox::toggled, this, [this] { CheckBoxClick(); });
  connect(Button1, &QPushButton::clicked, this, &TOptionForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionForm::~TOptionForm() = default;

void TOptionForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window coming back from the task bar is no new showing.
  if (event->spontaneous()) return;
  CentreOnScreen(*this);
  FormShow();
}

// A value outside the three modes also ends at RadioButton1, so the result is never null.
QRadioButton* TOptionForm::RadioButtonOf(MatchMode mode) const {
  switch (mode) {
    case MatchMode::SkipPrefecture:
      return RadioButton2;
    case MatchMode::NoMatching:
      return RadioButton3;
    case MatchMode::All:
      break;
  }
  return RadioButton1;
}

void TOptionForm::FormShow() {
  // Selecting the stored mode below raises the radio buttons' click; it must not enable "確定".
  ready_ = false;
  Button1->setEnabled(false);
  try {
    QRadioButton* stored = RadioButtonOf(matchModeFile_.Read());
    stored->setChecked(true);
    // Kept as the state to compare with: Button1Click writes the settings file only if the check
    // boxes differ from it.
    settingsAsShown_ = settingsFile_.Read();
    CheckBox1->setChecked(settingsAsShown_.businessCodes);
    CheckBox2->setChecked(settingsAsShown_.tolerant);
    stored->setFocus();
    // Reached only when both files were read. After a failure ready_ stays false, so changes in
    // this showing can't enable Button1 and overwrite files that were not loaded.
    ready_ = true;
  } catch (...) {
    Report(ReportTail::Terminate);
  }
}

void TOptionForm::MatchModeClick() {
  if (ready_) Button1->setEnabled(true);
}

void TOptionForm::CheckBoxClick() {
  if (ready_) Button1->setEnabled(true);
}

void TOptionForm::Button1Click() {
  // Radio buttons with the same parent exclude each other and one is checked from the start, so
  // the last case needs no test.
  const MatchMode mode = RadioButton1->isChecked()   ? MatchMode::All
                         : RadioButton2->isChecked() ? MatchMode::SkipPrefecture
                                                     : MatchMode::NoMatching;
  // Starting from a copy of what was read carries over any settings that have no check box here.
  ExtraSettings extra = settingsAsShown_;
  extra.businessCodes = CheckBox1->isChecked();
  extra.tolerant = CheckBox2->isChecked();
  try {
    matchModeFile_.Write(mode);
    // The mode is written on each confirmation, the settings only after a change: choosing another
    // radio button alone leaves the settings file untouched.
    if (extra != settingsAsShown_) {
      settingsFile_.Write(extra);
      settingsAsShown_ = extra;
    }
  } catch (...) {
    // If the second write fails, the mode is already stored. settingsAsShown_ still holds the old
    // values, so another confirmation would write the settings again. Returning here skips accept,
    // which would close the dialog as if it had succeeded.
    Report(ReportTail::Abort);
    return;
  }
  accept();
}

// Called only from catch blocks, where the exception to report is still the current one. The close
// request follows the report, and an empty closeRequest_ is skipped.
void TOptionForm::Report(ReportTail tail) {
  ReportCurrentException(sink_, static_cast<QWidget*>(this), tail);
  if (closeRequest_) closeRequest_();
}

}  // namespace norven
