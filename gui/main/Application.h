#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>
#include <memory>

#include "platform/MessageSink.h"

class QApplication;

namespace norven {

class DiagnosisSession;
class TAboutBox;
class TMainForm;
class TOptionForm;
class TProgressForm;
class TResultForm;

// The program's windows from start-up to exit. Construction creates them hidden, in order: the
// main window, the results window, the diagnosis session (which prepares the postal data), the
// progress window, the options dialog and the About box. Making the results window shows nothing,
// so the user sees the same order of events.
class Application {
 public:
  // folder: where data/ and help/ lie. Needs a QApplication.
  Application(std::filesystem::path folder, MessageSink& sink);
  // Destroys the windows; the session's engine removes its work folder.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // True when the program is to end: preparing the postal data failed (its report was shown), or
  // the user quit while the windows were being created.
  bool Terminated() const;

  // Shows the main window centred on the screen and runs the event loop until the program ends.
  // Returns at once when Terminated().
  int Run();

  TMainForm* MainForm() const { return main_.get(); }
  TProgressForm* ProgressForm() const { return progress_.get(); }
  DiagnosisSession* Session() const { return session_.get(); }
  TResultForm* ResultForm() const { return result_.get(); }
  TOptionForm* OptionForm() const { return options_.get(); }
  TAboutBox* AboutBox() const { return about_.get(); }

 private:
  bool preparationFailed_ = false;
  bool loopRunning_ = false;
  std::unique_ptr<TMainForm> main_;
  std::unique_ptr<TResultForm> result_;
  std::unique_ptr<DiagnosisSession> session_;
  std::unique_ptr<TProgressForm> progress_;
  std::unique_ptr<TOptionForm> options_;
  std::unique_ptr<TAboutBox> about_;
};

// The program's language and look for every window made afterwards: the system's error texts and
// Qt's own texts in the user's language (Japanese when Qt has none for it), the desktop style,
// the program icon on every window, the window font.
void SetUpApplication(QApplication& app, const QLocale& locale);

// The program: title, language and look, the windows, the event loop. With "--screenshot-dir DIR"
// it saves a picture of every window into DIR instead of waiting for the user, then ends.
int RunProgram(int argc, char** argv);

}  // namespace norven
