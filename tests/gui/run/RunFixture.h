#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/ColumnMap.h"
#include "gui/run/ProgressForm.h"
#include "gui/run/ResultForm.h"
#include "gui/run/RunHost.h"
#include "platform/LineTable.h"
#include "run/DiagnosisSession.h"
#include "tests/support/TestSupport.h"

namespace norven::test {

// The main window's side of a run: the book's lines and column choice, and a record of what the
// run asked of it.
class FakeHost : public RunHost {
 public:
  // The lines as the main window holds them, made from lines at each call (tests change lines).
  const LineTable& GetRecordLines() const override {
    held = LineTable(lines);
    return held;
  }
  BookText GetBookText() const override { return book; }
  ColumnMap GetColumnMap() const override { return map; }
  bool HeaderOptionTicked() const override { return header; }
  void ResetAddressBook() override { ++resets; }
  void RequestClose() override { ++closeRequests; }
  QWidget* MainWindow() override { return &main; }

  std::vector<std::string> lines;  // cp932
  mutable LineTable held;
  BookText book;
  ColumnMap map{};
  bool header = false;
  int resets = 0;
  int closeRequests = 0;
  QWidget main;
};

// A program folder with a small invented postal file (data/KEN_ALL.CSV) and the windows of a run
// built on it. Two prefectures: 東西県 北町市 with 9990001 南区（１・２丁目） and 9990002
// 以下に掲載がない場合, and 南北県 西村 with 9980001 東（次のビルを除く）.
class RunFixture {
 public:
  // dataFolder: a folder holding data/KEN_ALL.CSV to use instead of the invented one.
  explicit RunFixture(const std::filesystem::path& dataFolder = {});

  // The invented address book: a header line and four records, one per verdict.
  static std::vector<std::string> SampleBook();
  static ColumnMap SampleMap() { return {1, 0, 2, 3, 0, 0, 0}; }  // name, postal code, address 1
  // The result rows the sample book gives (title placeholder first).
  static LineTable SampleResults();

  // The main window holds the sample book with its header ticked and its columns chosen.
  void UseSampleBook();

  // Continue on the main window: prepare the bar, reset the run state, show the window modally.
  void Continue();

  TempDir dir;
  RecordingSink sink;
  FakeHost host;
  TResultForm results{sink};
  std::unique_ptr<DiagnosisSession> session;
  std::unique_ptr<TProgressForm> progress;
};

}  // namespace norven::test
