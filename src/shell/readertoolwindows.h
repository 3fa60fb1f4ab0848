#pragma once
// The reader's debug, animation and wait windows, made at start-up and
// kept until the reader ends.
#include "shell/helperwindows/animatewindow.h"
#include "shell/helperwindows/form2.h"
#include "shell/helperwindows/form3.h"
#include "shell/readerparts.h"

class ReaderToolWindows : public ToolWindows {
public:
  bool DebugVisible() override { return Debug.Visible(); }
  void AddDebugLine(const std::string& Text) override { Debug.Memo1.AddLine(Text); }
  void Animate(const std::string& Word, const std::string& Value) override { Animation.Command(Word, Value); }

  TForm2 Debug;
  TAnimateWindow Animation;
  TForm3 Wait;
};
