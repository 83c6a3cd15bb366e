/*
 * Runs the three test classes one after another under a single QApplication and turns any failure
 * into exit code 1.
 */
#include <QApplication>

#include "tests/gui/main/MainWindowTests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  int failures = 0;
  failures += norven::test::RunMessageBoxTests(argc, argv);
  failures += norven::test::RunMainWindowTests(argc, argv);
  failures += norven::test::RunStartupTests(argc, argv);
  return failures == 0 ? 0 : 1;
}
