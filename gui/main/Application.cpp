#include "gui/main/Application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <exception>
#include <iostream>

#include "engine/CheckProgram.h"
#include "run/DiagnosisSession.h"
#include "engine/PostalDataFile.h"
#include "platform/Cp932.h"
#include "platform/ExceptionReport.h"
#include "platform/ProgramPaths.h"
#include "platform/Sjis.h"
#include "platform/SystemError.h"
#include "platform/SystemLook.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"
#include "gui/dialogs/AboutBox.h"
#include "gui/main/MainForm.h"
#include "gui/dialogs/OptionForm.h"
#include "gui/common/DesktopStyle.h"
#include "gui/common/EnterPressesButtons.h"
#include "gui/common/ProgramIcon.h"
#include "gui/common/QtMessageSink.h"
#include "gui/common/QtTranslations.h"
#include "gui/common/UiFont.h"
#include "gui/main/WindowSnapshots.h"
#include "gui/common/QtText.h"

namespace norven {

Application::Application(std::filesystem::path folder, MessageSink& sink) {
  main_ = std::make_unique<TMainForm>(folder, sink);
  // Before the event loop runs, ending is only noted (Run() then returns at once); leaving a loop
  // that has not started would make every later modal loop return at once.
  main_->SetTerminateHandler([this] {
    if (loopRunning_) QCoreApplication::exit(0);
  });
  result_ = std::make_unique<TResultForm>(sink);
  session_ = std::make_unique<DiagnosisSession>(folder, sink);
  progress_ = std::make_unique<TProgressForm>(*session_, sink, *main_, *result_);
  if (session_->TerminationRequested()) {
    // The exception report has been shown; nothing else is made, the program ends.
    preparationFailed_ = true;
    return;
  }
  TMainForm* mainForm = main_.get();
  const auto closeRequest = [mainForm] { mainForm->RequestClose(); };
  options_ = std::make_unique<TOptionForm>(folder, sink, closeRequest, mainForm);
  about_ = std::make_unique<TAboutBox>(folder, sink, closeRequest, mainForm);
  main_->AttachWindows(progress_.get(), options_.get(), about_.get());
  // Both editions of the postal data in data/: say which one is read.
  if (!session_->Engine().PostalData().note.empty())
    sink.Show(nullptr, BothEditionsMessage(), Sjis("情報"), mb::kInformation);
}

Application::~Application() {
  // Dialogs first; the progress window and the session (and with it the work folder) before the
  // windows they use.
  about_.reset();
  options_.reset();
  progress_.reset();
  session_.reset();
  result_.reset();
  main_.reset();
}

bool Application::Terminated() const { return preparationFailed_ || main_->TerminationRequested(); }

int Application::Run() {
  if (Terminated()) return 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = main_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    main_->move(frame.topLeft());
  }
  main_->show();
  loopRunning_ = true;
  const int result = QApplication::exec();
  loopRunning_ = false;
  return result;
}

namespace {

// Catches what a handler let through, so that it cannot end the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv, MessageSink& sink)
      : QApplication(argc, argv), sink_(sink) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ReportCurrentException(sink_, activeWindow(), ReportTail::Abort);
    }
    return false;
  }

 private:
  MessageSink& sink_;
};

// Screenshot runs are unattended: messages go to the error stream and are answered at once (No
// to questions, so that the program stays up for its pictures).
class LoggingSink : public MessageSink {
 public:
  int Show(OwnerHandle, const std::string& text, const std::string& caption,
           unsigned flags) override {
    std::cerr << Cp932ToUtf8(caption) << ": " << Cp932ToUtf8(text) << '\n';
    return (flags & 0xF) == mb::kYesNo ? mb::kIdNo : mb::kIdOk;
  }
};

QString ScreenshotFolder(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--screenshot-dir"))
      return QString::fromLocal8Bit(argv[i + 1]);
  return {};
}

}  // namespace

void SetUpApplication(QApplication& app, const QLocale& locale) {
  UseUserLanguageForSystemMessages();
  InstallQtTranslations(app, locale);
  // The system's native style where it names one (null when its plugin is missing: the default).
  const std::string native = NativeWidgetStyle();
  QApplication::setStyle(new DesktopStyle(
      native.empty() ? nullptr : QStyleFactory::create(QString::fromStdString(native))));
  QApplication::setWindowIcon(ProgramIcon());
  QApplication::setFont(UiFont(12));
  EnterPressesButtons::Install(app);
}

int RunProgram(int argc, char** argv) {
  UseJapaneseLocaleInTheCLocale();
  QtMessageSink boxes;
  LoggingSink log;
  const QString screenshots = ScreenshotFolder(argc, argv);
  MessageSink& sink = screenshots.isEmpty() ? static_cast<MessageSink&>(boxes) : log;
  GuardedApplication app(argc, argv, sink);
  // The title names the program; window captions stay exactly as each window sets them.
  QCoreApplication::setApplicationName(FromCp932(ApplicationTitle()));
  QApplication::setQuitOnLastWindowClosed(false);  // the main window's quit question decides
  SetUpApplication(app, QLocale::system());
  try {
    Application windows(ProgramFolder(), sink);
    if (!screenshots.isEmpty() && !windows.Terminated()) {
      QTimer::singleShot(300, [&windows, screenshots] {
        SaveWindowSnapshots(windows, screenshots);
        QCoreApplication::exit(0);
      });
    }
    return windows.Run();
  } catch (...) {
    ReportCurrentException(sink, nullptr, ReportTail::Terminate);
  }
  return 0;
}

}  // namespace norven
