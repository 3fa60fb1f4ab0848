// Test entry: a GUI application on the offscreen platform, and the recording
// dialog service, so that no test can open a window or wait for a person.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/fakes/fake_dialogs.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  RecordingDialogs quiet;
  ScopedService<DialogService> guard(quiet);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
