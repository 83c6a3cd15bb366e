/*
 * Builds the fixed-size main window and steers the work before a check run: picking an address
 * book, choosing the output columns, then handing over to the progress window. Construction goes
 * actions and menus, controls, connections, because each stage uses pointers the earlier ones set.
 * Event handlers such as Continue1Execute() run inside Guarded(), which turns an exception into a
 * report and lets the window live on. Leaving the program goes through Terminate(), which sets a
 * flag and calls a replaceable handler.
 */
#include "gui/main/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <stdexcept>

#include "addressbook/AddressBook.h"
#include "gui/common/QtText.h"
#include "gui/common/UiFont.h"
#include "gui/dialogs/AboutBox.h"
#include "gui/dialogs/OptionForm.h"
#include "gui/main/ToolBarPictures.h"
#include "gui/run/ProgressForm.h"
#include "platform/ExceptionReport.h"
#include "platform/Sjis.h"

namespace norven {

namespace {

// Size of the area below the menu bar; the constructor adds the menu's height for the whole
// window.
constexpr int kClientWidth = 324;
constexpr int kClientHeight = 338;

// Top of each grid row's check box (or label) and of its column box, inside GroupBox1.
struct RowPlace {
  const char* caption;
  int leftTop;
  int boxTop;
};
// Indexed by the row number r in BuildControls(). A box top lies 2 pixels above its caption's, so
// a 20-pixel box and a 17-pixel check box share a centre line: in row 0 the box spans 22 to 42 and
// the check box 24 to 41.
constexpr RowPlace kRowPlaces[7] = {
    {"氏名：", 24, 22},         {"氏名（２）：", 48, 46},   {"郵便番号（必須）：", 80, 78},
    {"住所：", 112, 110},       {"住所（２）：", 136, 134}, {"住所（３）：", 160, 158},
    {"住所（４）：", 184, 182},
};

const char* const kContinueHint = "続行：作業を進めます。";

}  // namespace

// helpMenu_ is given folder_ and not the parameter, which has been moved from. The terminate and
// loader functions set here are defaults that SetTerminateHandler() and SetAddressBookLoader()
// replace.
TMainForm::TMainForm(std::filesystem::path programFolder, MessageSink& sink, QWidget* parent)
    : QMainWindow(parent),
      folder_(std::move(programFolder)),
      sink_(sink),
      helpMenu_(folder_, sink),
      terminate_([] { QCoreApplication::exit(0); }),
      loadAddressBook_([](const std::filesystem::path& path) {
        return ReadAddressBook(path, InputEncoding::Auto);
      }) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(FromUtf8("ノルヴェンツール"));
  setFont(UiFont(12));
  // Single fixed border, system menu and minimise box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  // This order matters: the tool buttons need Continue1 and Reset1, and ConnectHandlers()
  // dereferences the menu items and controls. Connecting last also keeps the handlers from running
  // while the controls get their first values.
  BuildActionsAndMenus();
  BuildControls();
  ConnectHandlers();

  // Tool tips stay up 10 seconds: Qt's own display time for hints of this length.
  columnMap_.fill(0);
  skipPathChange_ = 0;
  Timer1->start();
  Edit1->setFocus();
  // A main window lays its menu bar outside the central widget, so the menu's height is added: a
  // 22-pixel menu gives 22 + 338 = 360. The menus must already be filled for the hint to be right.
  setFixedSize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildActionsAndMenus() {
  Continue1 = new QAction(ToolBarIcon(ToolBarPicture::Continue), FromUtf8("続行(&C)"), this);
  Continue1->setObjectName(QStringLiteral("Continue1"));
  Reset1 = new QAction(ToolBarIcon(ToolBarPicture::Reset), FromUtf8("リセット(&R)"), this);
  Reset1->setObjectName(QStringLiteral("Reset1"));
  const struct {
    QAction* action;
    const char* hint;
  } actions[] = {{Continue1, "続行：処理を進めます。"},
                 {Reset1, "リセット：アプリケーションを初期化します。"}};
  for (const auto& a : actions) {
    a.action->setToolTip(FromUtf8(a.hint));
    a.action->setStatusTip(FromUtf8(a.hint));
    a.action->setProperty("category", FromUtf8("作業"));
    // Both actions start disabled, the state Reset1Execute() also returns them to.
    a.action->setEnabled(false);
  }

  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // action is the address of a member pointer, so that addMenu can store the QAction it creates in
  // that member.
  struct Item {
    QAction** action;  // nullptr: a separator
    const char* name;
    const char* text;
  };
  const auto addMenu = [this](QMenu** menu, const char* name, const char* title,
                              std::initializer_list<Item> items) {
    *menu = MainMenu1->addMenu(FromUtf8(title));
    (*menu)->setObjectName(QString::fromLatin1(name));
    for (const Item& item : items) {
      if (item.action == nullptr) {
        (*menu)->addSeparator();
        continue;
      }
      *item.action = (*menu)->addAction(FromUtf8(item.text));
      (*item.action)->setObjectName(QString::fromLatin1(item.name));
    }
  };
  constexpr Item kSeparator{nullptr, nullptr, nullptr};
  addMenu(&File1, "File1", "ファイル(&F)",
          {{&New1, "New1", "新規作成(&N)..."},
           kSeparator,
           {&Exit1, "Exit1", "アプリケーションの終了(&X)"}});
  // The Work menu's first two entries are linked to the actions (ConnectHandlers); the first has
  // its own caption, the second that of Reset1.
  addMenu(&Work1, "Work1", "作業(&W)",
          {{&Continue1Item, "Continue1Item", "続行(&C)..."},
           {&Reset1Item, "Reset1Item", "リセット(&R)"},
           kSeparator,
           {&Option, "Option", "オプション(&O)..."}});
  addMenu(&Help1, "Help1", "ヘルプ(&H)",
          {{&Manual1, "Manual1", "アプリケーション マニュアル(&M)"},
           kSeparator,
           {&Newest1, "Newest1", "最新版のダウンロード(&N)"},
           kSeparator,
           {&MyWebSite1, "MyWebSite1", "作者のホームページ(&H)"},
           {&MyWebSite2, "MyWebSite2", "ラグノートのダウンロード(&Y)"},
           kSeparator,
           {&About1, "About1", "バージョン情報(&A)..."}});

  // The two items are separate actions that copy the state of Continue1 and Reset1 only when those
  // signal a change. The disabling above came before the connection, so the first state is set by
  // hand.
  Continue1Item->setEnabled(false);
  Reset1Item->setEnabled(false);
}

void TMainForm::BuildControls() {
  ClientArea = new QWidget(this);
  ClientArea->setObjectName(QStringLiteral("ClientArea"));
  ClientArea->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(ClientArea);

  ToolBar1 = new QToolBar(ClientArea);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setGeometry(0, 0, kClientWidth, 26);
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setContentsMargins(8, 0, 0, 0);  // indent 8
  ToolBar1->setStyleSheet(
      QStringLiteral("QToolBar#ToolBar1 { border-top: 1px solid palette(mid); "
                     "border-bottom: 1px solid palette(mid); }"));
  const struct {
    QToolButton** button;
    const char* objectName;
    QAction* action;
  } buttons[] = {{&ToolButton1, "ToolButton1", Continue1}, {&ToolButton2, "ToolButton2", Reset1}};
  for (const auto& b : buttons) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(b.objectName));
    button->setDefaultAction(b.action);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without this, a click on a tool button could take the focus from Edit1, and eventFilter()
    // would treat that as leaving the path box and run Edit1Exit().
    button->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(button);
    *b.button = button;
  }
  // Must follow setDefaultAction(), which puts the action's own hint on the button.
  ToolButton1->setToolTip(FromUtf8(kContinueHint));

  Label1 =
      new QLabel(FromUtf8("まず最初に、CSV形式の住所録ファイルを用意してください。"), ClientArea);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 34, 302, 12);
  QPalette navy = Label1->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Label1->setPalette(navy);

  Label2 = new QLabel(FromUtf8("CSVファイルのパス："), ClientArea);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(8, 64);
  Label2->adjustSize();

  Edit1 = new QLineEdit(ClientArea);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(118, 61, 168, 20);

  Button1 = new QPushButton(QStringLiteral("..."), ClientArea);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(290, 63, 16, 16);
  Button1->setToolTip(FromUtf8("「CSVファイルの参照」ダイアログを表示します。"));

  CheckBox1 = new QCheckBox(FromUtf8("先頭行に列名が入ったCSVファイルを使用する"), ClientArea);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(8, 88, 265, 17);
  CheckBox1->setEnabled(false);

  GroupBox1 = new QGroupBox(FromUtf8("出力する列の設定"), ClientArea);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 112, 308, 218);

  // Both arrays are indexed by row. Row 2, the required postal code, has no check box: its null
  // entry selects Label3 below and becomes a null check in columnRows_, which the later loops test
  // for.
  QCheckBox** checks[7] = {&CheckBox2, &CheckBox3, nullptr,   &CheckBox4,
                           &CheckBox5, &CheckBox6, &CheckBox7};
  QComboBox** boxes[7] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4,
                          &ComboBox5, &ComboBox6, &ComboBox7};
  for (int r = 0; r < 7; ++r) {
    const RowPlace& place = kRowPlaces[r];
    if (checks[r] != nullptr) {
      auto* check = new QCheckBox(FromUtf8(place.caption), GroupBox1);
      // CheckBox1 is the header option and row 2 has no check box, so the numbers shift: row 1
      // gives CheckBox3 and row 3 gives CheckBox4. Combo boxes are simply r + 1.
      check->setObjectName(QStringLiteral("CheckBox%1").arg(r < 2 ? r + 2 : r + 1));
      check->setGeometry(8, place.leftTop, 100, 17);
      check->setEnabled(false);
      *checks[r] = check;
    } else {
      Label3 = new QLabel(FromUtf8(place.caption), GroupBox1);
      Label3->setObjectName(QStringLiteral("Label3"));
      Label3->move(8, place.leftTop);
      Label3->adjustSize();
      Label3->setEnabled(false);
    }
    auto* box = new QComboBox(GroupBox1);
    box->setObjectName(QStringLiteral("ComboBox%1").arg(r + 1));
    // Made in the first pass and shared by the seven boxes, so one List() or Clear() changes them
    // all. It keeps references to firstLineFields_ and bookText_, so it sees their later contents
    // without a copy.
    if (columnLabels_ == nullptr) columnLabels_ = new ColumnLabelModel(firstLineFields_, bookText_, this);
    box->setModel(columnLabels_);
    // Lets the view measure one item instead of every row, which matters when the first line has
    // very many fields.
    if (auto* list = qobject_cast<QListView*>(box->view())) list->setUniformItemSizes(true);
    box->setGeometry(110, place.boxTop, 190, 20);
    *boxes[r] = box;
    // The signal connections, the event filters and the reset all walk columnRows_, so a row left
    // out here would get none of them.
    columnRows_[r] = {checks[r] != nullptr ? *checks[r] : nullptr, box};
    ResetColumnBox(box);
    GreyAndDisable(box);
  }

  OpenDialog1 = new QFileDialog(this, FromUtf8("CSVファイルの参照"), QString(),
                                FromUtf8("CSVファイル(*.csv)"));
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  // Qt's own dialog: the same on every desktop, and its buttons can be captioned.
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setLabelText(QFileDialog::LookIn, FromUtf8("ファイルの場所:"));
  OpenDialog1->setLabelText(QFileDialog::FileName, FromUtf8("ファイル名(&N):"));
  OpenDialog1->setLabelText(QFileDialog::FileType, FromUtf8("ファイルの種類:"));
  OpenDialog1->setLabelText(QFileDialog::Reject, FromUtf8("キャンセル"));
  // Room for the Japanese texts: the side bar's コンピュータ, the sizes ("473 バイト") and dates.
  OpenDialog1->resize(680, 420);
  // These are the object names Qt gives the parts of its own dialog. If a name is not found, the
  // null check leaves Qt's layout as it is. The panes add up to the dialog's width, 130 + 550 =
  // 680, and the four columns below need 530 of the right pane's 550.
  if (auto* split = OpenDialog1->findChild<QSplitter*>(QStringLiteral("splitter")))
    split->setSizes({130, 550});
  if (auto* details = OpenDialog1->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const int widths[] = {210, 90, 90, 140};
    for (int column = 0; column < 4; ++column)
      details->header()->resizeSection(column, widths[column]);
  }

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // At half a second a tick, Timer1Timer() toggles Label1 first after 1 second and last after 3.5
  // seconds, and stops the timer at 4 seconds.
  Timer1->setInterval(500);
}

void TMainForm::ConnectHandlers() {
  // Menu items linked to an action follow its enabled state and run its handler.
  connect(Continue1, &QAction::changed, this, [this] {
    // A tool button takes its texts from the default action again when that action changes,
    // enabling included, so the button's own hint has to be put back each time.
    Continue1Item->setEnabled(Continue1->isEnabled());
    ToolButton1->setToolTip(FromUtf8(kContinueHint));  // the button keeps its own hint
  });
  connect(Reset1, &QAction::changed, this, [this] { Reset1Item->setEnabled(Reset1->isEnabled()); });
  connect(Continue1, &QAction::triggered, this, [this] { Continue1Execute(); });
  connect(Continue1Item, &QAction::triggered, this, [this] { Continue1Execute(); });
  connect(Reset1, &QAction::triggered, this, [this] { Reset1Execute(); });
  connect(Reset1Item, &QAction::triggered, this, [this] { Reset1Execute(); });
  connect(New1, &QAction::triggered, this, [this] { New1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  connect(Option, &QAction::triggered, this, [this] { OptionClick(); });
  connect(Manual1, &QAction::triggered, this, [this] { Manual1Click(); });
  connect(Newest1, &QAction::triggered, this, [this] { Newest1Click(); });
  connect(MyWebSite1, &QAction::triggered, this, [this] { MyWebSite1Click(); });
  connect(MyWebSite2, &QAction::triggered, this, [this] { MyWebSite2Click(); });
  connect(About1, &QAction::triggered, this, [this] { About1Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // textChanged also fires for the program's own changes, such as the clear() in Reset1Execute();
  // skipPathChange_ exists to mark that one.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Only the user's own toggle of the header option counts.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  // toggled, unlike clicked, also fires on setChecked(), so unticking a row from code runs
  // ColumnCheckClick() as a user's click does.
  for (const ColumnRow& row : columnRows_) {
    if (row.check != nullptr)
      connect(row.check, &QCheckBox::toggled, this,
              [this, check = row.check] { ColumnCheckClick(check); });
    // Only the user's choices run the change handlers; the program's own selections do not.
    if (row.box == ComboBox3)
      connect(row.box, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    else
      connect(row.box, &QComboBox::activated, this,
              [this, box = row.box] { ColumnBoxChange(box); });
  }
  // eventFilter() sees only the objects registered here: Edit1 and Button1 for losing focus, the
  // file dialog for being shown, and the column boxes for key presses.
  Edit1->installEventFilter(this);
  Button1->installEventFilter(this);
  OpenDialog1->installEventFilter(this);
  for (const ColumnRow& row : columnRows_) row.box->installEventFilter(this);
}

// The pointers are borrowed: Application owns these windows and destroys them before this one.
// Until this call they are null, and the handlers that open them check for that.
void TMainForm::AttachWindows(TProgressForm* progress, TOptionForm* options, TAboutBox* about) {
  progress_ = progress;
  options_ = options;
  about_ = about;
}

void TMainForm::SetTerminateHandler(std::function<void()> terminate) {
  terminate_ = std::move(terminate);
}

void TMainForm::SetAddressBookLoader(AddressBookLoader loader) {
  loadAddressBook_ = std::move(loader);
}

OwnerHandle TMainForm::Owner() { return static_cast<QWidget*>(this); }

int TMainForm::ShowMessage(const std::string& text, const std::string& caption, unsigned flags) {
  return sink_.Show(Owner(), text, caption, flags);
}

// The report is made inside the catch block because it needs the exception still being handled.
// Control then returns normally to the caller, so a result the body was to set keeps its earlier
// value, and code after a nested guarded call still runs.
void TMainForm::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    ReportCurrentException(sink_, Owner(), ReportTail::Abort);
  }
}

QWidget* TMainForm::MainWindow() { return this; }

void TMainForm::Timer1Timer() {
  // The first tick only counts; ticks 2-7 toggle Label1 (ending visible); tick 8 stops.
  if (blinkCount_ == 0) {
    ++blinkCount_;
    return;
  }
  // Counts 1 to 6 give six toggles; the even number leaves the label as it began.
  if (blinkCount_ > 6) {
    Timer1->stop();
    return;
  }
  // isHidden() tells the label's own state, while isVisible() would also depend on whether the
  // window is shown.
  Label1->setHidden(!Label1->isHidden());
  ++blinkCount_;
}

void TMainForm::New1Click() {
  Guarded([this] {
    static const std::string question = Sjis("現在の設定内容を破棄します！よろしいですか？");
    static const std::string caption = Sjis("確認");
    // With an empty path there is nothing to discard, so the question is skipped. Any answer other
    // than Yes keeps the settings.
    if (!Edit1->text().isEmpty() && ShowMessage(question, caption, mb::kConfirmation) != mb::kIdYes)
      return;
    // The form is emptied before browsing, so cancelling the file dialog does not bring the old
    // settings back.
    Reset1Execute();
    Button1Click();
  });
}

// Ends without the quit question, unlike the window's close button, which goes through
// closeEvent().
void TMainForm::Exit1Click() { Terminate(); }

void TMainForm::Terminate() {
  // The flag is set before the handler runs: while the event loop has not started, Application's
  // handler does nothing, and the flag alone records the request.
  terminationRequested_ = true;
  if (terminate_) terminate_();
}

void TMainForm::Continue1Execute() {
  Guarded([this] {
    static const std::string question = Sjis(
        "これより、CSVファイルに対してのプログラムによるチェック処理を開始します！\n"
        "なお、処理件数によっては時間がかかる場合がありますので、ご了承ください。\n\n"
        "処理を続行しますか？");
    static const std::string caption = Sjis("確認");
    if (ShowMessage(question, caption, mb::kConfirmation) != mb::kIdYes) return;
    if (progress_ == nullptr) return;
    // The progress window must get the line count and a cleared state first, because exec()
    // returns only when that window closes.
    progress_->PrepareRun(static_cast<int>(fileLines_.size()));
    progress_->ResetRunState();
    progress_->exec();
  });
}

void TMainForm::Reset1Execute() {
  Guarded([this] {
    // Qt raises no change when an empty path box is cleared; a flag set then would swallow the
    // user's next edit, so it is set only when the clearing below really changes the text.
    if (!Edit1->text().isEmpty()) skipPathChange_ = 1;
    // Zero in every slot goes with the boxes being put back below; the constructor starts from the
    // same state.
    columnMap_.fill(0);
    Continue1->setEnabled(false);
    Reset1->setEnabled(false);
    Edit1->setFocus();
    Edit1->clear();
    // CheckBox1 is connected through clicked, so this does not run CheckBox1Click().
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
    // Unticking a ticked row runs ColumnCheckClick() at once. The check and its box are disabled
    // after that, so these calls decide the final state whatever the handler did to the box.
    for (const ColumnRow& row : columnRows_) {
      if (row.check != nullptr) {
        row.check->setChecked(false);
        row.check->setEnabled(false);
      } else {
        Label3->setEnabled(false);
      }
      ResetColumnBox(row.box);
      GreyAndDisable(row.box);
    }
  });
}

void TMainForm::OptionClick() {
  Guarded([this] {
    if (options_ != nullptr) options_->exec();
  });
}

void TMainForm::About1Click() {
  Guarded([this] {
    if (about_ != nullptr) about_->exec();
  });
}

void TMainForm::Manual1Click() {
  Guarded([this] { helpMenu_.Manual1Click(Owner()); });
}

void TMainForm::Newest1Click() {
  Guarded([this] { helpMenu_.Newest1Click(Owner()); });
}

void TMainForm::MyWebSite1Click() {
  Guarded([this] { helpMenu_.MyWebSite1Click(Owner()); });
}

void TMainForm::MyWebSite2Click() {
  Guarded([this] { helpMenu_.MyWebSite2Click(Owner()); });
}

// Uses close() and not Terminate(), so a request from the options or About dialog still meets the
// quit question and the user can refuse it.
void TMainForm::RequestClose() { close(); }

void TMainForm::FormCloseQuery(bool& canClose) {
  static const std::string question = Sjis("アプリケーションを終了してよろしいですか？");
  static const std::string caption = Sjis("確認");
  canClose = ShowMessage(question, caption, mb::kConfirmation) == mb::kIdYes;
  // Accepting the close only hides the window. RunProgram() turns off quitting on the last closed
  // window, so the event loop has to be ended explicitly.
  if (canClose) Terminate();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Starts false so that an exception while asking leaves the window open.
  bool canClose = false;
  Guarded([&] { FormCloseQuery(canClose); });
  event->setAccepted(canClose);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving a control for another control of this window, not the window losing activation.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Opening a popup or switching to another window is not leaving the control, so the exit
    // handlers do not run then.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == Edit1) Edit1Exit();
      if (watched == Button1) Button1Exit();
    }
  } else if (event->type() == QEvent::Show && watched == OpenDialog1) {
    OpenDialog1Show();
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* box = qobject_cast<QComboBox*>(watched);
    // Shift, Ctrl and Alt combinations stay with Qt. The keypad flag is masked out so that arrow
    // keys carrying it still step the box.
    if (box != nullptr && SlotOf(box) >= 0 && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
      bool stepped = false;
      Guarded([&] { stepped = StepColumnBox(box, key->key()); });
      // Swallows the key, because the box would otherwise act on it a second time. If stepping
      // threw, stepped is still false and the box handles the key itself.
      if (stepped) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace norven
