/*
 * Builds the version dialog in its constructor, then replaces two of its texts with the first two
 * lines of about.dat. The labels are made with built-in texts first, so the dialog stays complete
 * when the file can't be read. A failure is caught inside the constructor, reported through the
 * sink and followed by the close request, so the object still exists afterwards. Placement waits
 * for the show event.
 */
#include "gui/dialogs/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <stdexcept>

#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"
#include "gui/dialogs/DialogPlacement.h"
#include "gui/common/ProgramIcon.h"
#include "gui/common/UiFont.h"
#include "gui/common/QtText.h"

namespace norven {

namespace {

// A label as wide as its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top,
                  const QFont& font) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->move(left, top);
  // The size follows from the text and the font, so both must be set before this.
  label->adjustSize();
  return label;
}

// A label of fixed size.
QLabel* MakeFixedLabel(QWidget* parent, const char* name, const char* text, const QRect& rect,
                       Qt::Alignment alignment) {
  // No font is set here: the label takes its parent's, which is why the dialog's font is set
  // before its controls are made.
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(rect);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}


// Line i of about.dat; a missing line fails like any list index out of range.
const std::string& AboutLine(const std::vector<std::string>& lines, size_t i,
                             const std::filesystem::path& path) {
  // A file of one line has index 0 only, so asking for i = 1 throws. The path goes into the
  // message to tell the user which file is short.
  if (i >= lines.size())
    throw PlatformError(kListIndexError, Sjis("リストのインデックスが範囲を超えています (") +
                                             std::to_string(i) + Sjis(")。\"") +
                                             PathForDisplay(path) + Sjis("\" に行が足りません。"));
  return lines[i];
}

}  // namespace

TAboutBox::TAboutBox(const std::filesystem::path& folder, MessageSink& sink,
                     std::function<void()> closeRequest, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QString::fromUtf8("バージョン情報"));
  // Set before the controls are made: font() below passes it to ProductName1, and the fixed labels
  // inherit it.
  setFont(UiFont(12));
  MakeFixedDialog(*this, 298, 244);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 282, 192);
  Panel1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  Panel1->setLineWidth(2);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(16, 16, 64, 64);
  ProgramIcon->setScaledContents(true);
  // Inside the class the name ProgramIcon means this label and hides the function of that name, so
  // the picture comes straight from DrawProgramIcon.
  ProgramIcon->setPixmap(QPixmap::fromImage(DrawProgramIcon(64)));

  ProductName1 = MakeLabel(Panel1, "ProductName1", "郵便番号と住所の ", 88, 24, font());
  ProductName2 = MakeLabel(Panel1, "ProductName2", "ノルヴェンツール", 88, 40, UiFont(21));
  // Design texts, kept when about.dat cannot give theirs.
  Version = MakeFixedLabel(Panel1, "Version", "Version 1.0.0", {88, 64, 164, 12}, Qt::AlignRight);
  DataBase = MakeFixedLabel(Panel1, "DataBase", "データベース：平成21年8月24日更新版",
                            {8, 112, 266, 12}, Qt::AlignHCenter);
  Copyright = MakeFixedLabel(Panel1, "Copyright", "Copyright © 2026 ノルヴェンツール開発チーム",
                             {8, 160, 266, 12}, Qt::AlignHCenter);

  OKButton = new QPushButton(QString::fromUtf8("閉じる"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(210, 216, 80, 20);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

  // This must follow the creation of Version and DataBase, since ReadAboutFile writes to both.
  try {
    ReadAboutFile(folder);
  } catch (...) {
    // The box is made before the main window shows: the report stands alone, on top.
    ReportCurrentException(sink, nullptr, ReportTail::Terminate, mb::kTopMost);
    // closeRequest may be empty, and calling an empty std::function would throw out of the
    // constructor.
    if (closeRequest) closeRequest();
  }
}

TAboutBox::~TAboutBox() = default;

// Throws when the file can't be loaded or has fewer than two lines; the constructor handles both.
// Texts set before the failure stay.
void TAboutBox::ReadAboutFile(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "help" / "about.dat";
  aboutLines_ = LoadTextFile(path).lines;
  // Line by line, so that a one-line file still shows its version.
  Version->setText(FromCp932(AboutLine(aboutLines_, 0, path)));
  DataBase->setText(FromCp932(AboutLine(aboutLines_, 1, path)));
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; centring then would undo a move by the user.
  if (!event->spontaneous()) CentreOnScreen(*this);
}

}  // namespace norven
