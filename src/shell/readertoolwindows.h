#pragma once
// The reader's debug, animation and wait windows, each made when first
// needed and kept until the reader ends. A debug window not yet made is not
// shown, so it collects nothing; what it collects comes out of the scripts'
// text budget, as a page's memo does.
#include <memory>

#include "shell/helperwindows/animatewindow.h"
#include "shell/helperwindows/form2.h"
#include "shell/helperwindows/form3.h"
#include "shell/readerparts.h"
#include "viewer/objects/windowtext.h"

class ReaderToolWindows : public ToolWindows {
public:
  bool DebugVisible() override { return debug_ && debug_->Visible(); }
  void AddDebugLine(const std::string& Text) override { AddWindowLine(Debug().Memo1, debugText_, Text); }
  void Animate(const std::string& Word, const std::string& Value) override { Animation().Command(Word, Value); }

  TForm2& Debug() { return made(debug_); }
  TAnimateWindow& Animation() { return made(animation_); }
  TForm3& Wait() { return made(wait_); }

private:
  template <typename Window>
  static Window& made(std::unique_ptr<Window>& window) {
    if (!window) window = std::make_unique<Window>();
    return *window;
  }

  std::unique_ptr<TForm2> debug_;
  TextLease debugText_;
  std::unique_ptr<TAnimateWindow> animation_;
  std::unique_ptr<TForm3> wait_;
};
