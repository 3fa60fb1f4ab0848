#pragma once
// The reader's own secondary windows behind the main window's seams, two
// small classes of that one concern with no main class: the pools of
// pop-up and embedded windows and the hint and help windows, each made on
// first use (a window not yet made shows nothing and holds no document).
#include <memory>

#include "shell/form4.h"
#include "shell/form5.h"
#include "shell/readerparts.h"
#include "shell/windowpool.h"

class ReaderWindowPools : public WindowPools {
public:
  explicit ReaderWindowPools(TForm1& Owner) : owner_(Owner) {}
  ~ReaderWindowPools() override;
  void Command(Kind Pool, const std::string& Operation, const std::string& Argument,
               const std::string& BookPath) override;
  bool Exists(Kind Pool, const std::string& Name) override;
  void Relayout() override;
  TDOCViewer* FocusedViewer() override;

  TSDIPool& SDIPool();
  TINBPool& INBPool();

private:
  TForm1& owner_;
  std::unique_ptr<TSDIPool> sdiPool_;
  std::unique_ptr<TINBPool> inbPool_;
};

class ReaderDocWindows : public ReaderWindows {
public:
  explicit ReaderDocWindows(TForm1& Owner) : owner_(Owner) {}
  std::string HintDocument() override { return hint_ ? hint_->CurrentDoc : std::string(); }
  bool HintVisible() override { return hint_ && hint_->Visible(); }
  void ShowHint(const std::string& BookPath, const std::string& Document) override;
  void CloseHint() override;
  void ShowHelp(const std::string& BookPath, const std::string& Document) override;
  void ForgetHelpDocument() override;
  void HideHintAndHelp() override;

  // The windows, made on first use.
  TForm4& Hint();
  TForm5& Help();

private:
  TForm1& owner_;
  std::unique_ptr<TForm4> hint_;
  std::unique_ptr<TForm5> help_;
};
