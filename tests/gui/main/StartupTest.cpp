// Start-up: the windows in their order, and the program ending when the postal data cannot be
// prepared or the user quits while the windows are made.
#include <QTest>
#include <QWidget>
#include <set>

#include "engine/CheckProgram.h"
#include "gui/run/ProgressForm.h"
#include "run/DiagnosisSession.h"
#include "gui/run/ResultForm.h"
#include "gui/dialogs/AboutBox.h"
#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/dialogs/OptionForm.h"
#include "tests/gui/main/MainWindowTests.h"
#include "tests/support/TestSupport.h"

namespace norven::test {
namespace {

QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Paths are relative to the folder and held in a set, so two snapshots compare equal whatever
// order the directory is walked in. File contents are not compared, just names, including those in
// subfolders.
std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(std::filesystem::relative(entry.path(), folder).string());
  return names;
}

// A program folder with a one-line invented postal data file and an About file.
void WriteProgramFolder(const std::filesystem::path& folder, bool withAboutFile) {
  std::filesystem::create_directories(folder / "data");
  WriteBytes(folder / "data" / "KEN_ALL.CSV",
             S("99999,\"999  \",\"9990001\",\"ﾐﾎﾝｹﾝ\",\"ﾐﾎﾝｼ\",\"ﾐﾎﾝﾁｮｳ\",\"見本県\",\"見本市\","
               "\"見本町\",0,0,0,0,0,0\r\n"));
  std::filesystem::create_directories(folder / "help");
  // Without the About file the help folder still exists, so the postal data loads and what fails
  // is the reading of about.dat.
  if (withAboutFile) WriteBytes(folder / "help" / "about.dat", S("Version 9.9\r\n見本データ\r\n"));
}

}  // namespace

// Each test builds its own Application on a temporary program folder and reads the messages from a
// RecordingSink, so no dialog waits for a user.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutUsablePostalDataTheProgramReportsAndEnds() {
    const struct {
      const char* what;
      void (*prepare)(const std::filesystem::path&);
    } cases[] = {
        {"no data folder", [](const std::filesystem::path&) {}},
        {"no KEN_ALL.CSV",
         [](const std::filesystem::path& f) { std::filesystem::create_directory(f / "data"); }},
        {"a folder named KEN_ALL.CSV",
         [](const std::filesystem::path& f) {
           // create_directories makes a directory at the data file's own path: the name exists,
           // but there is no file to read.
           std::filesystem::create_directories(f / "data" / "KEN_ALL.CSV");
         }},
    };
    for (const auto& c : cases) {
      TempDir dir;
      c.prepare(dir.path());
      // Taken after prepare, so the comparison at the end shows just what the Application itself
      // added or removed.
      const auto before = Entries(dir.path());
      RecordingSink sink;
      // Declared outside the block because the folder is checked once the Application has been
      // destroyed. It may stay empty when the start ends before a work folder is made.
      std::filesystem::path work;
      {
        Application app(dir.path(), sink);
        QVERIFY2(app.Terminated(), c.what);
        work = app.Session()->Engine().WorkFolder();
        QCOMPARE(app.Run(), 0);  // returns at once: no event loop, no window shown
        QVERIFY(!app.MainForm()->isVisible());
        QVERIFY(app.OptionForm() == nullptr && app.AboutBox() == nullptr);
      }
      // A single message means the program ends on the report alone, without the quit question
      // that follows a failed About file.
      QCOMPARE(sink.shown.size(), std::size_t{1});
      QCOMPARE(QString::fromStdString(U(sink.shown[0].caption)),
               T("例外 - 郵便番号と住所のノルヴェンツール"));
      QVERIFY(QString::fromStdString(U(sink.shown[0].text))
                  .endsWith(T("）が発生したため、アプリケーションを終了します！")));
      // The mask keeps bits 4 to 7 and ignores the rest: flags of 0x40010 would give 0x40010 &
      // 0xF0 = 0x10 and pass.
      QCOMPARE(sink.shown[0].flags & 0xF0u, 0x10u);
      QCOMPARE(sink.shown[0].owner, nullptr);
      // No work folder left behind.
      QVERIFY2(work.empty() || !std::filesystem::exists(work), c.what);
      QVERIFY2(Entries(dir.path()) == before, c.what);
    }
  }

  void aGoodStartMakesEveryWindowHidden() {
    TempDir dir;
    WriteProgramFolder(dir.path(), true);
    const auto before = Entries(dir.path());
    RecordingSink sink;
    std::filesystem::path work;
    {
      // The inner block ends the Application's life before the last two checks: while it runs the
      // work folder must exist, and after its destructor the folder must be gone and the program
      // folder unchanged.
      Application app(dir.path(), sink);
      QVERIFY(!app.Terminated());
      work = app.Session()->Engine().WorkFolder();
      QVERIFY(!work.empty() && std::filesystem::is_directory(work));  // the prepared postal data
      const QWidget* windows[] = {app.MainForm(), app.ProgressForm(), app.ResultForm(),
                                  app.OptionForm(), app.AboutBox()};
      for (const QWidget* w : windows) QVERIFY(w != nullptr && !w->isVisible());
      QCOMPARE(app.MainForm()->windowTitle(), T("ノルヴェンツール"));
      QVERIFY(sink.shown.empty());
    }
    QVERIFY(!std::filesystem::exists(work));
    QVERIFY(Entries(dir.path()) == before);
  }

  // Both editions of the postal data: one message says which is read.
  void bothEditionsAreNamed() {
    TempDir dir;
    WriteProgramFolder(dir.path(), true);
    WriteBytes(dir / "data" / "utf_ken_all.csv", "");
    RecordingSink sink;
    Application app(dir.path(), sink);
    // Having both files is no error: the start goes on after one message, and KEN_ALL.CSV is the
    // one used.
    QVERIFY(!app.Terminated());
    QCOMPARE(sink.shown.size(), std::size_t{1});
    QCOMPARE(T(U(sink.shown[0].text).c_str()),
             T("data フォルダに KEN_ALL.CSV と utf_ken_all.csv の両方があるため、KEN_ALL.CSV を使います。"));
    QCOMPARE(sink.shown[0].flags, 0x40u);
  }

  void aFailedAboutFileAsksTheQuitQuestion() {
    for (const int answer : {mb::kIdNo, mb::kIdYes}) {
      TempDir dir;
      WriteProgramFolder(dir.path(), false);
      RecordingSink sink;
      // The answers stand in the order of the messages: kIdOk for the report in shown[0], then No
      // or Yes for the question in shown[1].
      sink.answers = {mb::kIdOk, answer};
      Application app(dir.path(), sink);
      QCOMPARE(sink.shown.size(), std::size_t{2});
      QCOMPARE(sink.shown[0].flags, 0x40010u);  // the report: no owner, above every window
      QCOMPARE(sink.shown[0].owner, nullptr);
      QCOMPARE(QString::fromStdString(U(sink.shown[1].text)),
               T("アプリケーションを終了してよろしいですか？"));
      // Owners are compared as bare addresses, so the form is converted to QWidget* before void*;
      // a base class part may lie at another address than the whole object.
      QCOMPARE(sink.shown[1].owner, static_cast<void*>(static_cast<QWidget*>(app.MainForm())));
      // The failed About file does not end the program by itself: with No it stays alive, with Yes
      // it is terminated and Run must return 0.
      QCOMPARE(app.Terminated(), answer == mb::kIdYes);
      if (app.Terminated()) QCOMPARE(app.Run(), 0);
    }
  }
};

int RunStartupTests(int argc, char** argv) {
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace norven::test

#include "StartupTest.moc"
