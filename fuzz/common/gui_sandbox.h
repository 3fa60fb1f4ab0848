#pragma once
// The surroundings of fuzz targets that lay out and draw: the offscreen
// widgets application (fonts need it, and the pop-up menus of boards and
// bookshelves its widgets), message boxes answered as their first button
// without a person to ask, and a clock the target drives. They are made
// on the first input and stay to the end of the process, so the font
// caches stay reachable.
#include <QApplication>

#include <cstdlib>
#include <string_view>

#include "base/service.h"
#include "platform/dialogs.h"
#include "platform/fakes/fakeclock.h"

class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned flags) override { return FirstButtonAnswer(flags); }
};

// Call at the start of every input; gives the clock.
inline FakeClock& StartGuiSandbox() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* app = nullptr;
  if (!app) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = new QApplication(argc, argv);
  }
  static QuietDialogs quiet;
  static ScopedService<DialogService> useDialogs(quiet);
  static FakeClock clock;
  static ScopedService<Clock> useClock(clock);
  return clock;
}
