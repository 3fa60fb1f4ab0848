// Test entry: a widget application on the offscreen platform, and the
// recording dialog service, so that no test can open a window or wait for a
// person.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/qt/qttranslations.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // As the programs make theirs.
  UseChineseSystemLocale();
  QApplication app(argc, argv);
  RecordingDialogs quiet;
  ScopedService<DialogService> guard(quiet);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // Windows that controls freed inside their own events go now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
